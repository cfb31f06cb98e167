// The page holds what the views show and draws them without a window: each analysis leaves
// its markers and construction in the page, the original view pulls a cursor beyond the
// record back onto its right edge, and the readouts come from the page's lists.
#include "page/PageViews.h"
#include "page/TextPage.h"
#include "tests/cli/Recordings.h"
#include "tests/plot/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace loopsmith {
namespace {

// A third-order lag of gain 2 after a step at 1 s, 30 s recorded, as the command line adopts it.
class PageViews : public ::testing::Test {
protected:
    void SetUp() override {
        const TMeasuredData data =
            cli::test::StepRecording(3001, 0.01, 1.0, 0.0, 1.0, 0.0, cli::test::ThirdOrderGainTwo);
        Page.Page.AdoptRecord(data.Time, data.Input, data.Output, {});
        Page.Page.CheckProcessType(TProcessType::SelfRegulating);
    }
    TTextPage Page;
    TPageViewState& Views = Page.Page.Views;
};

TEST_F(PageViews, EachAnalysisLeavesItsConstruction) {
    Page.Page.DetermineSumTime();
    EXPECT_EQ(Views.AnalysisConstruction, ConstructionSumTime);

    const TInflectionTangentResult tangent = Page.Page.DetermineInflectionTangent();
    ASSERT_EQ(tangent.Code, AnalysisOk);
    EXPECT_EQ(Views.AnalysisConstruction, ConstructionInflectionTangent);
    // The tangent's markers from Tu and Tg as their fields show them.
    const TTangentMarkers markers =
        tangent.Markers(Page.Fields.RealValue(TPageField::TuEdit), Page.Fields.RealValue(TPageField::TgEdit));
    EXPECT_EQ(Views.Marker1Time, markers.Marker1Time);
    EXPECT_EQ(Views.Marker1Value, markers.Marker1Value);
    EXPECT_EQ(Views.Marker2Time, markers.Marker2Time);
    EXPECT_EQ(Views.Marker2Value, markers.Marker2Value);

    Page.Page.DeterminePTnApproximation();
    EXPECT_EQ(Views.AnalysisConstruction, ConstructionLevelMarks);
    // The crossings of 10, 50 and 90 % of the final value lie on the response, in order.
    EXPECT_LT(0.0L, Views.MarkTimes[0]);
    EXPECT_LT(Views.MarkTimes[0], Views.MarkTimes[1]);
    EXPECT_LT(Views.MarkTimes[1], Views.MarkTimes[2]);
    EXPECT_NEAR(static_cast<double>(Views.MarkLevels[1]), 1.0, 0.01);

    // Without an oscillation there is no critical period: the construction stays.
    EXPECT_FALSE(Page.Page.DetermineCriticalPeriod().Ok);
    EXPECT_EQ(Views.AnalysisConstruction, ConstructionLevelMarks);

    const PT1TtApproximationResult fit = Page.Page.DeterminePT1TtApproximation();
    ASSERT_TRUE(fit.Ok);
    EXPECT_EQ(Views.AnalysisConstruction, ConstructionPT1Tt);
    EXPECT_EQ(Views.Marker1Time, static_cast<float>(Page.Fields.RealValue(TPageField::TtEdit)));
    EXPECT_EQ(Views.Marker2Value, fit.LastOutput);
}

// With the output hidden the tangent and the fit draw nothing: markers and construction stay.
TEST_F(PageViews, HiddenOutputKeepsTheMarkers) {
    Views.ShowOut = false;
    const TPageViewState before = Views;
    ASSERT_EQ(Page.Page.DetermineInflectionTangent().Code, AnalysisOk);
    ASSERT_TRUE(Page.Page.DeterminePT1TtApproximation().Ok);
    EXPECT_EQ(Views.Marker1Time, before.Marker1Time);
    EXPECT_EQ(Views.Marker2Value, before.Marker2Value);
    EXPECT_EQ(Views.AnalysisConstruction, before.AnalysisConstruction);
}

TEST_F(PageViews, OriginalViewPullsTheCursorBackAndReadsTheSignals) {
    zx::test::TRecordingCanvas canvas;
    const zx::TDeviceRect rect{0, 0, 800, 400};
    zx::TZXGraphic graphic(canvas, rect);
    Views.Cursor1Time = 2.0f;
    ASSERT_GT(Views.Cursor2Time, 30.0f); // a new page's cursor lies beyond the record
    DrawPageView(graphic, canvas, rect, Page.Page, TPageView::Original);
    // Pulled back to the end of the time axis, which covers the whole record.
    EXPECT_EQ(Views.Cursor2Time, graphic.PageToWorldX(views::RightEdge(graphic)));
    EXPECT_GE(Views.Cursor2Time, 30.0f);
    EXPECT_EQ(Views.Cursor1Time, 2.0f);
    EXPECT_FALSE(canvas.Lines.empty());

    // The cursors are read within the axis of the drawing.
    Page.Page.OriginalViewScaled(OriginalTimeEnd(graphic, Page.Page));
    const TCursorReadout& readout = Page.Page.CursorReadout();
    EXPECT_EQ(readout.Time1.Value, 2.0L);
    EXPECT_EQ(readout.In1.Value, 1.0L);
    EXPECT_NEAR(static_cast<double>(*readout.Out1.Value), cli::test::ThirdOrderGainTwo(1.0), 1e-3);
    // Beyond the last sample the signals read as the last sample.
    EXPECT_NEAR(static_cast<double>(*readout.Out2.Value), cli::test::ThirdOrderGainTwo(29.0), 1e-3);
    EXPECT_EQ(readout.Dt.Value, *readout.Time2.Value - *readout.Time1.Value);
}

// Drawing twice gives the same primitives: a view depends on the page and the size alone.
TEST_F(PageViews, ViewsDependOnThePageAlone) {
    ASSERT_EQ(Page.Page.DetermineInflectionTangent().Code, AnalysisOk);
    for (TPageView view : {TPageView::Original, TPageView::Normalised, TPageView::Analysis}) {
        std::vector<std::string> first;
        for (int pass = 0; pass < 2; ++pass) {
            zx::test::TRecordingCanvas canvas;
            const zx::TDeviceRect rect{0, 0, 640, 320};
            zx::TZXGraphic graphic(canvas, rect);
            DrawPageView(graphic, canvas, rect, Page.Page, view);
            if (pass == 0)
                first = canvas.Calls;
            else
                EXPECT_EQ(canvas.Calls, first) << static_cast<int>(view);
        }
        EXPECT_FALSE(first.empty());
    }
}

// The value axis leaves room below the lowest value, so that a signal's lowest level (the
// input before its step) is drawn above the frame, not on it where it could not be seen; the
// top keeps the room of its factor 1.1. Before, the axis of a step from 0 began at 0.
TEST(PageViewsAxis, TheLowestLevelLiesAboveTheFrame) {
    const struct {
        const char* record;
        double inBefore, inAfter, outBefore;
    } records[] = {
        {"step from 0", 0.0, 1.0, 0.0},
        {"step from -2", -2.0, 3.0, -1.0},
        {"downward step", 5.0, 1.0, 4.0},
    };
    for (const auto& r : records) {
        const TMeasuredData data =
            cli::test::StepRecording(2001, 0.01, 1.0, r.inBefore, r.inAfter, r.outBefore,
                                     [&r](double t) { return (r.inAfter - r.inBefore) * (1.0 - std::exp(-t)); });
        TTextPage page;
        page.Page.AdoptRecord(data.Time, data.Input, data.Output, {});
        for (TPageView view : {TPageView::Original, TPageView::Normalised, TPageView::Analysis}) {
            SCOPED_TRACE(std::string(r.record) + ", view " + std::to_string(static_cast<int>(view)));
            zx::test::TRecordingCanvas canvas;
            const zx::TDeviceRect rect{0, 0, 560, 340};
            zx::TZXGraphic graphic(canvas, rect);
            DrawPageView(graphic, canvas, rect, page.Page, view);
            const bool normalised = view != TPageView::Original;
            const zx::TSingleList& in = normalised ? page.Page.Signals().InNormList : page.Page.Signals().InList;
            const zx::TSingleList& out = normalised ? page.Page.Signals().OutNormList : page.Page.Signals().OutList;
            const float lowest = std::min(in.Minimum(), out.Minimum());
            const int frameBottom = graphic.PageToPixelY(graphic.PlotBottom);
            EXPECT_LT(graphic.WorldToPixelY(lowest), frameBottom - 1) << "lowest " << lowest;
            EXPECT_GE(graphic.PageToWorldY(views::TopEdge(graphic)),
                      1.1f * std::max(in.Maximum(), out.Maximum()) - 1e-4f);
        }
    }
}

} // namespace
} // namespace loopsmith
