// Zoom and pan of a view against the whole axes of its last paint: a zoom keeps the point
// it is made around, never shows more than the whole nor less than a millionth of it, a pan
// stays inside, and the plot object's axes are narrowed to exactly the shown range.
#include "plot/ZXViewZoom.h"

#include "plot/ZXGraphic.h"
#include "signals/ZXList.h"
#include "tests/plot/RecordingCanvas.h"

#include <gtest/gtest.h>
#include <limits>

namespace zx {
namespace {

class ViewZoomTest : public ::testing::Test {
protected:
    ViewZoomTest() : Graphic(Canvas, {0, 0, 600, 400}) {
        Graphic.SetPlotArea(false, 0.1f, 0.2f, 0.8f, 0.75f);
        for (int i = 0; i <= 1000; ++i) {
            Times.Add(static_cast<float>(i) * 0.02f); // 0 … 20
            Values.Add(static_cast<float>(i % 50) - 10.0f);
        }
    }
    // A view's paint: the axes for the whole record, then narrowed by the zoom.
    void Paint() {
        Graphic.SetXRange(Times);
        Zoom.ApplyToTime(Graphic);
        Graphic.SetYRange(Values);
        Zoom.ApplyToValue(Graphic, 0);
    }
    double Shown(double share) const {
        return Graphic.XAxis.Start + share * (Graphic.XAxis.Stop - Graphic.XAxis.Start);
    }

    test::TRecordingCanvas Canvas;
    TZXGraphic Graphic;
    TSingleList Times, Values;
    TViewZoom Zoom;
};

TEST_F(ViewZoomTest, AZoomKeepsThePointItIsMadeAround) {
    Paint();
    const TAxisScale whole = Graphic.XAxis;
    for (double at : {0.0, 0.25, 0.5, 0.9, 1.0})
        for (double factor : {0.8, 0.5, 0.1, 1.25}) {
            SCOPED_TRACE(testing::Message() << "at " << at << ", factor " << factor);
            Zoom.Reset();
            Paint();
            Zoom.ZoomTime(0.5, 0.5); // a zoomed view to start from, in the middle
            Paint();
            const double point = Shown(at);
            const double span = Graphic.XAxis.Stop - Graphic.XAxis.Start;
            Zoom.ZoomTime(at, factor);
            Paint();
            EXPECT_NEAR(Shown(at), point, 1e-5 * span);
            EXPECT_NEAR(Graphic.XAxis.Stop - Graphic.XAxis.Start, factor * span, 1e-5 * span);
            EXPECT_GE(Graphic.XAxis.Start, whole.Start);
            EXPECT_LE(Graphic.XAxis.Stop, whole.Stop);
        }
}

TEST_F(ViewZoomTest, TheAxesSpanExactlyTheShownRange) {
    Paint();
    const TAxisScale wholeY = Graphic.YAxis;
    Zoom.ZoomTime(0.25, 0.1);
    Zoom.ZoomValue(0.5, 0.5);
    Paint();
    const TZoomRange& time = Zoom.Time();
    ASSERT_TRUE(time.Zoomed);
    EXPECT_EQ(Graphic.XAxis.Start, static_cast<float>(time.From));
    EXPECT_EQ(Graphic.XAxis.Stop, static_cast<float>(time.To));
    EXPECT_LE(Graphic.XAxis.FirstTick, Graphic.XAxis.LastTick);
    EXPECT_GE(Graphic.XAxis.FirstTick, Graphic.XAxis.Start) << "the ticks lie inside the shown range";
    EXPECT_NEAR(Graphic.YAxis.Stop - Graphic.YAxis.Start, 0.5 * (wholeY.Stop - wholeY.Start), 1e-4);
    EXPECT_EQ(Zoom.WholeTimeAxis().Start, 0.0f) << "the whole axis of the paint is kept";
    EXPECT_FALSE(Graphic.XExactRange) << "the view's own setting is left as it was";
}

TEST_F(ViewZoomTest, ZoomingOutEndsAtTheWholeAndPanningStaysInside) {
    Paint();
    const TAxisScale whole = Graphic.XAxis;
    Zoom.ZoomTime(0.5, 0.5);
    Paint();
    Zoom.Pan(-10.0, 0.0); // far beyond the start
    Paint();
    EXPECT_FLOAT_EQ(Graphic.XAxis.Start, whole.Start);
    EXPECT_NEAR(Graphic.XAxis.Stop - Graphic.XAxis.Start, 0.5 * (whole.Stop - whole.Start), 1e-4);
    Zoom.Pan(0.5, 0.0);
    Paint();
    EXPECT_NEAR(Graphic.XAxis.Start, whole.Start + 0.25 * (whole.Stop - whole.Start), 1e-4) << "half the shown span";
    Zoom.ZoomTime(0.5, 3.0);
    Paint();
    EXPECT_TRUE(Zoom.IsWhole());
    EXPECT_EQ(Graphic.XAxis, whole);
}

TEST_F(ViewZoomTest, ARecordThatNoLongerHoldsTheShownPartIsShownWhole) {
    Paint();
    Zoom.ZoomTime(0.9, 0.1); // about 17.5 … 19.5 s
    Paint();
    ASSERT_TRUE(Zoom.Time().Zoomed);
    // New normalised signals, 0 … 5 s: the zoomed part lies beyond them.
    Times.Clear();
    for (int i = 0; i <= 500; ++i) Times.Add(static_cast<float>(i) * 0.01f);
    Paint();
    EXPECT_FALSE(Zoom.Time().Zoomed);
    EXPECT_LE(Graphic.XAxis.Stop, 6.0f);
    // A shorter record that still holds the part keeps the zoom.
    Zoom.ZoomTime(0.2, 0.5);
    Paint();
    const TZoomRange kept = Zoom.Time();
    Times.Clear();
    for (int i = 0; i <= 400; ++i) Times.Add(static_cast<float>(i) * 0.01f);
    Paint();
    EXPECT_TRUE(Zoom.Time().Zoomed);
    EXPECT_EQ(Zoom.Time().From, kept.From);
}

TEST_F(ViewZoomTest, NoZoomDeeperThanAMillionthNorWithoutAPaint) {
    TViewZoom unpainted;
    unpainted.ZoomTime(0.5, 0.5);
    EXPECT_TRUE(unpainted.IsWhole()) << "no whole axis known yet";
    Paint();
    for (int i = 0; i < 200; ++i) Zoom.ZoomTime(0.3, 0.5);
    const double span = Zoom.Time().To - Zoom.Time().From;
    EXPECT_GE(span, 1e-6 * 20.0);
    EXPECT_LT(span, 2e-6 * 20.0);
    Paint();
    EXPECT_LT(Graphic.XAxis.Start, Graphic.XAxis.Stop);
    // Bad input: a factor that is no number or not positive, a share that is no number.
    const TZoomRange kept = Zoom.Time();
    for (double factor : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) Zoom.ZoomTime(0.5, factor);
    Zoom.ZoomTime(std::numeric_limits<double>::quiet_NaN(), 0.5);
    Zoom.Pan(std::numeric_limits<double>::infinity(), 0.0);
    EXPECT_EQ(Zoom.Time().From, kept.From);
    EXPECT_EQ(Zoom.Time().To, kept.To);
}

} // namespace
} // namespace zx
