// The readouts of the signal pages come from the page: it computes them whenever the cursors,
// the markers or the lists change and tells each computation, with no window; of a drawing
// it needs only where the original view's time axis ends, which the cursor readout reads in.
#include "page/PageReadouts.h"
#include "page/PageViews.h"
#include "common/ZXNumericField.h"
#include "page/TextPage.h"
#include "tests/cli/Recordings.h"
#include "tests/plot/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace loopsmith {
namespace {

// The third-order lag of gain 2 after a step at 1 s, 30 s recorded, with every readout the
// page tells.
class PageReadouts : public ::testing::Test {
protected:
    void SetUp() override {
        Page.Page.OnReadoutsChanged = [this](TPageReadout readout) { Told.push_back(readout); };
        Adopt(3001, 0.01);
    }
    void Adopt(int samples, double step) {
        const TMeasuredData data =
            cli::test::StepRecording(samples, step, 1.0, 0.0, 1.0, 0.0, cli::test::ThirdOrderGainTwo);
        Page.Page.AdoptRecord(data.Time, data.Input, data.Output, {});
    }
    // The original view drawn as the window draws it, 565 pixels wide, and its time axis
    // told to the page.
    void DrawOriginalView() {
        zx::test::TRecordingCanvas canvas;
        const zx::TDeviceRect rect{0, 0, 565, 300};
        zx::TZXGraphic graphic(canvas, rect);
        DrawPageView(graphic, canvas, rect, Page.Page, TPageView::Original);
        Page.Page.OriginalViewScaled(OriginalTimeEnd(graphic, Page.Page));
    }

