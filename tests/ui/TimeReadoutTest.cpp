// The cursor and marker times of the signal pages on a long record: shown with the digits of
// one sample step, so that "Norm." takes the time the cursor stands at.
#include "ui/LoopsmithFm.h"

#include "io/MeasuredData.h"
#include "page/LoopsmithPageModel.h"
#include "ui/widgets/zxcomps.h"
#include "tests/ui/FormWidgets.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace loopsmith {
namespace {

TEST(TimeReadout, CursorTimesOnAnEightHourLogKeepTheirSecond) {
    TMeasuredData data;
    for (int k = 0; k < 28800; ++k) {
        data.Time.push_back(static_cast<float>(k));
        data.Input.push_back(k < 14237 ? 0.0f : 1.0f);
        data.Output.push_back(k < 14237 ? 0.0f : 1.0f);
    }
    TForm1 window;
    const test::TFormWidgets widgets(window);
    window.resize(900, 640);
    window.AdoptMeasuredData(data, QStringLiteral("acht_stunden.csv"));
    // Typed and confirmed with Return, as a user moves the cursor.
    widgets.t1CursorEdit->clear();
    QTest::keyClicks(widgets.t1CursorEdit, QStringLiteral("14237"));
    QTest::keyClick(widgets.t1CursorEdit, Qt::Key_Return);
    ASSERT_EQ(window.PageModel().Views.Cursor1Time, 14237.0f);
    // "%8.3g" showed 1.42E4, and "Norm." began the window 37 samples before the step.
    EXPECT_EQ(widgets.t1CursorEdit->text(), QStringLiteral("14237"));
    widgets.Button2->click();
    EXPECT_EQ(widgets.tStartEdit->text(), QStringLiteral("14237"));
    ASSERT_GT(window.PageModel().Signals().TimeNormList.Count(), 0);
    EXPECT_EQ(window.PageModel().Signals().TimeNormList.Value(0), 0.0f);
    EXPECT_EQ(window.PageModel().Signals().InNormList.Value(0), 1.0f);

    // A marker 5237 s into the window, with the normalised record's step of 1 s.
    window.PageModel().MoveMarker(1, 5237.0f, window.PageModel().Views.Marker1Value);
    EXPECT_EQ(widgets.t1CursorNormEdit->text(), QStringLiteral("5237"));
}

} // namespace
} // namespace loopsmith
