// The window's messages for a measured log: the type detection says what to do with a log
// rather than with a simulation, and a help file that no browser shows is named with its place.
#include "ui/HelpSection.h"
#include "ui/LoopsmithFm.h"

#include "io/MeasuredData.h"
#include "page/LoopsmithPageModel.h"
#include "tests/common/CapturingServices.h"
#include "tests/common/TestFiles.h"
#include "tests/ui/FormWidgets.h"

#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>

namespace loopsmith {
namespace {

// A response that ends neither settled nor on a ramp: the detection finds no type.
TMeasuredData UndecidedRecord() {
    TMeasuredData data;
    for (int k = 0; k < 800; ++k) {
        const double t = k * 0.1;
        data.Time.push_back(static_cast<float>(t));
        data.Input.push_back(k < 10 ? 0.0f : 1.0f);
        data.Output.push_back(k < 10 ? 0.0f : static_cast<float>(1.0 + 0.5 * std::sin(0.3 * t)));
    }
    return data;
}

TEST(MeasuredDataMessages, TheTypeDetectionAdvisesOnTheLogItWasGiven) {
    const TMeasuredData data = UndecidedRecord();
    zx::test::CapturingMessageBoxes boxes;
    TForm1 window;
    const test::TFormWidgets widgets(window);
    // As at the end of the block's own run.
    window.PageModel().RecordSamples(data.Time, data.Input, data.Output);
    window.PageModel().AdoptRecording();
    widgets.Button1->click();
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_NE(boxes.Shown[0].Text.find("Wiederholen Sie die Simulation"), std::string::npos) << boxes.Shown[0].Text;

    window.AdoptMeasuredData(data, QStringLiteral("log.csv"));
    boxes.Shown.clear();
    widgets.Button1->click();
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Text.find("Simulation"), std::string::npos) << boxes.Shown[0].Text;
    EXPECT_NE(boxes.Shown[0].Text.find("Werten Sie eine längere Aufzeichnung aus"), std::string::npos);
}

TEST(MeasuredDataMessages, AHelpFileWithoutABrowserIsNamedWithItsPlace) {
    zx::test::TempFolder folder;
    const std::filesystem::path present = folder.Path() / "Loopsmith.html";
    std::ofstream(present) << "<html></html>";
    EXPECT_EQ(HelpUnavailableText(present, "ANALYSE"),
              "Die Hilfe kann nicht angezeigt werden: Es wurde kein Browser gefunden. Die Hilfedatei liegt unter \"" +
                  present.string() + "\" (Abschnitt \"ANALYSE\"); öffnen Sie sie mit einem Browser Ihrer Wahl.");
    const std::filesystem::path missing = folder.Path() / "fehlt" / "Loopsmith.html";
    EXPECT_EQ(HelpUnavailableText(missing, "ANALYSE"),
              "Die Hilfedatei \"" + missing.string() + "\" kann nicht geöffnet werden: Sie fehlt neben dem Programm.");
}

} // namespace
} // namespace loopsmith
