// "Bericht speichern …" in the window: the report is about the rule the page "Entwurf" has
// chosen, with the parameters its fields show, written where the save dialog said; without
// data or after a cancel nothing is written.
#include "ui/LoopsmithFm.h"

#include "tests/cli/Recordings.h"
#include "tests/common/CapturingServices.h"
#include "tests/common/TestFiles.h"
#include "tests/ui/widgets/FakeSaveDialog.h"
#include "ui/widgets/zxcomps.h"
#include "tests/ui/FormWidgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace loopsmith {
namespace {

namespace fs = std::filesystem;

class ReportButtonTest : public ::testing::Test {
protected:
    // A third-order lag of gain 2 stepped at 1 s, analysed and designed by Oppelt PI.
    void Analyse() {
        Window.AdoptMeasuredData(cli::test::StepRecording(3001, 0.01, 1.0, 0.0, 1.0, 0.0, cli::test::ThirdOrderGainTwo),
                                 "lag3.csv");
        Widgets.Type1RB->click();
        for (QPushButton* button :
             {Widgets.Button8, Widgets.Button9, Widgets.Button10, Widgets.Button15, Widgets.Button11})
            button->click();
        Widgets.Method2RB->click();
        Widgets.PIControllerRB->click();
        Widgets.Button13->click();
    }

    TForm1 Window;
    test::TFormWidgets Widgets{Window};
    zx::test::TempFolder Temp;
    zx::test::CapturingMessageBoxes Boxes;
};

TEST_F(ReportButtonTest, TheReportIsAboutTheDesignPagesRule) {
    Analyse();
    const fs::path file = Temp.Path() / "bericht.html";
    zx::test::FakeSaveDialog dialog(file.string());
    const std::size_t boxes = Boxes.Shown.size();
    Widgets.ReportButton->click();
    ASSERT_EQ(Boxes.Shown.size(), boxes) << Boxes.Shown.back().Text;
    ASSERT_TRUE(fs::exists(file));
    const std::string html = zx::test::ReadFileBytes(file);
    EXPECT_NE(html.find("Regel der Entwurfsseite: Oppelt, PI"), std::string::npos);
    EXPECT_NE(html.find("KR = " + Widgets.KREdit->text().trimmed().toStdString()), std::string::npos);
    EXPECT_NE(html.find("lag3.csv"), std::string::npos);
    EXPECT_EQ(html.find("<svg"), std::string::npos) << "the views are pictures of the window's own drawing";
    EXPECT_NE(html.find("data:image/png;base64,"), std::string::npos);
    EXPECT_TRUE(Widgets.StatusPanel0->text().contains(QString::fromStdString(file.string())));
}

TEST_F(ReportButtonTest, NothingIsWrittenWithoutDataOrAfterACancel) {
    {
        zx::test::FakeSaveDialog dialog(std::string((Temp.Path() / "leer.pdf").string()));
        Widgets.ReportButton->click();
        EXPECT_TRUE(dialog.Requests.empty());
        ASSERT_EQ(Boxes.Shown.size(), 1u);
        EXPECT_EQ(Boxes.Shown.front().Text, "Es liegen keine Daten vor.");
    }
    Analyse();
    zx::test::FakeSaveDialog cancel(std::nullopt);
    Widgets.ReportButton->click();
    EXPECT_EQ(cancel.Requests.size(), 1u);
    EXPECT_TRUE(fs::is_empty(Temp.Path()));
}

} // namespace
} // namespace loopsmith
