// The closed-loop dialog's rows for today's rules and the optimum: their names and figures,
// the slider "schnell ↔ robust" against the bounded optimum at its end points, the greyed
// take-over with its reason, "Parameter kopieren", the forms, the recommendation and the loop
// as it will run.
#include "ui/ClosedLoopDlg.h"

#include "closedloop/ComparisonTable.h"
#include "closedloop/OptimalController.h"
#include "design/ControllerForms.h"
#include "page/LoopsmithPageModel.h"
#include "tests/common/CapturingServices.h"
#include "ui/LoopsmithFm.h"
#include "tests/ui/FormWidgets.h"
#include "ui/widgets/zxcomps.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace loopsmith {
namespace {

// These tests drive the closed-loop dialog over a main window whose page holds the heater, and
// compare its rows, labels, buttons and forms with figures known beforehand or computed
// separately. The page state and characteristics go into the dialog's constructor, so a test fills
// the page first and opens the dialog afterwards. Rows are then looked up by name, or by their
// method where the name can change, and shown, moved by the slider or copied. Message boxes and
// the clipboard are captured, so a test can check what was copied and that no box appeared.
class ClosedLoopModernTest : public ::testing::Test {
protected:
    // The heater's P-T1-Tt: KS 0.69, T1 148, Tt 16.
    void AnalysedHeater() { Widgets.TypeSelfRegulating(test::TypedHeater); }

    // Returned as a temporary on purpose: a Qt widget can be neither copied nor moved, so the
    // object has to be built directly in the caller's variable. The take-over callback holds the
    // fixture's pointer, so the dialog must not outlive the fixture.
    TClosedLoopDialog Dialog() {
        return TClosedLoopDialog(Window.PageModel().DesignPageState(), Window.PageModel().Characteristics(),
                                 [this](const TDesignPageState& rule) { Window.TakeOverDesignRule(rule); });
    }

    // Gives the index into Rows(), which is not the line in the table. The name must match
    // exactly, bound or time constant included. A missing name records a failure without ending
    // the test, and -1 goes back to the caller.
    static int RowNamed(const TClosedLoopDialog& dialog, const std::string& name) {
        for (int i = 0; i < static_cast<int>(dialog.Rows().size()); ++i)
            if (dialog.Rows()[i].Name == name) return i;
        ADD_FAILURE() << "no row " << name;
        return -1;
    }

    // Searches by method because the optimum's name carries its bound and changes with the slider.
    // The pointer leads into the dialog's own rows, so fetch it again after anything that
    // recomputes them. It is null when there is no such row, as with a PD.
    static const TRuleComparisonRow* Optimum(const TClosedLoopDialog& dialog) {
        for (const auto& row : dialog.Rows())
            if (row.Method == "Optimum") return &row;
        return nullptr;
    }

