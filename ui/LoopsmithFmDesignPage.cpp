// The page "Entwurf": tuning method, controller type, criteria, the controller parameters
// and the picture of the rule. The page model holds the checked buttons and the fields; it
// evaluates the rule and writes the parameters, the window shows them, the picture and the
// messages.
#include "ui/LoopsmithFm.h"

#include "closedloop/ClosedLoopModel.h"
#include "ui/widgets/zxcomps.h"
#include "design/LoopsmithDesignPage.h"
#include "design/LoopsmithDesignReason.h"
#include "design/LoopsmithDesignRule.h"
#include "page/LoopsmithPageModel.h"
#include "design/pictures/LoopsmithRulePicture.h"
#include "ui/ElidedLabel.h"
#include "ui/EventGuard.h"
#include "ui/PageLayout.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <optional>
#include <tuple>

namespace loopsmith {
namespace {

void EnableChildren(QWidget* parent, bool enabled) {
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setEnabled(enabled);
}

// A radio button's handler runs when the button becomes checked, by the user or by code,
// and not again when it is clicked while already checked. The state at creation is set
// before the handler is connected: the page is brought up to date once it is complete.
QRadioButton* CreateOption(const QString& caption, QWidget* parent, TForm1* form, void (TForm1::*handler)(),
                           bool checked = false) {
    auto* button = new QRadioButton(caption, parent);
    button->setChecked(checked);
    ConnectCheckedGuarded(button, form, [form, handler] { (form->*handler)(); });
    return button;
}

// A controller parameter or the sample time: shown with "%12.4g", no range, zero allowed,
// with the right-click range box and menu.
zx::TRealEdit* CreateDesignField(QWidget* parent, const QString& name) {
    auto* field = new zx::TRealEdit(parent);
    field->setObjectName(name);
    field->SetFormat("%12.4g");
    field->SetMinValue(0.0L);
    field->SetMaxValue(0.0L);
    field->SetIsZeroAllowed(true);
    field->SetNoBlanks(true);
    field->SetTag(0);
    field->setFixedWidth(72);
    return field;
}

QVBoxLayout* CompactColumn(QWidget* parent) {
    auto* column = new QVBoxLayout(parent);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(1);
    return column;
}

} // namespace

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
    // The right column stacks its groups by their own heights, which leaves the rule's group
    // the room to say in full why there is no rule.
    auto* right = new QVBoxLayout;
    right->setSpacing(grid->spacing());
    right->addWidget(ControllerTypeGroup);
    right->addWidget(TSumCriteriaGroup);
    right->addWidget(RuleGroup, 1);
    grid->addLayout(right, 0, 1, 4, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(3, 1);

    // Methods; the sample time sits beside the one method that reads it.
    QGridLayout* methods = CompactGrid(MethodGroup);
    QRadioButton** methodButtons[] = {&Method1RB, &Method2RB, &Method3RB, &Method4RB, &Method5RB,
                                      &Method6RB, &Method7RB, &Method8RB, &Method9RB};
    for (int i = 0; i < DesignMethodCount; ++i) {
        const std::string_view caption = DesignMethodCaption(static_cast<TDesignMethod>(i + 1));
        const QString text = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
        *methodButtons[i] = CreateOption(text, MethodGroup, this, &TForm1::Method1RBClick, i == 0);
        methods->addWidget(*methodButtons[i], i, 0);
    }
    TEdit = CreateDesignField(MethodGroup, QStringLiteral("TEdit"));
    methods->addWidget(CreateLabel(QStringLiteral("Abtastzeit T ="), Qt::black, MethodGroup), 7, 1);
    methods->addWidget(TEdit, 7, 2);
    methods->setColumnStretch(0, 1);

    auto* controllers = CompactColumn(ControllerTypeGroup);
    PControllerRB = CreateOption(QStringLiteral("P"), ControllerTypeGroup, this, &TForm1::PControllerRBClick);
    PIControllerRB = CreateOption(QStringLiteral("PI"), ControllerTypeGroup, this, &TForm1::PControllerRBClick, true);
    PDControllerRB = CreateOption(QStringLiteral("PD"), ControllerTypeGroup, this, &TForm1::PControllerRBClick);
    PIDControllerRB = CreateOption(QStringLiteral("PID"), ControllerTypeGroup, this, &TForm1::PControllerRBClick);
    for (QRadioButton* type : {PControllerRB, PIControllerRB, PDControllerRB, PIDControllerRB})
        controllers->addWidget(type);

    // Criteria of "Chien, Hrones und Reswick": two exclusive pairs, one panel each.
    auto* criteria = new QHBoxLayout(CHRCriteriaGroup);
    criteria->setContentsMargins(0, 0, 0, 0);
    criteria->setSpacing(0);
    Panel4 = new QWidget(CHRCriteriaGroup);
    Panel5 = new QWidget(CHRCriteriaGroup);
    wOptRB = CreateOption(QStringLiteral("Gutes Führungsverhalten"), Panel4, this, &TForm1::wOptRBClick, true);
    zOptRB = CreateOption(QStringLiteral("Gutes Störverhalten"), Panel4, this, &TForm1::wOptRBClick);
    OvershootRB = CreateOption(QStringLiteral("20% Überschwingen"), Panel5, this, &TForm1::wOptRBClick, true);
    AperiodicRB = CreateOption(QStringLiteral("Aperiodischer Verlauf"), Panel5, this, &TForm1::wOptRBClick);
    for (auto [panel, first, second] :
         {std::tuple{Panel4, wOptRB, zOptRB}, std::tuple{Panel5, OvershootRB, AperiodicRB}}) {
        auto* pair = CompactColumn(panel);
        pair->addWidget(first);
        pair->addWidget(second);
    }
    auto* bevel = new QFrame(CHRCriteriaGroup);
    bevel->setFrameShape(QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    criteria->addWidget(Panel4);
    criteria->addWidget(bevel);
    criteria->addWidget(Panel5);
    criteria->addStretch();

    auto* tsumCriteria = CompactColumn(TSumCriteriaGroup);
    NormalRB =
        CreateOption(QStringLiteral("Normale Einstellung"), TSumCriteriaGroup, this, &TForm1::NormalRBClick, true);
    FastRB = CreateOption(QStringLiteral("Schnelle Einstellung"), TSumCriteriaGroup, this, &TForm1::NormalRBClick);
    tsumCriteria->addWidget(NormalRB);
    tsumCriteria->addWidget(FastRB);

    // Controller parameters beside their two commands.
    QGridLayout* parameters = CompactGrid(ParameterGroup);
    KREdit = CreateDesignField(ParameterGroup, QStringLiteral("KREdit"));
    TNEdit = CreateDesignField(ParameterGroup, QStringLiteral("TNEdit"));
    TVEdit = CreateDesignField(ParameterGroup, QStringLiteral("TVEdit"));
    const std::pair<QString, zx::TRealEdit*> results[] = {
        {QStringLiteral("KR ="), KREdit}, {QStringLiteral("TN ="), TNEdit}, {QStringLiteral("TV ="), TVEdit}};
    for (int row = 0; row < 3; ++row) {
        parameters->addWidget(CreateLabel(results[row].first, Qt::black, ParameterGroup), row, 0);
        parameters->addWidget(results[row].second, row, 1);
    }
    Button13 = new QPushButton(QStringLiteral("Ermitteln"), ParameterGroup);
    Button14 = new QPushButton(QStringLiteral("In Zwischenablage"), ParameterGroup);
    parameters->setColumnStretch(2, 1);
    parameters->addWidget(Button13, 0, 3);
    parameters->addWidget(Button14, 1, 3);
    ClosedLoopButton = new QPushButton(QStringLiteral("Regelkreis prüfen"), ParameterGroup);
    parameters->addWidget(ClosedLoopButton, 2, 3);
    ReverseControllerLabel = new QLabel(ParameterGroup);
    ReverseControllerLabel->setStyleSheet(QStringLiteral("color: maroon"));
    ReverseControllerLabel->hide();
    parameters->addWidget(ReverseControllerLabel, 3, 0, 1, 4);
    ConnectGuarded(ClosedLoopButton, &QPushButton::clicked, this, [this] { ClosedLoopButtonClick(); });
    ConnectGuarded(Button13, &QPushButton::clicked, this, [this] { Button13Click(); });
    ConnectGuarded(Button14, &QPushButton::clicked, this, [this] { Button14Click(); });

    // The rule picture, centred on white in a box just larger than the largest picture.
    auto* rule = new QVBoxLayout(RuleGroup);
    rule->setContentsMargins(4, 2, 4, 4);
    ScrollBox4 = new QScrollArea(RuleGroup);
    ScrollBox4->setFixedSize(140, 100);
    ScrollBox4->setWidgetResizable(true);
    QPalette white = ScrollBox4->palette();
    white.setColor(QPalette::Window, Qt::white);
    ScrollBox4->setPalette(white);
    Image1 = new QLabel(ScrollBox4);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setAutoFillBackground(true);
    Image1->setPalette(white);
    ScrollBox4->setWidget(Image1);
    rule->addWidget(ScrollBox4, 0, Qt::AlignHCenter);
    RuleReasonLabel = new QLabel(RuleGroup);
    RuleReasonLabel->setObjectName(QStringLiteral("RuleReasonLabel"));
    RuleReasonLabel->setWordWrap(true);
    RuleReasonLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    RuleReasonLabel->setTextFormat(Qt::PlainText);
    RuleReasonLabel->hide();
    rule->addWidget(RuleReasonLabel);
    rule->addStretch();
}

// A checked radio button hands the choice to the page, which brings the design page up to
// date through OnDesignChanged.
void TForm1::Method1RBClick() {
    FPageModel->ChooseDesign(CheckedDesignButtons());
}
void TForm1::PControllerRBClick() {
    FPageModel->ChooseDesign(CheckedDesignButtons());
}
void TForm1::NormalRBClick() {
    FPageModel->ChooseDesign(CheckedDesignButtons());
}
void TForm1::wOptRBClick() {
    FPageModel->ChooseDesign(CheckedDesignButtons());
}
void TForm1::Type1RBClick() {
    FPageModel->CheckProcessType(CheckedTypeButton());
}

std::array<QRadioButton*, DesignMethodCount> TForm1::MethodButtons() const {
    return {Method1RB, Method2RB, Method3RB, Method4RB, Method5RB, Method6RB, Method7RB, Method8RB, Method9RB};
}

TControllerType TForm1::CheckedControllerType() const {
    return SelectedControllerType(PControllerRB->isChecked(), PIControllerRB->isChecked(), PDControllerRB->isChecked(),
                                  PIDControllerRB->isChecked());
}

TDesignPageState TForm1::DesignPageState() const {
    return FPageModel->DesignPageState();
}

void TForm1::ShowDesignChoice() {
    const TDesignPageState& choice = FPageModel->DesignPageState();
    auto show = [](QRadioButton* button, bool checked) {
        const QSignalBlocker quiet(button);
        if (checked) button->setChecked(true);
    };
    show(Type1RB, choice.Process == TProcessType::SelfRegulating);
    show(Type2RB, choice.Process == TProcessType::Integrating);
    show(Type3RB, choice.Process == TProcessType::Unknown);
    const auto methods = MethodButtons();
    for (std::size_t i = 0; i < methods.size(); ++i)
        show(methods[i], choice.Method == static_cast<TDesignMethod>(i + 1));
    QRadioButton* const controllers[] = {PControllerRB, PIControllerRB, PDControllerRB, PIDControllerRB};
    for (int i = 0; i < 4; ++i) show(controllers[i], choice.Controller == static_cast<TControllerType>(i));
    show(choice.SetPointCriterion ? wOptRB : zOptRB, true);
    show(choice.OvershootCriterion ? OvershootRB : AperiodicRB, true);
    show(choice.NormalSetting ? NormalRB : FastRB, true);
}

TDesignPageState TForm1::CheckedDesignButtons() const {
    TDesignPageState state;
    state.Process = CheckedTypeButton();
    const auto methods = MethodButtons();
    for (std::size_t i = 0; i < methods.size(); ++i)
        if (methods[i]->isChecked()) state.Method = static_cast<TDesignMethod>(i + 1);
    state.Controller = CheckedControllerType();
    state.SetPointCriterion = wOptRB->isChecked();
    state.OvershootCriterion = OvershootRB->isChecked();
    state.NormalSetting = NormalRB->isChecked();
    return state;
}

void TForm1::UpdateDesignPage() {
    const TDesignPageUpdate update = FPageModel->UpdateDesignPage();
    const auto methods = MethodButtons();
    for (std::size_t i = 0; i < methods.size(); ++i) methods[i]->setEnabled(update.Enabling.MethodRB[i]);
    EnableChildren(Panel4, update.Enabling.ChienHronesReswickCriteria);
    EnableChildren(Panel5, update.Enabling.ChienHronesReswickCriteria);
    EnableChildren(TSumCriteriaGroup, update.Enabling.TSumCriteria);
    ShowDesignResult(update.Result, false);
}

void TForm1::ShowDesignResult(const TDesignResult& result, bool showMessages) {
    ShowDesignFailureReason(
        QString::fromStdString(DesignFailureReason(DesignPageState(), FPageModel->Characteristics(), result)));
    if (result.Succeeded()) LoadRulePicture(result.Picture);
    if (showMessages)
        if (const std::optional<TDesignMessage> message = DesignMessage(result))
            zx::ShowMessage({std::string(message->Text), "Loopsmith", message->Icon, false, this});
    // The box comes first; the red cross replaces the picture once it is closed.
    if (!result.Succeeded()) LoadRulePicture(0);
    Button13->setEnabled(result.Succeeded());
}

void TForm1::ShowDesignFailureReason(const QString& reason) {
    Image1->setToolTip(reason);
    RuleReasonLabel->setText(reason);
    RuleReasonLabel->setVisible(!reason.isEmpty());
    StatusPanelRuleReason->SetFullText(reason);
    StatusPanelRuleReason->setVisible(!reason.isEmpty() && PageControl1->currentWidget() == TabSheet4);
}

void TForm1::LoadRulePicture(int n) {
    Image1->setPixmap(QPixmap::fromImage(loopsmith::LoadRulePicture(n)));
}

void TForm1::Button13Click() {
    ShowDesignResult(FPageModel->DetermineControllerParameters(), true);
}

void TForm1::Button14Click() {
    // The six lines stay first as they always were, for what reads them; the result in the
    // forms other controllers take follows, with the filter N the closed-loop check starts from.
    // A reverse-acting process needs its controller's KR with the sign its fields leave off.
    const TControllerType controller = CheckedControllerType();
    const bool reverse = PageModel().ReverseActing();
    TPageFieldTexts& fields = FPageModel->Fields();
    using F = TPageField;
    const std::string kr = fields.Text(F::KREdit);
    zx::SetClipboardText(DesignClipboardText(controller, reverse ? NegatedFieldText(kr) : kr, fields.Text(F::TNEdit),
                                             fields.Text(F::TVEdit)) +
                         DesignFormsClipboardText(controller,
                                                  (reverse ? -1.0 : 1.0) * double(fields.RealValue(F::KREdit)),
                                                  double(fields.RealValue(F::TNEdit)),
                                                  double(fields.RealValue(F::TVEdit)), DefaultDerivativeFilter));
}

} // namespace loopsmith
