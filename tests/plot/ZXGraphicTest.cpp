#include "plot/ZXGraphic.h"

#include "common/ZXConfig.h"
#include "common/ZXFault.h"
#include "signals/ZXList.h"
#include "tests/plot/RecordingCanvas.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <initializer_list>

namespace zx {
namespace {

using test::TRecordingCanvas;

void Fill(TSingleList& list, std::initializer_list<float> values) {
    for (float v : values) list.Add(v);
}

// A 1000 × 500 view: one page unit is 1000 pixels across and 500 up.
class ZXGraphicTest : public ::testing::Test {
protected:
    void SetUp() override { TZXGraphic::FontSizeFloor = 0; }
    void TearDown() override { TZXGraphic::FontSizeFloor = 0; }

    // X 0 … 8 over 0.8 from 0.1, Y −0.5 … 1.5 over 0.8 from 0.2.
    void SetAxes() {
        Graphic.SetPlotArea(false, 0.1f, 0.2f, 0.8f, 0.8f);
        Graphic.XAxis.Start = 0.0f;
        Graphic.XAxis.Scale = 0.1f;
        Graphic.YAxis.Start = -0.5f;
        Graphic.YAxis.Scale = 0.4f;
    }

    TRecordingCanvas Canvas;
    TZXGraphic Graphic{Canvas, TDeviceRect{0, 0, 1000, 500}};
};

TEST_F(ZXGraphicTest, ConstructionStartsFromTheDocumentedState) {
    EXPECT_EQ(Graphic.Canvas, &Canvas);
    EXPECT_EQ(Graphic.XMaxTicks, 10);
    EXPECT_EQ(Graphic.LabelFontSize, 12);
    EXPECT_EQ(Graphic.ExponentFontSize, 10);
    EXPECT_EQ(Graphic.TitleFontSize, 14);
    EXPECT_EQ(Graphic.MinFontSize, 8);
    EXPECT_TRUE(Graphic.ClipCurves);
    EXPECT_TRUE(Graphic.PrinterLandscapeFit);
    EXPECT_EQ(Graphic.GridColor, RGBColor(128, 128, 128));
    EXPECT_EQ(Graphic.GridMode, ZXOptions.DefaultGridMode);
    EXPECT_EQ(Canvas.Font.Name, "Arial");
    EXPECT_FLOAT_EQ(Graphic.CoordLimitX(), 20.0f);
    EXPECT_EQ(StandardColors[0], RGBColor(255, 255, 255));
    EXPECT_EQ(StandardColors[15], RGBColor(255, 0, 255));
}

TEST_F(ZXGraphicTest, BindingTakesTheRectangleSizeOnTheScreen) {
    Graphic.SetCanvas(Canvas, {10, 20, 410, 320});
    EXPECT_EQ(Graphic.DeviceWidth(), 400);
    EXPECT_EQ(Graphic.DeviceHeight(), 300);
    EXPECT_FLOAT_EQ(Graphic.PixelsPerUnitX(), 400.0f);
    EXPECT_FLOAT_EQ(Graphic.UnitsPerPixelY(), 1.0f / 300.0f);
    EXPECT_EQ(Graphic.ClipRect(), (TPixelRect{0, 400, 0, 300}));
    // Empty and inverted rectangles count as one pixel.
    Graphic.SetCanvas(Canvas, {50, 50, 50, 20});
    EXPECT_EQ(Graphic.DeviceWidth(), 1);
    EXPECT_EQ(Graphic.DeviceHeight(), 1);
    // A page of another size.
    Graphic.SetCanvas(Canvas, {0, 0, 400, 300}, 2.0f, 0.0f);
    EXPECT_FLOAT_EQ(Graphic.PixelsPerUnitX(), 200.0f);
    EXPECT_FLOAT_EQ(Graphic.PageHeight(), 1.0f);
    EXPECT_FLOAT_EQ(Graphic.CoordLimitX(), 40.0f);
}

// 4800 × 6600 portrait with square pixels: Round(4800 × 4800 / 6600) = Round(3490.9) = 3491.
TEST_F(ZXGraphicTest, APortraitPrinterSheetIsFittedToLandscapeProportions) {
    TRecordingCanvas printer;
    printer.Caps.IsPrinter = true;
    printer.Caps.Width = 4800;
    printer.Caps.Height = 6600;
    TZXGraphic graphic(printer, {0, 0, 100, 100});
    // Not yet during construction.
    EXPECT_EQ(graphic.DeviceWidth(), 4800);
    EXPECT_EQ(graphic.DeviceHeight(), 6600);
    graphic.SetCanvas(printer, {0, 0, 100, 100});
    EXPECT_TRUE(graphic.IsPrinter());
    EXPECT_EQ(graphic.DeviceHeight(), 3491);
    // Pixels twice as wide as high: Round(2 × 4800² / 6600) = Round(6981.8).
    printer.Caps.AspectX = 2;
    graphic.SetCanvas(printer, {0, 0, 100, 100});
    EXPECT_EQ(graphic.DeviceHeight(), 6982);
    // A landscape sheet keeps its height.
    printer.Caps = {};
    printer.Caps.IsPrinter = true;
    printer.Caps.Width = 6600;
    printer.Caps.Height = 4800;
    graphic.SetCanvas(printer, {0, 0, 100, 100});
    EXPECT_EQ(graphic.DeviceWidth(), 6600);
    EXPECT_EQ(graphic.DeviceHeight(), 4800);
}

TEST_F(ZXGraphicTest, MappingsBetweenDataPageAndPixels) {
    SetAxes();
    EXPECT_FLOAT_EQ(Graphic.WorldToPageX(4.0f), 0.5f);
    EXPECT_FLOAT_EQ(Graphic.WorldToPageY(0.5f), 0.6f);
    EXPECT_FLOAT_EQ(Graphic.PageToWorldX(0.5f), 4.0f);
    EXPECT_FLOAT_EQ(Graphic.PageToWorldY(0.6f), 0.5f);
    EXPECT_EQ(Graphic.PageToPixelX(0.5f), 500);
    EXPECT_EQ(Graphic.PageToPixelY(0.6f), 200); // 500 − 300: y grows downward on the device
    EXPECT_FLOAT_EQ(Graphic.PixelToPageX(250), 0.25f);
    EXPECT_FLOAT_EQ(Graphic.PixelToPageY(200), 0.6f);
    EXPECT_EQ(Graphic.WorldToPixelX(4.0f), 500);
    EXPECT_EQ(Graphic.WorldToPixelY(0.5f), 200);
    EXPECT_FLOAT_EQ(Graphic.PixelToWorldX(500), 4.0f);
    EXPECT_FLOAT_EQ(Graphic.PixelToWorldY(200), 0.5f);
}

// 1024 pixels across: 2.5 and 3.5 pixels are exact, and go to the even neighbour.
TEST_F(ZXGraphicTest, PixelsRoundHalvesToEven) {
    Graphic.SetCanvas(Canvas, {0, 0, 1024, 1024});
    EXPECT_EQ(Graphic.PageToPixelX(2.5f / 1024.0f), 2);
    EXPECT_EQ(Graphic.PageToPixelX(3.5f / 1024.0f), 4);
    EXPECT_EQ(Graphic.PageToPixelY(2.5f / 1024.0f), 1022);
}

TEST_F(ZXGraphicTest, PixelsBeyondThe32BitRangeAreClamped) {
    SetAxes();
    Graphic.XAxis.Scale = 1e30f;
    Graphic.YAxis.Scale = 1e30f;
    EXPECT_EQ(Graphic.WorldToPixelX(5.0f), 2147483647);
    EXPECT_EQ(Graphic.WorldToPixelX(-5.0f), -2147483647);
    // Far up the page is far up the device: the lowest row.
    EXPECT_EQ(Graphic.WorldToPixelY(5.0f), -2147483647);
    EXPECT_EQ(Graphic.WorldToPixelY(-5.0f), 2147483647);
    // Page points far below the page, or none at all, count from the device's bottom
    // without overflowing.
    EXPECT_EQ(Graphic.PageToPixelY(-1e30f), 2147483647);
    EXPECT_EQ(Graphic.PageToPixelY(std::numeric_limits<float>::quiet_NaN()), 2147483647);
}

TEST_F(ZXGraphicTest, LogarithmicMappingsUseTheExponent) {
    SetAxes();
    Graphic.XLog = true;
    Graphic.XAxis.DataMin = 1.0f;
    Graphic.XAxis.DataMax = 1000.0f;
    Graphic.XAxis.Scale = 0.8f / 3.0f;
    ASSERT_TRUE(Graphic.IsXLogAxis());
    EXPECT_NEAR(Graphic.WorldToPageX(100.0f), 0.1f + 2.0f * 0.8f / 3.0f, 1e-6f);
    EXPECT_NEAR(Graphic.PageToWorldX(0.1f + 0.8f / 3.0f), 10.0f, 1e-4f);
    // Nothing ≤ 0 has an exponent: it lies at −100 decades.
    EXPECT_NEAR(Graphic.WorldToPageX(0.0f), 0.1f - 100.0f * 0.8f / 3.0f, 1e-4f);
    // A range below a decade makes the axis linear whatever the flag.
    Graphic.XAxis.DataMax = 9.0f;
    EXPECT_FALSE(Graphic.IsXLogAxis());
    EXPECT_FLOAT_EQ(Graphic.WorldToPageX(4.0f), 0.1f + 4.0f * 0.8f / 3.0f);
}

// Ten digits are 20 pixels each at size 20: 0.2 of the page. At the label size they span a
// seventh of the plot width 0.8: Round(20/7 × 4) = 11; exponents Round(40/17 × 4) = 9,
// titles Round(40/13 × 4) = 12.
TEST_F(ZXGraphicTest, FontSizesFollowThePlotWidth) {
    Graphic.SetPlotArea(true, 0.1f, 0.2f, 0.8f, 0.75f);
    EXPECT_EQ(Graphic.LabelFontSize, 11);
    EXPECT_EQ(Graphic.ExponentFontSize, 9);
    EXPECT_EQ(Graphic.TitleFontSize, 12);
    EXPECT_EQ(Graphic.GetPlotArea().Height, 0.75f);
    EXPECT_EQ(Canvas.Font.Size, 8); // measured at 20 and put back
    // Without resizing the sizes stay.
    Graphic.SetPlotArea(false, 0.1f, 0.2f, 0.4f, 0.75f);
    EXPECT_EQ(Graphic.LabelFontSize, 11);
}

TEST_F(ZXGraphicTest, TheMinimumFontSizeIsAFloorForEveryPlotObject) {
    Graphic.SetMinFontSize(10);
    EXPECT_TRUE(Graphic.MinFontSizeSet);
    Graphic.SetPlotArea(true, 0.1f, 0.2f, 0.8f, 0.75f);
    EXPECT_EQ(Graphic.LabelFontSize, 11);
    EXPECT_EQ(Graphic.ExponentFontSize, 10);
    EXPECT_EQ(Graphic.TitleFontSize, 12);
    // Another object without a minimum of its own keeps the floor.
    TRecordingCanvas other;
    TZXGraphic second(other, {0, 0, 1000, 500});
    second.SetPlotArea(true, 0.1f, 0.2f, 0.4f, 0.75f); // would be 6, 5 and 6
    EXPECT_EQ(second.LabelFontSize, 10);
    EXPECT_EQ(second.ExponentFontSize, 10);
    EXPECT_EQ(second.TitleFontSize, 10);
}

TEST_F(ZXGraphicTest, TextMeasuresInPageUnits) {
    Canvas.Font.Size = 7;
    EXPECT_FLOAT_EQ(Graphic.TextWidth(10, "abc"), 0.03f);      // 30 of 1000 pixels
    EXPECT_FLOAT_EQ(Graphic.TextExtent(10, "abc", 0), 0.04f);  // 20 of 500 pixels high
    EXPECT_FLOAT_EQ(Graphic.TextExtent(10, "abc", 90), 0.06f); // turned: its width, 30 of 500
    EXPECT_FLOAT_EQ(Graphic.DigitWidth(10), 0.01f);
    EXPECT_FLOAT_EQ(Graphic.TextHeight(10), 0.04f);
    EXPECT_EQ(Canvas.Font.Size, 7);
}

TEST_F(ZXGraphicTest, ALineLeavingAndReenteringIsCutAtBothCrossings) {
    Graphic.SetClipRect(0.1f, 0.2f, 0.9f, 0.95f);
    EXPECT_EQ(Graphic.ClipRect(), (TPixelRect{100, 900, 25, 400}));
    Graphic.MoveTo(0.5f, 0.5f);
    Graphic.LineTo(0.5f, 1.2f); // row −100, above the rectangle
    Graphic.LineTo(0.6f, 0.5f);
    // From the unclipped (500, −100) to (600, 250) the upper edge is met at
    // x = 100 / 350 × 125 + 500 = 535.7.
    EXPECT_EQ(Canvas.Calls,
              (std::vector<std::string>{"MoveTo 500 250", "LineTo 500 25", "MoveTo 535 25", "LineTo 600 250"}));
    EXPECT_EQ(Graphic.CurrentPoint(), (TPixelPoint{600, 250}));
}

TEST_F(ZXGraphicTest, SkipOutsideLeavesOutLinesWithBothEndsOutside) {
    Graphic.SetClipRect(0.1f, 0.2f, 0.9f, 0.95f);
    Graphic.MoveTo(0.05f, 0.5f);
    Graphic.LineTo(0.95f, 0.5f);
    EXPECT_EQ(Canvas.Calls, (std::vector<std::string>{"MoveTo 100 250", "LineTo 900 250"}));
    Canvas.Clear();
    Graphic.SkipOutside = true;
    Graphic.MoveTo(0.05f, 0.5f);
    Graphic.LineTo(0.95f, 0.5f);
    EXPECT_TRUE(Canvas.Calls.empty());
    Graphic.LineTo(0.5f, 0.5f); // one end inside
    EXPECT_EQ(Canvas.Calls, (std::vector<std::string>{"MoveTo 900 250", "LineTo 500 250"}));
}

TEST_F(ZXGraphicTest, FarPointsAreKeptWithinTwentyPages) {
    Graphic.MoveTo(0.5f, 0.5f);
    Graphic.LineTo(1e30f, std::nanf(""));
    EXPECT_EQ(Graphic.CurrentPoint(), (TPixelPoint{20000, 500 + 10000}));
    Graphic.MoveTo(-1e30f, 1e30f);
    EXPECT_EQ(Graphic.CurrentPoint(), (TPixelPoint{-20000, 500 - 10000}));
}

TEST_F(ZXGraphicTest, DrawLineToKeepsTheCallersPenMode) {
    Canvas.Pen = {RGBColor(255, 0, 0), 1, TPenStyle::Dash, TPenMode::Xor};
    const TZXPen callers = Canvas.Pen;
    Graphic.MoveTo(0.2f, 0.2f);
    Graphic.DrawLineTo(3, RGBColor(0, 0, 255), 0.2f, 0.8f);
    ASSERT_EQ(Canvas.Lines.size(), 1u);
    EXPECT_EQ(Canvas.Lines[0].Pen, (TZXPen{RGBColor(0, 0, 255), 3, TPenStyle::Solid, TPenMode::Xor}));
    EXPECT_EQ(Canvas.Pen, callers);
}

TEST_F(ZXGraphicTest, TheFrameReachesOnePixelBeyondThePlotWidth) {
    Graphic.SetPlotArea(false, 0.1f, 0.2f, 0.8f, 0.75f);
    Canvas.Pen.Mode = TPenMode::Xor;
    Graphic.DrawFrame();
    EXPECT_EQ(Canvas.Calls,
              (std::vector<std::string>{"MoveTo 100 400", "LineTo 901 400", "MoveTo 901 400", "LineTo 901 25",
                                        "MoveTo 901 25", "LineTo 100 25", "MoveTo 100 25", "LineTo 100 400"}));
    for (const auto& line : Canvas.Lines) EXPECT_EQ(line.Pen, (TZXPen{clBlack, 2, TPenStyle::Solid, TPenMode::Xor}));
    EXPECT_EQ(Canvas.Pen, (TZXPen{clBlack, 1, TPenStyle::Solid, TPenMode::Xor}));
}

TEST_F(ZXGraphicTest, LevelTextStandsOnItsCellsLowerLeftCorner) {
    Canvas.Font.Bold = true;
    const TZXFont before = Canvas.Font;
    Graphic.DrawText("Time/s", 0, 0.5f, 0.5f, 12);
    ASSERT_EQ(Canvas.Texts.size(), 1u);
    const auto& text = Canvas.Texts[0];
    EXPECT_EQ(text.X, 500);
    EXPECT_EQ(text.Y, 250);
    EXPECT_EQ(text.Text, "Time/s");
    EXPECT_EQ(text.Align, TTextAlign::BottomLeft);
    EXPECT_EQ(text.Font.Size, 12);
    EXPECT_EQ(text.Font.Orientation, 0);
    EXPECT_TRUE(text.Font.Bold);
    EXPECT_EQ(Canvas.Font, before);
}

TEST_F(ZXGraphicTest, TurnedTextOnTheScreenTurnsTheCanvasFont) {
    Graphic.DrawText("In", 90, 0.05f, 0.6f, 14);
    ASSERT_EQ(Canvas.Texts.size(), 1u);
    EXPECT_EQ(Canvas.Texts[0].Align, TTextAlign::TopLeft);
    EXPECT_EQ(Canvas.Texts[0].Font.Orientation, 900);
    EXPECT_EQ(Canvas.Texts[0].Font.Size, 14);
    EXPECT_EQ(Canvas.Texts[0].Font.CellHeight, 0);
    EXPECT_EQ(Canvas.Font.Orientation, 0);
}

// On a 600 dpi printer beside a 96 dpi screen: a cell Round(12 × 1.25 × 600 / 96) = 94 high,
// in a plain face of the canvas font's name.
TEST_F(ZXGraphicTest, TurnedTextOnThePrinterGetsAFontOfItsOwn) {
    TRecordingCanvas printer;
    printer.Caps.IsPrinter = true;
    printer.Caps.Width = 6600;
    printer.Caps.Height = 4800;
    printer.Caps.PixelsPerInchY = 600;
    printer.Caps.ScreenPixelsPerInchY = 96;
    Graphic.SetCanvas(printer, {});
    printer.Font.Name = "Liberation Sans";
    printer.Font.Bold = true;
    printer.Font.Color = RGBColor(128, 0, 0);
    const TZXFont before = printer.Font;
    Graphic.DrawText("Out", 90, 0.95f, 0.6f, 12);
    ASSERT_EQ(printer.Texts.size(), 1u);
    const TZXFont& font = printer.Texts[0].Font;
    EXPECT_EQ(font.CellHeight, 94);
    EXPECT_EQ(font.Orientation, 900);
    EXPECT_FALSE(font.Bold);
    EXPECT_EQ(font.Name, "Liberation Sans");
    EXPECT_EQ(font.Color, RGBColor(128, 0, 0));
    EXPECT_EQ(printer.Font, before);
    // Level printer text is written in the canvas font at the size.
    Graphic.DrawText("Out", 0, 0.95f, 0.6f, 12);
    EXPECT_EQ(printer.Texts[1].Font.CellHeight, 0);
    EXPECT_EQ(printer.Texts[1].Font.Size, 12);
}

class ZXGraphicCurveTest : public ZXGraphicTest {
protected:
    void SetUp() override {
        ZXGraphicTest::SetUp();
        SetAxes();
        Fill(Times, {0, 1, 2, 3, 4});
        Fill(Values, {0, 1, 0, 1, 0});
    }
    TSingleList Times;
    TSingleList Values;
};

// Points at x 100, 200, … 500 and y rows 300 (value 0) and 100 (value 1).
TEST_F(ZXGraphicCurveTest, TheWholeListIsDrawnAndClippedToThePlot) {
    Graphic.DrawCurve(Times, Values);
    EXPECT_EQ(Canvas.Calls,
              (std::vector<std::string>{"MoveTo 100 300", "LineTo 200 100", "MoveTo 200 100", "LineTo 300 300",
                                        "MoveTo 300 300", "LineTo 400 100", "MoveTo 400 100", "LineTo 500 300"}));
    EXPECT_EQ(Graphic.ClipRect(), (TPixelRect{0, 1000, 0, 500}));
    EXPECT_EQ(Graphic.CurrentPoint(), (TPixelPoint{500, 300}));
}

TEST_F(ZXGraphicCurveTest, AnIndexRangeDrawsOnlyItsPoints) {
    Graphic.DrawCurve(Times, Values, 1, 2);
    EXPECT_EQ(Canvas.Calls, (std::vector<std::string>{"MoveTo 200 100", "LineTo 300 300"}));
    Canvas.Clear();
    // First beyond last: only a move to the first point.
    Graphic.DrawCurve(Times, Values, 3, 1);
    EXPECT_TRUE(Canvas.Calls.empty());
    EXPECT_EQ(Graphic.CurrentPoint(), (TPixelPoint{400, 100}));
}

TEST_F(ZXGraphicCurveTest, TooFewSamplesDrawNothing) {
    TSingleList one;
    Fill(one, {1});
    Graphic.DrawCurve(one, Values);
    Graphic.DrawCurve(Times, one);
    EXPECT_TRUE(Canvas.Calls.empty());
}

TEST_F(ZXGraphicCurveTest, AShortYListRaisesTheListErrorBeforeDrawing) {
    TSingleList shortValues;
    Fill(shortValues, {0, 1, 0});
    try {
        Graphic.DrawCurve(Times, shortValues);
        FAIL() << "a Y list of 3 served indices up to 4";
    } catch (const EListError& e) {
        EXPECT_EQ(std::string(e.what()), "Der Index der Liste überschreitet das Maximum (3)");
    }
    EXPECT_TRUE(Canvas.Calls.empty());
    EXPECT_EQ(Graphic.ClipRect(), (TPixelRect{0, 1000, 0, 500}));
    EXPECT_THROW(Graphic.DrawCurve(Times, Values, 2, 5), EListError);
    EXPECT_THROW(Graphic.DrawCurve(Times, Values, -1, 2), EListError);
}

TEST_F(ZXGraphicCurveTest, WithoutClipCurvesTheClipRectangleInForceStays) {
    Graphic.ClipCurves = false;
    Graphic.SetClipRect(0.0f, 0.0f, 0.35f, 1.0f);
    Graphic.DrawCurve(Times, Values);
    // Cut at x 350: halfway from (300, 300) to (400, 100).
    EXPECT_EQ(Canvas.Calls.back(), "LineTo 350 200");
    EXPECT_EQ(Graphic.ClipRect(), (TPixelRect{0, 350, 0, 500}));
}

// A value 0 on a logarithmic axis lies at −100 decades, far below: the segments to it are
// cut at the lower border of the plot.
TEST_F(ZXGraphicCurveTest, ZeroOnALogarithmicAxisIsCutAtTheLowerBorder) {
    TSingleList logValues;
    Fill(logValues, {10, 100, 0, 100, 10});
    Graphic.YLog = true;
    Graphic.YAxis.DataMin = 1.0f;
    Graphic.YAxis.DataMax = 100.0f;
    Graphic.YAxis.Start = 0.0f;
    Graphic.YAxis.Scale = 0.4f; // 1 … 100 over 0.8
    Graphic.DrawCurve(Times, logValues);
    // The plot spans rows 0 … 400: 10 lies at row 200, 100 on the upper edge, and 0 at the
    // clamped row 500 + 20 × 500 = 10500. From (200, 0) the lower edge is met at
    // x = 100 / 10500 × 400 + 200 = 203.8, on the way back at 300 + 100 / 10500 × 10100 = 396.2.
    const std::vector<std::string> expected = {"MoveTo 100 200", "LineTo 200 0", "MoveTo 200 0", "LineTo 203 400",
                                               "MoveTo 396 400", "LineTo 400 0", "MoveTo 400 0", "LineTo 500 200"};
    EXPECT_EQ(Canvas.Calls, expected);
}

TEST_F(ZXGraphicCurveTest, CopyModeMergesAColumnXorModeDrawsEverySegment) {
    TSingleList times, values;
    for (int i = 0; i < 1000; ++i) {
        times.Add(2.0f + static_cast<float>(i) * 1e-6f); // all within pixel column 300
        values.Add(i % 2 == 0 ? 0.0f : 1.0f);
    }
    Graphic.DrawCurve(times, values);
    EXPECT_LE(Canvas.Lines.size(), 3u);
    Canvas.Clear();
    Canvas.Pen.Mode = TPenMode::Xor;
    Graphic.DrawCurve(times, values);
    EXPECT_EQ(Canvas.Lines.size(), 999u);
}

// Style 1 on a level curve of 0.7-pixel steps: 10-pixel dashes and gaps all along it.
TEST_F(ZXGraphicCurveTest, DashesRunOnAlongTheCurve) {
    TSingleList times, values;
    for (int i = 0; i <= 100; ++i) {
        times.Add(1.0f + static_cast<float>(i) * 0.007f); // 0.7 pixels apart
        values.Add(0.5f);
    }
    Graphic.LineStyle = 1;
    Graphic.DrawCurve(times, values);
    std::vector<std::pair<int, int>> dashes;
    for (const auto& line : Canvas.Lines) {
        if (!dashes.empty() && dashes.back().second == line.X1)
            dashes.back().second = line.X2;
        else
            dashes.push_back({line.X1, line.X2});
        EXPECT_EQ(line.Y1, 200);
    }
    EXPECT_EQ(dashes, (std::vector<std::pair<int, int>>{{200, 210}, {220, 230}, {240, 250}, {260, 270}}));
    // Style 9: dense dashes, 10 on and 5 off.
    Canvas.Clear();
    dashes.clear();
    Graphic.LineStyle = 9;
    Graphic.DrawCurve(times, values);
    for (const auto& line : Canvas.Lines) {
        if (!dashes.empty() && dashes.back().second == line.X1)
            dashes.back().second = line.X2;
        else
            dashes.push_back({line.X1, line.X2});
    }
    EXPECT_EQ(dashes, (std::vector<std::pair<int, int>>{{200, 210}, {215, 225}, {230, 240}, {245, 255}, {260, 270}}));
}

TEST_F(ZXGraphicCurveTest, SampleListsScaleTheAxes) {
    Graphic.SetPlotArea(true, 0.1f, 0.2f, 0.8f, 0.75f);
    TSingleList flat;
    Fill(flat, {5, 5, 5});
    Graphic.SetXRange(Times);
    Graphic.SetYRange(flat);
    EXPECT_FLOAT_EQ(Graphic.YAxis.DataMin, 4.75f);
    EXPECT_FLOAT_EQ(Graphic.YAxis.DataMax, 5.25f);
    // 0 … 4 with label size 11 (11-pixel digits): N = Round(0.8 / (0.011 × 5)) = 15 → 10,
    // r 0.4 → step 0.5.
    EXPECT_FLOAT_EQ(Graphic.XAxis.Step, 0.5f);
    EXPECT_FLOAT_EQ(Graphic.XAxis.Stop, 4.0f);
    // Two values scale Y as if the plot were 0.3 high, which stays 0.75.
    Graphic.SetYRangeValues(1.1f, -0.5f, 0.3f);
    EXPECT_FLOAT_EQ(Graphic.PlotHeight, 0.75f);
    EXPECT_FLOAT_EQ(Graphic.YAxis.DataMin, -0.5f);
    EXPECT_FLOAT_EQ(Graphic.YAxis.DataMax, 1.1f);
    // Cells 22 pixels of 500: N = Round(0.3 / (3 × 0.044)) = 2, r 0.8 → step 1, −1 … 2.
    EXPECT_FLOAT_EQ(Graphic.YAxis.Step, 1.0f);
    EXPECT_FLOAT_EQ(Graphic.YAxis.Start, -1.0f);
    EXPECT_FLOAT_EQ(Graphic.YAxis.Stop, 2.0f);
    EXPECT_FLOAT_EQ(Graphic.YAxis.Scale, 0.3f / 3.0f);
}

} // namespace
} // namespace zx
