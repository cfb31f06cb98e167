// The options dialog "Optionen": the enable input and the PT1-Tt model curve.
#pragma once

#include <QDialog>

class QCheckBox;

namespace loopsmith {

class TLoopsmithOptionsDialog : public QDialog {
public:
    explicit TLoopsmithOptionsDialog(QWidget* owner);

    QCheckBox* EnableCB;
    QCheckBox* SHowPT1TtAppCB;
};

} // namespace loopsmith
