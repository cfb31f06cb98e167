// The page "Analyse": the analysis view above the seven groups of the identification
// methods, and their handlers. The page runs the methods, writes their fields and sets their
// markers and constructions; the window adds its messages and draws the views again.
#include "ui/LoopsmithFm.h"

#include "analysis/AnalysisFields.h"
#include "analysis/AnalysisMessages.h"
#include "ui/widgets/zxcomps.h"
#include "page/LoopsmithPageModel.h"
#include "ui/EventGuard.h"
#include "ui/PageLayout.h"
#include "ui/TPaintBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <map>

namespace loopsmith {
namespace {

// The hourglass for a command that may take a moment, also when it ends in a fault.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

void ShowInformation(QWidget* owner, std::string_view text) {
    if (text.empty()) return;
    zx::ShowMessage({std::string(text), "Loopsmith", zx::TMsgIcon::Information, false, owner});
}

// A result field as the field table describes it.
QLineEdit* CreateResultField(const TAnalysisFieldSpec& entry, QWidget* parent) {
    auto configure = [&entry](auto* field, auto minValue, auto maxValue) {
        field->SetFormat(std::string(entry.Format));
        field->SetMinValue(minValue);
        field->SetMaxValue(maxValue);
        field->SetIsZeroAllowed(entry.IsZeroAllowed);
        field->SetNoBlanks(entry.NoBlanks);
        field->SetTag(entry.Tag);
        field->setText(QString::fromUtf8(entry.InitialText.data(), static_cast<qsizetype>(entry.InitialText.size())));
        field->setObjectName(QString::fromUtf8(entry.Name.data(), static_cast<qsizetype>(entry.Name.size())));
        field->setMinimumWidth(50);
        return field;
    };
    if (entry.IsInteger)
        return configure(new zx::TIntegerEdit(parent), static_cast<std::int32_t>(entry.MinValue),
                         static_cast<std::int32_t>(entry.MaxValue));
    return configure(new zx::TRealEdit(parent), entry.MinValue, entry.MaxValue);
}

// The label of a result field: the plain text, with ∞ or Σ as a smaller subscript.
QWidget* CreateResultLabel(const TAnalysisFieldSpec& entry, QWidget* parent) {
    const QString plain = QString::fromUtf8(entry.Label.data(), static_cast<qsizetype>(entry.Label.size()));
    if (entry.LabelSubscript.empty()) return CreateLabel(plain, Qt::black, parent);
    // "In    =" leaves room for the subscript after the symbol's first word.
    const QString symbol = plain.section(' ', 0, 0);
    const QString subscript =
        QString::fromUtf8(entry.LabelSubscript.data(), static_cast<qsizetype>(entry.LabelSubscript.size()));
    auto* label = new QLabel(QStringLiteral("%1<sub>%2</sub> =").arg(symbol, subscript), parent);
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QPushButton* CreateDetermineButton(QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("Ermitteln"), parent);
    button->setFixedWidth(64);
    return button;
}

} // namespace

void TForm1::CreateAnalysisPage() {
    const TViewPage analysis =
        CreateViewPage(PageControl1, QStringLiteral("Analyse"), 229, [this](TPaintBox* box) { PaintBox2Paint(box); });
    TabSheet3 = analysis.Page;
    ScrollBox3 = analysis.ScrollBox;
    PaintBox3 = analysis.PaintBox;
    ConnectViewZoom(PaintBox3);
    CreateModelFitAction();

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

    // Process type: three exclusive buttons and the detection.
    QGridLayout* types = CompactGrid(ProcessTypeGroup);
    Type1RB = new QRadioButton(QStringLiteral("mit Ausgleich"), ProcessTypeGroup);
    Type2RB = new QRadioButton(QStringLiteral("ohne Ausgleich"), ProcessTypeGroup);
    Type3RB = new QRadioButton(QStringLiteral("unbekannt"), ProcessTypeGroup);
    Type3RB->setChecked(true);
    Button1 = CreateDetermineButton(ProcessTypeGroup);
    types->addWidget(Type1RB, 0, 0);
    types->addWidget(Type2RB, 0, 1);
    types->addWidget(Type3RB, 1, 0);
    types->addWidget(Button1, 1, 1, Qt::AlignRight);
    TypeProposalLabel = new QLabel(ProcessTypeGroup);
    types->addWidget(TypeProposalLabel, 2, 0, 1, 2);
    ReverseGainLabel = new QLabel(ProcessTypeGroup);
    ReverseGainLabel->setStyleSheet(QStringLiteral("color: maroon"));
    ReverseGainLabel->hide();
    types->addWidget(ReverseGainLabel, 3, 0, 1, 2);
    for (QRadioButton* type : {Type1RB, Type2RB, Type3RB})
        ConnectCheckedGuarded(type, this, [this] { Type1RBClick(); });

    // The result fields, each in its group in the order of the field table.
    std::map<std::string_view, QGridLayout*> groupGrids;
    const std::pair<std::string_view, QGroupBox*> groups[] = {
        {"Streckenverstärkung", ProcessGainGroup},
        {"Wendetangenten-Methode", TangentGroup},
        {"P-T1-Tt-Approximation", PT1TtGroup},
        {"Summen-Zeitkonstante", SumTimeGroup},
        {"Schwingversuch nach Ziegler/Nichols", CriticalGroup},
        {"Betragsoptimum-Methode (P-Tn-Approximation)", PTnGroup}};
    std::map<std::string_view, int> placed;
    for (const auto& [title, group] : groups) groupGrids[title] = CompactGrid(group);
    for (const TAnalysisFieldSpec& entry : AnalysisFieldTable()) {
        QGridLayout* groupGrid = groupGrids.at(entry.Group);
        QWidget* group = groupGrid->parentWidget();
        // Two fields a row; the Betragsoptimum group has room for three.
        const int perRow = entry.Group == "Betragsoptimum-Methode (P-Tn-Approximation)" ? 3 : 2;
        const int index = placed[entry.Group]++;
        const int row = index / perRow, column = 2 * (index % perRow);
        groupGrid->addWidget(CreateResultLabel(entry, group), row, column);
        QLineEdit*& field = FResultFields[static_cast<std::size_t>(entry.Field)];
        field = CreateResultField(entry, group);
        groupGrid->addWidget(field, row, column + 1);
    }
    auto real = [this](TAnalysisField field) {
        return static_cast<zx::TRealEdit*>(FResultFields[static_cast<std::size_t>(field)]);
    };
    using F = TAnalysisField;
    KSEdit = real(F::KSEdit);
    KISEdit = real(F::KISEdit);
    InEdit = real(F::InEdit);
    OutEdit = real(F::OutEdit);
    TSumEdit = real(F::TSumEdit);
    TuEdit = real(F::TuEdit);
    TgEdit = real(F::TgEdit);
    T1Edit = real(F::T1Edit);
    TtEdit = real(F::TtEdit);
    KRkritEdit = real(F::KRkritEdit);
    TPkritEdit = real(F::TPkritEdit);
    T10Edit = real(F::T10Edit);
    T50Edit = real(F::T50Edit);
    T90Edit = real(F::T90Edit);
    TaEdit = real(F::TaEdit);
    nEdit = static_cast<zx::TIntegerEdit*>(FResultFields[static_cast<std::size_t>(F::nEdit)]);

    auto addButton = [this, &groupGrids](std::string_view group, void (TForm1::*handler)()) {
        QGridLayout* groupGrid = groupGrids.at(group);
        QPushButton* button = CreateDetermineButton(groupGrid->parentWidget());
        groupGrid->addWidget(button, 0, groupGrid->columnCount(), Qt::AlignRight);
        ConnectGuarded(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return button;
    };
    Button8 = addButton("Streckenverstärkung", &TForm1::Button8Click);
    Button10 = addButton("Wendetangenten-Methode", &TForm1::Button10Click);
    Button11 = addButton("P-T1-Tt-Approximation", &TForm1::Button11Click);
    Button9 = addButton("Summen-Zeitkonstante", &TForm1::Button9Click);
    Button12 = addButton("Schwingversuch nach Ziegler/Nichols", &TForm1::Button12Click);
    Button15 = addButton("Betragsoptimum-Methode (P-Tn-Approximation)", &TForm1::Button15Click);
    ConnectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

TProcessType TForm1::CheckedTypeButton() const {
    if (Type1RB->isChecked()) return TProcessType::SelfRegulating;
    if (Type2RB->isChecked()) return TProcessType::Integrating;
    return TProcessType::Unknown;
}

TProcessType TForm1::CheckedProcessType() const {
    return FPageModel->CheckedProcessType();
}

void TForm1::Button1Click() {
    const int code = FPageModel->DetectProcessType();
    ShowTypeProposal();
    ShowInformation(this, ProcessTypeMessage(code, FPageModel->RecordSource()));
}

void TForm1::Button8Click() {
    ShowInformation(this, ParameterMessage(FPageModel->DetermineProcessGain()));
}

// The page sets the markers and the construction of each method; the window shows its
// message and draws the normalised views again.
void TForm1::Button9Click() {
    const TSumTimeResult result = FPageModel->DetermineSumTime();
    ShowInformation(this, SumTimeMessage(result.Code));
    PaintNormalisedViews();
}

void TForm1::Button10Click() {
    TInflectionTangentResult result;
    {
        const TWaitCursor hourglass;
        result = FPageModel->DetermineInflectionTangent();
    }
    ShowInformation(this, ParameterMessage(result.Code));
    if (result.Code != AnalysisOk || !FPageModel->Views.ShowOut) return;
    PaintNormalisedViews();
}

void TForm1::Button11Click() {
    PT1TtApproximationResult result;
    {
        const TWaitCursor hourglass;
        result = FPageModel->DeterminePT1TtApproximation();
    }
    if (!result.Ok) {
        ShowInformation(this, PT1TtFailureMessage);
        return;
    }
    if (!FPageModel->Views.ShowOut) return;
    SetStatusText(QStringLiteral("Fertig."));
    PaintNormalisedViews();
}

void TForm1::Button12Click() {
    const TCriticalPeriodResult result = FPageModel->DetermineCriticalPeriod();
    if (!result.Ok) {
        ShowInformation(this, CriticalPeriodMessage(result));
        return;
    }
    PaintNormalisedViews();
}

void TForm1::Button15Click() {
    TPTnApproximationResult result;
    {
        const TWaitCursor hourglass;
        result = FPageModel->DeterminePTnApproximation();
    }
    ShowInformation(this, PTnMessage(result, FPageModel->RecordSource()));
    PaintNormalisedViews();
}

} // namespace loopsmith
