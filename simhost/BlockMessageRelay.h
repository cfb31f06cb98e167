// In batch mode nobody is there to close a message box that a block opens while it reads
// its settings; the relay closes such boxes and keeps their texts for the host's report.
#pragma once

#include <QStringList>
#include <QTimer>

namespace simhost {

class TBlockMessageRelay {
public:
    // Watches from construction on, until it goes out of scope.
    TBlockMessageRelay();
    const QStringList& Messages() const { return FMessages; }

private:
    void CloseOpenMessageBoxes();

    QTimer FTimer;
    QStringList FMessages;
};

} // namespace simhost