    // Members are built in this order and destroyed in reverse: the captures are in place before
    // the window exists and outlast it, and Widgets comes last because it refers to Window.
    zx::test::CapturingMessageBoxes Boxes;
    zx::test::CapturingClipboard Clipboard;
    TForm1 Window;
    test::TFormWidgets Widgets{Window};
};

TEST_F(ClosedLoopModernTest, TodaysRowsFollowThePageRulesWithEveryFigure) {
    AnalysedHeater();
    TClosedLoopDialog dialog = Dialog();
    // A filled Method marks a row of today's rules; the page's own rules leave it empty.
    std::vector<std::string> modern;
    for (const auto& row : dialog.Rows())
        if (!row.Method.empty()) modern.push_back(row.Name);
    // The names carry the heater's values: τc equals Tt = 16 and λ equals T1 = 148. The order of
    // the rows is checked too.
    EXPECT_EQ(modern, (std::vector<std::string>{"SIMC (τc = 16)", "AMIGO", "Lambda (λ = 148)", "Optimum (Ms ≤ 1.4)"}));
    const int simc = RowNamed(dialog, "SIMC (τc = 16)");
    ASSERT_GE(simc, 0);
    for (int line = 0; line < dialog.Table->rowCount(); ++line) {
        // Column 0 keeps the row's index under Qt::UserRole, which ties a table line to its row
        // whatever line it stands on.
        if (dialog.Table->item(line, 0)->data(Qt::UserRole).toInt() != simc) continue;
        // SIMC's gain is T1 / (KS · (τc + Tt)) = 148 / (0.69 · 32) = 6.703.
        EXPECT_EQ(dialog.Table->item(line, static_cast<int>(TComparisonColumn::KR))->text(), "6.703");
        EXPECT_EQ(dialog.Table->item(line, static_cast<int>(TComparisonColumn::Stable))->text(), "ja");
        EXPECT_EQ(dialog.Table->item(line, static_cast<int>(TComparisonColumn::Robustness))->text(), "robust");
    }
    // The recommendation is the optimum, said above the table and marked in it.
    EXPECT_EQ(dialog.Recommendation().Row, static_cast<int>(Optimum(dialog) - dialog.Rows().data()));
    EXPECT_TRUE(dialog.RecommendationLabel->text().contains("Empfehlung: Optimum (Ms ≤ 1.4)"));
    // Ziegler/Nichols is marked as weakly robust in its cell's colour.
    const int zn = RowNamed(dialog, "Ziegler/Nichols");
    for (int line = 0; line < dialog.Table->rowCount(); ++line) {
        if (dialog.Table->item(line, 0)->data(Qt::UserRole).toInt() != zn) continue;
        const QTableWidgetItem* cell = dialog.Table->item(line, static_cast<int>(TComparisonColumn::Robustness));
        EXPECT_EQ(cell->text(), "wenig robust");
        EXPECT_EQ(cell->background().color(), QColor(255, 215, 170));
    }
}

// Each end of the slider is the bounded optimum of its bound, computed alone.
TEST_F(ClosedLoopModernTest, SliderEndsAreTheBoundedOptimum) {
    AnalysedHeater();
    TClosedLoopDialog dialog = Dialog();
    // The same values as the heater typed on the page; if they differ, the separately computed
    // optimum no longer matches the dialog's.
    const TProcessModel heater{TProcessModelKind::PT1Tt, 0.69, 148.0, 1, 16.0};
    dialog.ShowRow(RowNamed(dialog, "Optimum (Ms ≤ 1.4)"));
    // A higher position means a tighter bound: 0 allows Ms up to 2.0, 16 only up to 1.2.
    for (auto [position, msMax] : {std::pair{0, 2.0}, std::pair{16, 1.2}}) {
        dialog.RobustnessSlider->setValue(position);
        const TRuleComparisonRow* row = Optimum(dialog);
        ASSERT_NE(row, nullptr);
        const TOptimalController alone = OptimalController(heater, ctPI, {msMax, {}});
        ASSERT_TRUE(alone.Found());
        // Equal to within rounding in the last places, so the dialog has to reach the optimum by
        // the same computation as the direct call.
        EXPECT_DOUBLE_EQ(row->Controller.KR, alone.Controller.KR) << msMax;
        EXPECT_DOUBLE_EQ(row->Controller.TN, alone.Controller.TN) << msMax;
        // The optimum uses up its bound: Ms lies within 1 % of it, for example 1.98 to 2.02 at
        // 2.0.
        EXPECT_NEAR(row->Check.Figures.Margins.Ms, msMax, 0.01 * msMax);
        EXPECT_EQ(row->Name, "Optimum (Ms ≤ " + FigureText(msMax) + ")");
        EXPECT_EQ(dialog.RobustnessLabel->text().toStdString(), "Ms ≤ " + FigureText(msMax));
        // The row drawn follows the slider.
        EXPECT_EQ(dialog.ShownRow(), static_cast<int>(row - dialog.Rows().data()));
        EXPECT_TRUE(dialog.FiguresLabel->text().contains(QString::fromStdString(row->Name).toHtmlEscaped()));
    }
    // The bound in the opening name survives the way to a slider position and back unchanged.
    EXPECT_DOUBLE_EQ(TClosedLoopDialog::MsMaxOfSlider(TClosedLoopDialog::SliderOfMsMax(1.4)), 1.4);
}

TEST_F(ClosedLoopModernTest, RowsWithoutAPageMethodAreCopiedNotTakenOver) {
    AnalysedHeater();
    TClosedLoopDialog dialog = Dialog();
    dialog.ShowRow(RowNamed(dialog, "AMIGO"));
    EXPECT_FALSE(dialog.TakeOverButton->isEnabled());
    EXPECT_EQ(
        dialog.TakeOverButton->toolTip(),
        "Die Entwurfsseite hat kein Verfahren „AMIGO“; „Parameter kopieren“ kopiert die Werte in allen Reglerformen.");
    ASSERT_TRUE(dialog.CopyParametersButton->isEnabled());
    dialog.CopyParametersButton->click();
    const TController& amigo = dialog.Rows()[dialog.ShownRow()].Controller;
    // A line with name and controller type comes first, then all the forms. The expected text is
    // built from the row's unrounded values, with a derivative time of 0 for the PI.
    EXPECT_EQ(Clipboard.Content,
              "AMIGO\tPI\r\n" + ControllerFormsText(ControllerFormsOf({amigo.KR, amigo.TN, 0.0}, amigo.N)));
    EXPECT_EQ(dialog.FormsTable->rowCount(), 7);
    // AMIGO's gain for this heater: 0.15 / 0.69 + (0.35 − 16 · 148 / 164²) · 148 / (0.69 · 16) =
    // 3.729.
    EXPECT_EQ(dialog.FormsTable->item(0, 1)->text(), "3.729");
    EXPECT_EQ(dialog.FormsTable->item(1, 0)->text(), "Parallel KP, KI, KD");
    // A page rule is taken over as before, and its forms show too.
    dialog.ShowRow(RowNamed(dialog, "T-Summen-Regel: normal"));
    EXPECT_TRUE(dialog.TakeOverButton->isEnabled());
    EXPECT_TRUE(dialog.TakeOverButton->toolTip().isEmpty());
    // The gain is 0.5 / KS = 0.5 / 0.69 = 0.7246.
    EXPECT_EQ(dialog.FormsTable->item(0, 1)->text(), "0.7246");
    EXPECT_TRUE(Boxes.Shown.empty());
}

TEST_F(ClosedLoopModernTest, FiguresGiveTheLoopAsItWillRun) {
    AnalysedHeater();
    TClosedLoopDialog dialog = Dialog();
    dialog.ShowRow(RowNamed(dialog, "SIMC (τc = 16)"));
    EXPECT_TRUE(dialog.FiguresLabel->text().contains("Wie er laufen wird (ohne Stellgrenzen, D auf die Regelgröße"));
    TLoopAsRunChoices choices;
    choices.Limits = TActuatorLimits{0.0, 100.0, 20.0};
    choices.NoiseStd = 0.05;
    choices.NoiseSampleTime = 1.0;
    dialog.SetLoopAsRun(choices);
    const QString text = dialog.FiguresLabel->text();
    EXPECT_TRUE(text.contains("Stellgrenzen 0 … 100 ab 20, Anti-Windup durch Rückrechnung")) << text.toStdString();
    EXPECT_TRUE(text.contains("Stellgröße sättigt")) << text.toStdString();
    EXPECT_TRUE(text.contains("Rauschen an der Stellgröße σu = ")) << text.toStdString();
    // Choices set from code must reach the input fields too, since the steps below go on from what
    // these show.
    EXPECT_TRUE(dialog.LimitsCheck->isChecked());
    EXPECT_EQ(dialog.HighLimitEdit->text(), "100");
    // Typed: the upper limit, then the derivative on the error and no limits at all.
    dialog.HighLimitEdit->setFocus();
    // With the old text selected, the typed digits replace "100" instead of joining it.
    dialog.HighLimitEdit->selectAll();
    QTest::keyClicks(dialog.HighLimitEdit, "50");
    QTest::keyClick(dialog.HighLimitEdit, Qt::Key_Return);
    // Only the upper limit moves; 0 and the starting value 20 stay.
    EXPECT_TRUE(dialog.FiguresLabel->text().contains("Stellgrenzen 0 … 50 ab 20"))
        << dialog.FiguresLabel->text().toStdString();
    dialog.DerivativeOnMeasurementCheck->click();
    EXPECT_TRUE(dialog.FiguresLabel->text().contains("D auf die Regelabweichung"));
    dialog.LimitsCheck->click();
    EXPECT_TRUE(dialog.FiguresLabel->text().contains("ohne Stellgrenzen"));
    // Without limits nothing can saturate, so that remark has to go along with them.
    EXPECT_FALSE(dialog.FiguresLabel->text().contains("Stellgröße sättigt"));
}

// A PD has no row of today's rules; the page's rules stay as they were.
TEST_F(ClosedLoopModernTest, NoTodaysRowsForPD) {
    AnalysedHeater();
    // The controller type is chosen before the dialog is opened, as the dialog takes it from the
    // page state.
    Widgets.PDControllerRB->click();
    TClosedLoopDialog dialog = Dialog();
    for (const auto& row : dialog.Rows()) EXPECT_TRUE(row.Method.empty()) << row.Name;
    dialog.RobustnessSlider->setValue(0); // no optimum to move: nothing happens
    EXPECT_TRUE(Boxes.Shown.empty());
}

} // namespace
} // namespace loopsmith
