// The closed-loop dialog's part for today's rules and the optimum: the slider "schnell ↔
// robust", the recommendation, the controller's forms of the row drawn and the loop as it
// will run. The computations are the core's.
#include "ui/ClosedLoopDlg.h"

#include "closedloop/ComparisonTable.h"
#include "common/ZXServices.h"
#include "design/ControllerForms.h"
#include "design/LoopsmithDesignPage.h"
#include "ui/widgets/zxcomps.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace loopsmith {
namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The slider's steps: Ms_max from 2.0 at the left ("schnell") to 1.2 at the right ("robust").
constexpr double SliderMsStep = 0.05;
constexpr int SliderPositions = 16;

constexpr int FormsColumns = 4;

TIdealForm IdealOf(const TController& c) {
    return {c.KR, c.Integral ? c.TN : 0.0, c.Derivative ? c.TV : 0.0};
}

} // namespace

double TClosedLoopDialog::MsMaxOfSlider(int position) {
    return HighestMsMax - SliderMsStep * position;
}

int TClosedLoopDialog::SliderOfMsMax(double msMax) {
    return static_cast<int>(std::lround((HighestMsMax - msMax) / SliderMsStep));
}

void TClosedLoopDialog::SetLoopAsRun(const TLoopAsRunChoices& choices) {
    FAsRun = choices;
    {
        const QSignalBlocker blockLimits(LimitsCheck), blockDerivative(DerivativeOnMeasurementCheck);
        LimitsCheck->setChecked(choices.Limits.has_value());
        if (choices.Limits) {
            FOperatingPoint = choices.Limits->OperatingPoint;
            LowLimitEdit->SetValue(static_cast<long double>(choices.Limits->Low));
            HighLimitEdit->SetValue(static_cast<long double>(choices.Limits->High));
        }
        SetPointWeightEdit->SetValue(static_cast<long double>(choices.SetPointWeight));
        DerivativeOnMeasurementCheck->setChecked(choices.Derivative == TDerivativeInput::Measurement);
    }
    ShowFigures();
}

void TClosedLoopDialog::TakeAsRunFields() {
    FAsRun.Limits.reset();
    const double low = double(LowLimitEdit->Value()), high = double(HighLimitEdit->Value());
    if (LimitsCheck->isChecked() && low < high)
        FAsRun.Limits =
            TActuatorLimits{low, high, FOperatingPoint >= low && FOperatingPoint < high ? FOperatingPoint : low};
    FAsRun.SetPointWeight = double(SetPointWeightEdit->Value());
    FAsRun.Derivative =
        DerivativeOnMeasurementCheck->isChecked() ? TDerivativeInput::Measurement : TDerivativeInput::Error;
    ShowFigures();
}

