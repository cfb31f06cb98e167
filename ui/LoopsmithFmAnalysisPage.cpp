// The page "Analyse": the analysis view above the seven groups of the identification
// methods.
#include "ui/LoopsmithFm.h"

#include "ui/PageLayout.h"
#include "ui/TPaintBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>

namespace loopsmith {

void TForm1::CreateAnalysisPage() {
    TabSheet3 = new QWidget(PageControl1);
    PageControl1->addTab(TabSheet3, QStringLiteral("Analyse"));
    const TViewPage analysis = CreateViewPage(TabSheet3, 229);
    ScrollBox3 = analysis.ScrollBox;
    PaintBox3 = analysis.PaintBox;
    PaintBox3->SetOnPaint([this](TPaintBox* box, QPainter& painter) { PaintBox2Paint(box, painter); });

    QWidget* panel = analysis.LowerPanel;
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(2, 0, 2, 2);
    grid->setSpacing(2);
    ProcessTypeGroup = CreateGroup(QStringLiteral("Streckentyp"), panel);
    TangentGroup = CreateGroup(QStringLiteral("Wendetangenten-Methode"), panel);
    SumTimeGroup = CreateGroup(QStringLiteral("Summen-Zeitkonstante"), panel);
    ProcessGainGroup = CreateGroup(QStringLiteral("Streckenverstärkung"), panel);
    PT1TtGroup = CreateGroup(QStringLiteral("P-T1-Tt-Approximation"), panel);
    CriticalGroup = CreateGroup(QStringLiteral("Schwingversuch nach Ziegler/Nichols"), panel);
    PTnGroup = CreateGroup(QStringLiteral("Betragsoptimum-Methode (P-Tn-Approximation)"), panel);
    grid->addWidget(ProcessTypeGroup, 0, 0);
    grid->addWidget(TangentGroup, 1, 0);
    grid->addWidget(SumTimeGroup, 2, 0);
    grid->addWidget(ProcessGainGroup, 0, 1);
    grid->addWidget(PT1TtGroup, 1, 1);
    grid->addWidget(CriticalGroup, 2, 1);
    grid->addWidget(PTnGroup, 3, 0, 1, 2);
}

} // namespace loopsmith
