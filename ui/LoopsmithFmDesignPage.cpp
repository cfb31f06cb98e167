// The page "Entwurf": tuning method, controller type, criteria, the controller parameters
// and the picture of the rule.
#include "ui/LoopsmithFm.h"

#include "ui/PageLayout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>

namespace loopsmith {

void TForm1::CreateDesignPage() {
    TabSheet4 = new QWidget(PageControl1);
    PageControl1->addTab(TabSheet4, QStringLiteral("Entwurf"));
    auto* grid = new QGridLayout(TabSheet4);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    MethodGroup = CreateGroup(QStringLiteral("Entwurfsverfahren"), TabSheet4);
    CHRCriteriaGroup = CreateGroup(QStringLiteral("Entwurfskriterien Chien, Hrones und Reswick"), TabSheet4);
    ParameterGroup = CreateGroup(QStringLiteral("Reglerparameter"), TabSheet4);
    ControllerTypeGroup = CreateGroup(QStringLiteral("Reglertyp"), TabSheet4);
    TSumCriteriaGroup = CreateGroup(QStringLiteral("Entwurfskrit. T-Summen-Regel"), TabSheet4);
    RuleGroup = CreateGroup(QStringLiteral("Einstellregel"), TabSheet4);
    grid->addWidget(MethodGroup, 0, 0);
    grid->addWidget(CHRCriteriaGroup, 1, 0);
    grid->addWidget(ParameterGroup, 2, 0);
    grid->addWidget(ControllerTypeGroup, 0, 1);
    grid->addWidget(TSumCriteriaGroup, 1, 1);
    grid->addWidget(RuleGroup, 2, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
}

void TForm1::Type1RBClick() {
    // The design page follows the process type: done by UpdateDesignPage.
}

} // namespace loopsmith