void TClosedLoopDialog::BuildModernControls(QVBoxLayout* recommendation, QVBoxLayout* asRun) {
    RecommendationLabel = new QLabel(this);
    RecommendationLabel->setTextFormat(Qt::RichText);
    RecommendationLabel->setWordWrap(true);
    recommendation->addWidget(RecommendationLabel);
    ReverseActingLabel = new QLabel(QStringLiteral("Strecke wirkt umgekehrt: die Regelkreise sind die des gespiegelten "
                                                   "Ausgangs; jedes KR gilt mit negativem Vorzeichen "
                                                   "(umgekehrt wirkender Regler)."),
                                    this);
    ReverseActingLabel->setWordWrap(true);
    ReverseActingLabel->setStyleSheet(QStringLiteral("color: maroon"));
    ReverseActingLabel->hide();
    recommendation->addWidget(ReverseActingLabel);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Optimum: schnell"), this));
    RobustnessSlider = new QSlider(Qt::Horizontal, this);
    RobustnessSlider->setObjectName(QStringLiteral("RobustnessSlider"));
    RobustnessSlider->setRange(0, SliderPositions);
    RobustnessSlider->setPageStep(2);
    RobustnessSlider->setValue(SliderOfMsMax(DefaultMsMax));
    RobustnessSlider->setMinimumWidth(120);
    RobustnessSlider->setToolTip(
        QStringLiteral("Schranke für Ms des Optimums: links 2 (schnell), rechts 1.2 (robust)"));
    row->addWidget(RobustnessSlider, 1);
    row->addWidget(new QLabel(QStringLiteral("robust"), this));
    RobustnessLabel = new QLabel(Text("Ms ≤ " + FigureText(DefaultMsMax)), this);
    RobustnessLabel->setMinimumWidth(64);
    row->addWidget(RobustnessLabel);
    recommendation->addLayout(row);
    recommendation->addStretch();
    connect(RobustnessSlider, &QSlider::valueChanged, this, [this](int position) { MoveRobustness(position); });

    // Two short lines, to fit the column of the figures.
    auto* box = new QGroupBox(QStringLiteral("Wie er laufen wird"), this);
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(6, 2, 6, 2);
    lines->setSpacing(2);
    auto* limits = new QHBoxLayout;
    auto* structure = new QHBoxLayout;
    lines->addLayout(limits);
    lines->addLayout(structure);
    LimitsCheck = new QCheckBox(QStringLiteral("Stellgrenzen"), box);
    limits->addWidget(LimitsCheck);
    auto field = [box](QHBoxLayout* line, const char* caption, double value, double low, double high) {
        line->addWidget(new QLabel(QString::fromUtf8(caption), box));
        auto* edit = new zx::TRealEdit(box);
        edit->SetFormat("%8.4g");
        edit->SetMinValue(static_cast<long double>(low));
        edit->SetMaxValue(static_cast<long double>(high));
        edit->SetIsZeroAllowed(true);
        edit->SetNoBlanks(true);
        edit->SetValue(static_cast<long double>(value));
        edit->setFixedWidth(64);
        line->addWidget(edit);
        return edit;
    };
    LowLimitEdit = field(limits, "von", 0.0, -1.0e9, 1.0e9);
    HighLimitEdit = field(limits, "bis", 100.0, -1.0e9, 1.0e9);
    limits->addStretch();
    SetPointWeightEdit = field(structure, "b =", 1.0, 0.0, 1.0);
    for (zx::TRealEdit* edit : {LowLimitEdit, HighLimitEdit, SetPointWeightEdit})
        edit->SetOnConfirmed([this] { TakeAsRunFields(); });
    DerivativeOnMeasurementCheck = new QCheckBox(QStringLiteral("D auf die Regelgröße"), box);
    DerivativeOnMeasurementCheck->setChecked(true);
    structure->addWidget(DerivativeOnMeasurementCheck);
    structure->addStretch();
    asRun->addWidget(box);
    for (QCheckBox* check : {LimitsCheck, DerivativeOnMeasurementCheck})
        connect(check, &QCheckBox::toggled, this, [this] { TakeAsRunFields(); });

    FormsTable = new QTableWidget(0, FormsColumns, this);
    FormsTable->setObjectName(QStringLiteral("FormsTable"));
    FormsTable->horizontalHeader()->hide();
    FormsTable->verticalHeader()->hide();
    FormsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FormsTable->setToolTip(QStringLiteral("Die Parameter in den Formen, die Regler annehmen"));
    CopyParametersButton = new QPushButton(QStringLiteral("Parameter kopieren"), this);
    connect(CopyParametersButton, &QPushButton::clicked, this, [this] { CopyParameters(); });
}

void TClosedLoopDialog::SetReverseActing(bool reverse) {
    ReverseActingLabel->setVisible(reverse);
}

void TClosedLoopDialog::MoveRobustness(int position) {
    FModern.Optimum.MsMax = MsMaxOfSlider(position);
    RobustnessLabel->setText(Text("Ms ≤ " + FigureText(FModern.Optimum.MsMax)));
    const auto optimum =
        std::find_if(FRows.begin(), FRows.end(), [](const auto& row) { return row.Method == "Optimum"; });
    if (optimum == FRows.end()) return;
    const int index = static_cast<int>(optimum - FRows.begin());
    const int shown = FShown;
    *optimum = OptimumRow(SelectedModel(), FPage.Controller, FModern.Optimum);
    FRecommendation = Recommend(FRows, FModern.Optimum.MsMax);
    FillTable();
    ShowRecommendation();
    ShowRow(shown == index && !optimum->Failure.empty() ? -1 : shown);
}

