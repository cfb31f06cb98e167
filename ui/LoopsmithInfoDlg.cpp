#include "ui/LoopsmithInfoDlg.h"

#include "platform/ZXModule.h"
#include "ui/ToolbarImages.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace loopsmith {

TLoopsmithInfoDialog::TLoopsmithInfoDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Info"));
    setFixedSize(355, 230);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* name = new QLabel(QStringLiteral("Loopsmith"), panel);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    name->setFont(bold);
    name->setAlignment(Qt::AlignCenter);
    auto* picture = new QLabel(panel);
    picture->setPixmap(CreateAboutPicture());
    picture->setFixedSize(48, 42);
    auto* versionCaption = new QLabel(QStringLiteral("Version:"), panel);
    VersionLabel = new QLabel(panel);
    auto* panelLayout = new QGridLayout(panel);
    panelLayout->addWidget(name, 0, 0, 1, 2);
    panelLayout->addWidget(picture, 1, 0, 1, 2, Qt::AlignCenter);
    panelLayout->addWidget(versionCaption, 2, 0, Qt::AlignRight);
    panelLayout->addWidget(VersionLabel, 2, 1, Qt::AlignLeft);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* okColumn = new QVBoxLayout;
    okColumn->addWidget(ok);
    okColumn->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(okColumn);
    FormCreate();
}

void TLoopsmithInfoDialog::FormCreate() {
    VersionLabel->setText(QString::fromStdString(zx::platform::ModuleFileVersion()));
}

} // namespace loopsmith
