// The pages "Signale original" and "Signale normiert": the two signal views with the
// readouts and the "Norm." buttons below them.
#include "ui/LoopsmithFm.h"

#include "ui/PageLayout.h"
#include "ui/TPaintBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>

namespace loopsmith {

void TForm1::CreateSignalPages() {
    TabSheet1 = new QWidget(PageControl1);
    PageControl1->addTab(TabSheet1, QStringLiteral("Signale original"));
    const TViewPage original = CreateViewPage(TabSheet1, 79);
    ScrollBox1 = original.ScrollBox;
    PaintBox1 = original.PaintBox;
    PaintBox1->SetOnPaint([this](TPaintBox* box, QPainter& painter) { PaintBox1Paint(box, painter); });
    auto* originalPanel = new QHBoxLayout(original.LowerPanel);
    originalPanel->setContentsMargins(2, 0, 2, 2);
    NormCursorGroup = CreateGroup(QStringLiteral("Normierung (Arbeitspunkt) und Zeitfenster"), original.LowerPanel);
    originalPanel->addWidget(NormCursorGroup);

    TabSheet2 = new QWidget(PageControl1);
    PageControl1->addTab(TabSheet2, QStringLiteral("Signale normiert"));
    const TViewPage normalised = CreateViewPage(TabSheet2, 79);
    ScrollBox2 = normalised.ScrollBox;
    PaintBox2 = normalised.PaintBox;
    PaintBox2->SetOnPaint([this](TPaintBox* box, QPainter& painter) { PaintBox2Paint(box, painter); });
    auto* normalisedPanel = new QHBoxLayout(normalised.LowerPanel);
    normalisedPanel->setContentsMargins(2, 0, 2, 2);
    NormWindowGroup = CreateGroup(QStringLiteral("Normierung und Zeitfenster"), normalised.LowerPanel);
    MarkerGroup = CreateGroup(QStringLiteral("Marker"), normalised.LowerPanel);
    normalisedPanel->addWidget(NormWindowGroup, 2);
    normalisedPanel->addWidget(MarkerGroup, 3);
}

} // namespace loopsmith