void TClosedLoopDialog::ShowRecommendation() {
    if (FRecommendation.Row < 0) {
        RecommendationLabel->setText(QStringLiteral("<b>Empfehlung:</b> keine – ") +
                                     Text(FRecommendation.Reason).toHtmlEscaped());
        return;
    }
    RecommendationLabel->setText(
        QStringLiteral("<b>Empfehlung: %1</b> – %2")
            .arg(Text(FRows[FRecommendation.Row].Name).toHtmlEscaped(), Text(FRecommendation.Reason).toHtmlEscaped()));
}

void TClosedLoopDialog::ShowForms() {
    FormsTable->clearContents();
    if (FShown < 0) {
        FormsTable->setRowCount(0);
        CopyParametersButton->setEnabled(false);
        return;
    }
    const TController& c = FRows[FShown].Controller;
    const auto lines = ControllerFormsLines(ControllerFormsOf(IdealOf(c), c.N));
    FormsTable->setRowCount(static_cast<int>(lines.size()));
    for (int r = 0; r < static_cast<int>(lines.size()); ++r)
        for (int col = 0; col < static_cast<int>(lines[r].size()) && col < FormsColumns; ++col)
            FormsTable->setItem(r, col, new QTableWidgetItem(Text(lines[r][col])));
    FormsTable->resizeColumnsToContents();
    FormsTable->resizeRowsToContents();
    CopyParametersButton->setEnabled(true);
}

void TClosedLoopDialog::CopyParameters() {
    if (FShown < 0) return;
    const TRuleComparisonRow& row = FRows[FShown];
    const TController& c = row.Controller;
    zx::SetClipboardText(row.Name + "\t" + std::string(ControllerTypeCaption(row.Page.Controller)) + "\r\n" +
                         ControllerFormsText(ControllerFormsOf(IdealOf(c), c.N)));
}

QString TClosedLoopDialog::AsRunText() const {
    if (FShown < 0 || !FRows[FShown].Check.Figures.Stable) return {};
    const TRuleComparisonRow& row = FRows[FShown];
    const TLoopAsRun run = RunLoopAsItWill(SelectedModel(), row.Controller, row.Check, FAsRun);
    QString how = FAsRun.Limits ? Text("Stellgrenzen " + FigureText(FAsRun.Limits->Low) + " … " +
                                       FigureText(FAsRun.Limits->High) + " ab " +
                                       FigureText(FAsRun.Limits->OperatingPoint) + ", Anti-Windup durch Rückrechnung")
                                : QStringLiteral("ohne Stellgrenzen");
    how += FAsRun.Derivative == TDerivativeInput::Measurement ? QStringLiteral(", D auf die Regelgröße")
                                                              : QStringLiteral(", D auf die Regelabweichung");
    how += Text(", b = " + FigureText(FAsRun.SetPointWeight) + ", Sollwertsprung " + FigureText(run.SetPointStep));
    if (!run.Failure.empty()) return QStringLiteral("<br>Wie er laufen wird: ") + Text(run.Failure).toHtmlEscaped();
    QString text = QStringLiteral("<br>Wie er laufen wird (%1): Überschwingen %2 %, Ausregelzeit ±2 % %3, IAE %4")
                       .arg(how.toHtmlEscaped(), Text(FigureText(run.OvershootPercent)),
                            Text(FigureText(run.SettlingTime2)), Text(FigureText(run.Iae)));
    if (run.Saturated) text += QStringLiteral(", <font color=\"#b45000\"><b>Stellgröße sättigt</b></font>");
    if (run.NoiseStdU)
        text += Text(", Rauschen an der Stellgröße σu = " + FigureText(*run.NoiseStdU) +
                     " (aus σy = " + FigureText(*FAsRun.NoiseStd) + ")");
    return text;
}

} // namespace loopsmith