    TTextPage Page;
    TPageViewState& Views = Page.Page.Views;
    std::vector<TPageReadout> Told;
};

TEST_F(PageReadouts, MarkersAreReadWhereverTheyMove) {
    Told.clear();
    Page.Page.MoveMarker(1, 1.0f, 0.5f);
    Page.Page.MoveMarker(2, 3.0f, 1.5f);
    const TMarkerReadout& markers = Page.Page.MarkerReadout();
    EXPECT_EQ(markers.Time1.Text, "1");
    EXPECT_EQ(markers.Value2.Text, "1.5");
    EXPECT_EQ(markers.Dt.Text, "2");
    EXPECT_EQ(markers.Slope.Text, "0.5");
    EXPECT_EQ(markers.Ratio.Text, "3");
    EXPECT_EQ(Told, (std::vector{TPageReadout::Markers, TPageReadout::Markers}));

    // An analysis puts them on its construction; the readout follows without a drawing.
    Page.Page.CheckProcessType(TProcessType::SelfRegulating);
    ASSERT_EQ(Page.Page.DetermineInflectionTangent().Code, AnalysisOk);
    EXPECT_EQ(*Page.Page.MarkerReadout().Time1.Value, Views.Marker1Time);
    EXPECT_EQ(*Page.Page.MarkerReadout().Value2.Value, Views.Marker2Value);
}

TEST_F(PageReadouts, AQuotientWithoutMeaningIsADash) {
    Page.Page.MoveMarker(1, 2.0f, 0.0f);
    Page.Page.MoveMarker(2, 2.0f, 1.0f);
    const TMarkerReadout& markers = Page.Page.MarkerReadout();
    EXPECT_EQ(markers.Slope, (TReadout{std::nullopt, "–"}));
    EXPECT_EQ(markers.Ratio, (TReadout{std::nullopt, "–"}));
}

// With both signals hidden the normalised views draw no markers, and their readout keeps what
// it showed; the user's own drag still reads them.
TEST_F(PageReadouts, HiddenMarkersKeepTheirReadout) {
    Page.Page.MoveMarker(2, 3.0f, 1.0f);
    Views.ShowIn = Views.ShowOut = false;
    Views.Marker2Time = 4.0f;
    Told.clear();
    Page.Page.ViewsChanged();
    Page.Page.Normalise(TPageField::tStartEdit, 0.5L);
    EXPECT_EQ(Page.Page.MarkerReadout().Time2.Text, "3");
    EXPECT_TRUE(Told.empty());
    Page.Page.MoveMarker(2, 5.0f, 1.0f);
    EXPECT_EQ(Page.Page.MarkerReadout().Time2.Text, "5");
}

// The cursors are read within the time axis of the original view's last drawing of the
// record: before it nothing is read, a cursor beyond the axis reads at its end, and a drawing
// that changes nothing tells nothing.
TEST_F(PageReadouts, CursorsAreReadWithinTheDrawnTimeAxis) {
    Told.clear();
    Page.Page.MoveCursor(1, 2.0f);
    EXPECT_TRUE(Told.empty()) << "no drawing has scaled this record's axis yet";
    DrawOriginalView();
    ASSERT_EQ(Told, std::vector{TPageReadout::Cursors});
    const TCursorReadout readout = Page.Page.CursorReadout();
    EXPECT_EQ(readout.Time1.Text, "2");
    EXPECT_EQ(readout.In1.Text, "1");
    EXPECT_EQ(*readout.Time2.Value, Views.Cursor2Time) << "pulled back onto the axis, and read there";
    EXPECT_GE(*readout.Time2.Value, 30.0L);
    EXPECT_EQ(readout.Dt.Value, *readout.Time2.Value - 2.0L);
    DrawOriginalView();
    EXPECT_EQ(Told.size(), 1u);
    // A picture of the view drawn on its own (the report, --plot) tells the page nothing.
    zx::test::TRecordingCanvas picture;
    DrawPageView(picture, 2000, 300, Page.Page, TPageView::Original);
    EXPECT_EQ(Told.size(), 1u);

    // A typed time is read at once, also with the cursors hidden.
    Views.Cursors = false;
    Page.Page.MoveCursor(2, 6.0f);
    EXPECT_EQ(Page.Page.CursorReadout().Time2.Text, "6");
    EXPECT_EQ(Page.Page.CursorReadout().Dt.Text, "4");

    // A new record waits for its own drawing.
    Views.Cursors = true;
    Adopt(2001, 0.01);
    Told.clear();
    Page.Page.MoveCursor(1, 3.0f);
    EXPECT_EQ(Page.Page.CursorReadout().Time1.Text, "2");
    DrawOriginalView();
    EXPECT_EQ(Page.Page.CursorReadout().Time1.Text, "3");
}

// What the user types into the cursor readout is the page's: "Norm." takes it, the check when
// the field is left refuses what is no number, and the next reading of the cursors (the next
// drawing of the original view) shows the readings again.
TEST_F(PageReadouts, ATypedReadoutHoldsUntilTheCursorsAreReadAgain) {
    DrawOriginalView();
    const TCursorReadout read = Page.Page.CursorReadout();
    Page.Page.EnterCursorText(TCursorField::In1, "0.7");
    EXPECT_EQ(Page.Page.CursorFieldValue(TCursorField::In1), 0.7L);
    Page.Page.Normalise(TPageField::InOffsetEdit, Page.Page.CursorFieldValue(TCursorField::In1));
    EXPECT_EQ(Page.Fields.Text(TPageField::InOffsetEdit), "0.7");

    Told.clear();
    EXPECT_EQ(Page.Page.TypeCursorText(TCursorField::Out2, "1e"), zx::ValueNotANumber);
    EXPECT_EQ(Page.Page.CursorReadout().Out2, read.Out2) << "the last accepted value again";
    EXPECT_EQ(Told, std::vector{TPageReadout::Cursors});
    EXPECT_EQ(Page.Page.TypeCursorText(TCursorField::Dt, "9"), zx::ValueValid);
    EXPECT_EQ(Page.Page.CursorReadout().Dt.Text, "9");

    DrawOriginalView();
    EXPECT_EQ(Page.Page.CursorReadout().In1.Text, read.In1.Text);
    EXPECT_EQ(Page.Page.CursorReadout().Dt.Text, read.Dt.Text);
}

// On an eight-hour record one sample step is a second: the times show it.
TEST_F(PageReadouts, TimesShowTheDigitsOfASampleStep) {
    Adopt(28800, 1.0);
    DrawOriginalView();
    Page.Page.MoveCursor(1, 14237.0f);
    EXPECT_EQ(Page.Page.CursorReadout().Time1.Text, "14237");
    EXPECT_EQ(Page.Page.CursorReadout().In1.Text, "1");
    Page.Page.MoveMarker(1, 5237.0f, 0.0f);
    EXPECT_EQ(Page.Page.MarkerReadout().Time1.Text, "5237");
}

} // namespace
} // namespace loopsmith
