// The about box "Info": the module's name, picture and file version.
#pragma once

#include <QDialog>

class QLabel;

namespace loopsmith {

class TLoopsmithInfoDialog : public QDialog {
public:
    explicit TLoopsmithInfoDialog(QWidget* owner);

    QLabel* VersionLabel;

private:
    void FormCreate();
};

} // namespace loopsmith
