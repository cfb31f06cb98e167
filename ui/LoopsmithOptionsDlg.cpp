#include "ui/LoopsmithOptionsDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace loopsmith {

TLoopsmithOptionsDialog::TLoopsmithOptionsDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Optionen"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* group = new QGroupBox(QStringLiteral("Optionen"), this);
    EnableCB = new QCheckBox(QStringLiteral("Enable-Eingang aktiv"), group);
    SHowPT1TtAppCB = new QCheckBox(QStringLiteral("P-T1-Tt-Approximation einzeichnen"), group);
    auto* boxes = new QVBoxLayout(group);
    boxes->addWidget(EnableCB);
    boxes->addWidget(SHowPT1TtAppCB);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // 272 x 161 unless this platform's font needs more: a fixed size cut the second caption.
    setFixedSize(QSize(272, 161).expandedTo(sizeHint()));
}

} // namespace loopsmith
