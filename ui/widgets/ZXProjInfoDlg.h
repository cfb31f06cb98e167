// The modal dialog "Projekt-Information" that edits a TProjectInfo: project name, author,
// department and up to five comment lines.
#pragma once

#include "common/ZXProjInfo.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zx {

class TProjectInfoDialog : public QDialog {
public:
    // Fills the controls from info, which the dialog edits but does not own.
    TProjectInfoDialog(QWidget* owner, TProjectInfo& info);

    // Writes the controls back into the block: the first five memo lines (missing ones
    // empty, further ones dropped), project name, author, department.
    void OKButtonClick();

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QLabel* Label3;
    QLineEdit* Edit3;
    QGroupBox* GroupBox2;
    QPlainTextEdit* Memo1;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    TProjectInfo& FInfo;
};

} // namespace zx
