// "Modell anpassen": the dialog's table of the four models with the best marked, its drawing
// of the record, the model and the residual, and "Kennwerte übernehmen", which alone writes
// the chosen model's values into the page's fields; the window's menu entry that opens it.
#include "ui/ModelFitDlg.h"

#include "io/MeasuredData.h"
#include "tests/common/CapturingServices.h"
#include "ui/LoopsmithFm.h"
#include "tests/ui/FormWidgets.h"
#include "ui/TPaintBox.h"
#include "ui/widgets/zxcomps.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

namespace loopsmith {
namespace {

// A first-order lag with dead time (KS = 2, T1 = 20 s, Tt = 4 s) after a step of 5 at 10 s,
// every 0.5 s, with a fixed pattern of ±0.02 in place of noise.
TMeasuredData LagRecord() {
    TMeasuredData data;
    for (int k = 0; k < 400; ++k) {
        const double t = 0.5 * k;
        const double s = t - 14.0;
        data.Time.push_back(static_cast<float>(t));
        data.Input.push_back(t < 10.0 ? 0.0f : 5.0f);
        data.Output.push_back(
            static_cast<float>((s > 0.0 ? 10.0 * (1.0 - std::exp(-s / 20.0)) : 0.0) + 0.02 * ((k * 7) % 5 - 2) / 2.0));
    }
    return data;
}

class ModelFitDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        TRecordNormalisation how;
        how.SearchStep = true;
        Window.AdoptMeasuredData(LagRecord(), QStringLiteral("Test"), how);
    }
    TModelFits Fits() const {
        return FitProcessModels(Signals.TimeNormList.Samples(), Signals.InNormList.Samples(),
                                Signals.OutNormList.Samples());
    }
    zx::test::CapturingMessageBoxes Boxes;
    TForm1 Window;
    test::TFormWidgets Widgets{Window};
    TPageSignals& Signals = Window.PageModel().Signals();
};

TEST_F(ModelFitDialogTest, TableMarksTheBestAndTheDrawingFollowsTheChoice) {
    const TModelFits fits = Fits();
    ASSERT_TRUE(fits.Ok);
    int takenOver = 0;
    TModelFitDialog dialog(fits, Signals.TimeNormList.Samples(), Signals.OutNormList.Samples(),
                           [&](const TCharacteristicValues&) { ++takenOver; });
    dialog.show();
    ASSERT_EQ(dialog.Table->rowCount(), 4);
    EXPECT_EQ(dialog.Table->item(0, 0)->text(), "PT1-Tt (bestes)");
    EXPECT_TRUE(dialog.Table->item(0, 0)->font().bold());
    EXPECT_EQ(dialog.Table->item(1, 0)->text(), "PT2-Tt");
    EXPECT_FALSE(dialog.Table->item(1, 0)->font().bold());
    EXPECT_TRUE(dialog.Table->item(0, 1)->text().startsWith("2 ± ")) << dialog.Table->item(0, 1)->text().toStdString();
    EXPECT_EQ(dialog.Table->item(2, 2)->text(), "–"); // I-Tt has no lag
    EXPECT_EQ(dialog.ChosenModel(), 0);
    EXPECT_TRUE(dialog.SuggestionLabel->text().startsWith("Vorschlag: mit Ausgleich (Modell PT1-Tt passt zu "))
        << dialog.SuggestionLabel->text().toStdString();
    EXPECT_TRUE(dialog.ValuesLabel->text().startsWith("Kennwerte am Modell PT1-Tt: KS = 2, TΣ = "))
        << dialog.ValuesLabel->text().toStdString();
    // The best model leaves the pattern's residual; the integrator far more.
    const double bestResidual = dialog.Plot->LargestResidual();
    EXPECT_LT(bestResidual, 0.05);
    dialog.Table->selectRow(2);
    EXPECT_EQ(dialog.ChosenModel(), 2);
    EXPECT_GT(dialog.Plot->LargestResidual(), 20.0 * bestResidual);
    EXPECT_TRUE(dialog.ValuesLabel->text().startsWith("Kennwerte am Modell I-Tt: KIS = "));
    const QImage picture = dialog.Plot->grab().toImage();
    int red = 0, blue = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            red += picture.pixelColor(x, y) == QColor(Qt::red);
            blue += picture.pixelColor(x, y) == QColor(Qt::blue);
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
    EXPECT_EQ(takenOver, 0); // nothing without the click
}

TEST_F(ModelFitDialogTest, RecordThatCannotBeFittedOffersNothingToTakeOver) {
    const float flat[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const float time[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const TModelFits fits = FitProcessModels(time, flat, flat);
    TModelFitDialog dialog(fits, time, flat, [](const TCharacteristicValues&) { ADD_FAILURE(); });
    EXPECT_EQ(dialog.ChosenModel(), -1);
    EXPECT_FALSE(dialog.TakeOverButton->isEnabled());
    EXPECT_EQ(dialog.SuggestionLabel->text(),
              "Keine Modellanpassung: Ausgangssignal ist konstant; keine Modellanpassung.");
    EXPECT_EQ(dialog.Table->item(0, 1)->text(), "Ausgangssignal ist konstant; keine Modellanpassung.");
}

// The entry in the analysis view's menu opens the dialog on the page's record; taking the
// values over writes them into the fields the rules read, as the analyses write theirs.
TEST_F(ModelFitDialogTest, MenuEntryOpensTheDialogAndTakingOverWritesTheFields) {
    Widgets.TuEdit->setText("99");
    ASSERT_NE(Widgets.ModelFitAction, nullptr);
    EXPECT_EQ(Widgets.ModelFitAction->text(), "Modell anpassen ...");
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TModelFitDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        // Choosing another model writes nothing.
        dialog->Table->selectRow(1);
        dialog->Table->selectRow(0);
        EXPECT_EQ(Widgets.TuEdit->text().trimmed(), "99");
        dialog->TakeOverButton->click();
        dialog->reject();
    });
    Widgets.ModelFitAction->trigger();
    ASSERT_TRUE(shown);
    EXPECT_NEAR(Widgets.KSEdit->Value(), 2.0, 0.01);
    EXPECT_NEAR(Widgets.TuEdit->Value(), 4.0, 0.2);
    EXPECT_NEAR(Widgets.TgEdit->Value(), 20.0, 0.5);
    EXPECT_NEAR(Widgets.TSumEdit->Value(), 24.0, 0.5);
    EXPECT_EQ(Widgets.StatusPanel0->text(), "Kennwerte des Modells übernommen.");
}

} // namespace
} // namespace loopsmith
