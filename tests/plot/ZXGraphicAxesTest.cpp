#include "plot/ZXGraphic.h"

#include "tests/plot/RecordingCanvas.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zx {
namespace {

using test::TRecordedText;
using test::TRecordingCanvas;

// A 1000 × 500 view with the plot at 0.1, 0.2, 0.8 × 0.75 and fixed font sizes 10 (labels),
// 8 (exponents) and 12 (titles). The recording canvas makes a digit as wide as the size in
// pixels and the cell twice as high, so at the label size a digit is 0.01 across and the
// cell 0.04 high; the long X tick is 0.004 × 6 × 0.75 = 0.018, the long Y tick
// 0.004 × 4 × 0.8 = 0.0128.
class ZXGraphicAxesTest : public ::testing::Test {
protected:
    void SetUp() override {
        TZXGraphic::FontSizeFloor = 0;
        Graphic.SetPlotArea(false, 0.1f, 0.2f, 0.8f, 0.75f);
        Graphic.LabelFontSize = 10;
        Graphic.ExponentFontSize = 8;
        Graphic.TitleFontSize = 12;
    }

    static void SetLinear(TAxisScale& axis, float first, float last, float step, float length) {
        axis = {};
        axis.Start = axis.FirstTick = axis.DataMin = first;
        axis.Stop = axis.LastTick = axis.DataMax = last;
        axis.Step = step;
        axis.Scale = length / (last - first);
        axis.Subdivision = 1 * 256;
    }

    std::vector<std::string> TextsOf(int size) const {
        std::vector<std::string> texts;
        for (const auto& t : Canvas.Texts)
            if (t.Font.Size == size) texts.push_back(t.Text);
        return texts;
    }

    const TRecordedText& Text(const std::string& text) const {
        for (const auto& t : Canvas.Texts)
            if (t.Text == text) return t;
        ADD_FAILURE() << "no text " << text;
        return Canvas.Texts.front();
    }

    TRecordingCanvas Canvas;
    TZXGraphic Graphic{Canvas, TDeviceRect{0, 0, 1000, 500}};
};

// 0 … 20000 has the exponent 3: labels 0 … 20 and " * 10" with its raised 3.
TEST_F(ZXGraphicAxesTest, LinearXAxisWithAPowerOfTenNote) {
    SetLinear(Graphic.XAxis, 0, 20000, 2000, 0.8f);
    Graphic.XTitleColor = RGBColor(0, 0, 128);
    Graphic.DrawXAxis("Time/s", 3);
    EXPECT_EQ(TextsOf(10),
              (std::vector<std::string>{"0", "2", "4", "6", "8", "10", "12", "14", "16", "18", "20", " * 10"}));
    // Label row 0.2 − 0.04 − 1.2 × 0.018 = 0.1384 (row 431), centred: 0.1 − 0.005 + 1 pixel.
    EXPECT_EQ(Text("0").X, 96);
    EXPECT_EQ(Text("0").Y, 431);
    EXPECT_EQ(Text("10").X, 0.5 * 1000 - 10 + 1);
    EXPECT_EQ(Text("10").Font.Color, clBlack);
    // Title row 0.1384 − 0.048 (row 455), (6 + 5) title digits left of the right end.
    const TRecordedText& title = Text("Time/s");
    EXPECT_EQ(title.X, 768);
    EXPECT_EQ(title.Y, 455);
    EXPECT_EQ(title.Font.Size, 12);
    EXPECT_EQ(title.Font.Color, RGBColor(0, 0, 128));
    EXPECT_EQ(Text(" * 10").X, 855);
    EXPECT_EQ(Text(" * 10").Y, 455);
    // The exponent one label height above the label row less: 0.0984 (row 451).
    EXPECT_EQ(Text("3").X, 900);
    EXPECT_EQ(Text("3").Y, 451);
    EXPECT_EQ(Text("3").Font.Size, 8);
    // The caller's settings are back.
    EXPECT_EQ(Canvas.Font.Color, clBlack);
    EXPECT_EQ(Canvas.Pen, TZXPen{});
}

TEST_F(ZXGraphicAxesTest, NoNoteWithinTheExponentBand) {
    for (auto [first, last] : {std::pair{0.0f, 5000.0f}, std::pair{0.002f, 0.004f}}) {
        Canvas.Clear();
        SetLinear(Graphic.XAxis, first, last, (last - first) / 5.0f, 0.8f);
        Graphic.DrawXAxis("t", 3);
        EXPECT_TRUE(TextsOf(8).empty()) << first << " … " << last;
        EXPECT_EQ(TextsOf(10).size(), 6u) << first << " … " << last;
    }
    EXPECT_EQ(TextsOf(10).front(), "0.0020");
}

// −1 … 1: the digits of "-0.8" stand centred on the tick at 0.18, the sign left of them.
TEST_F(ZXGraphicAxesTest, NegativeXLabelsCentreTheirDigits) {
    SetLinear(Graphic.XAxis, -1, 1, 0.2f, 0.8f);
    Graphic.DrawXAxis("", 3);
    EXPECT_EQ(TextsOf(10), (std::vector<std::string>{"-1.0", "-0.8", "-0.6", "-0.4", "-0.2", "0.0", "0.2", "0.4", "0.6",
                                                     "0.8", "1.0"}));
    // "-" + "-0.8" is 50 pixels wide: x = 0.18 − 0.025, written one pixel right.
    EXPECT_EQ(Text("-0.8").X, 156);
    // "0.8" is 30 wide: x = 0.82 − 0.015.
    EXPECT_EQ(Text("0.8").X, 806);
}

// Majors 15 pixels apart need 18 for a one-digit label and its 8-pixel gap: every second
// label is left out.
TEST_F(ZXGraphicAxesTest, OverlappingXLabelsAreLeftOut) {
    SetLinear(Graphic.XAxis, 0, 10, 1, 0.15f);
    Graphic.DrawXAxis("", 3);
    EXPECT_EQ(TextsOf(10), (std::vector<std::string>{"0", "2", "4", "6", "8", "10"}));
    // Every tick is drawn regardless: 11 majors and the axis line.
    EXPECT_EQ(Canvas.Lines.size(), 12u);
}

TEST_F(ZXGraphicAxesTest, AFirstXLabelLeftOfThePageIsLeftOut) {
    Graphic.PlotLeft = 0.0f;
    SetLinear(Graphic.XAxis, 0, 10, 1, 0.8f);
    Graphic.DrawXAxis("", 3);
    EXPECT_EQ(TextsOf(10).front(), "1");
}

TEST_F(ZXGraphicAxesTest, TicksPointAwayFromThePlot) {
    SetLinear(Graphic.XAxis, 0, 2, 1, 0.8f);
    Graphic.XAxis.Subdivision = 2 * 256 + 1; // one medium tick per step
    Graphic.DrawXAxis("", 3);
    // Majors 0.018 long (9 rows), the medium 0.012 (6 rows), down from row 400; then the
    // axis line from right to left.
    const std::vector<std::string> bottom = {"MoveTo 100 400", "LineTo 100 409", "MoveTo 300 400", "LineTo 300 406",
                                             "MoveTo 500 400", "LineTo 500 409", "MoveTo 700 400", "LineTo 700 406",
                                             "MoveTo 900 400", "LineTo 900 409", "MoveTo 900 400", "LineTo 100 400"};
    EXPECT_EQ(std::vector<std::string>(Canvas.Calls.begin(), Canvas.Calls.begin() + 12), bottom);
    for (const auto& line : Canvas.Lines) EXPECT_EQ(line.Pen.Width, 1);

    // At the top edge (row 25) the ticks point up and the labels stand above them:
    // 0.95 + 1.2 × 0.018 = 0.9716, row 14.
    Canvas.Clear();
    Graphic.DrawXAxis("", 2);
    EXPECT_EQ(Canvas.Calls[0], "MoveTo 100 16");
    EXPECT_EQ(Canvas.Calls[1], "LineTo 100 25");
    EXPECT_EQ(Text("0").Y, 14);
    EXPECT_EQ(Graphic.GetPlotArea().Bottom, 0.2f);
    EXPECT_EQ(Graphic.GetPlotArea().Left, 0.1f);
}

// 1 … 1000 in label mode 1: "10" and the exponents 0 … 3 at the decades, nothing between.
TEST_F(ZXGraphicAxesTest, LogarithmicXAxisLabelsTheDecades) {
    Graphic.XLog = true;
    Graphic.XAxis = {};
    Graphic.XAxis.DataMin = 1;
    Graphic.XAxis.DataMax = 1000;
    Graphic.XAxis.Start = Graphic.XAxis.FirstTick = 0;
    Graphic.XAxis.Stop = Graphic.XAxis.LastTick = Graphic.XAxis.Step = 3;
    Graphic.XAxis.Scale = 0.8f / 3.0f;
    Graphic.XAxis.Subdivision = 1 * 256 + 1;
    Graphic.DrawXAxis("Freq", 3);
    EXPECT_EQ(TextsOf(10), (std::vector<std::string>{"10", "10", "10", "10"}));
    EXPECT_EQ(TextsOf(8), (std::vector<std::string>{"0", "1", "2", "3"}));
    // Decade row 0.1384 (row 431), exponents 0.45 label heights higher (row 422); the "10"
    // starts one digit left of the tick, its exponent two digits and a pixel right of that.
    const std::vector<std::pair<int, int>> tens = {{90, 431}, {357, 431}, {623, 431}, {890, 431}};
    const std::vector<std::pair<int, int>> exponents = {{111, 422}, {378, 422}, {644, 422}, {911, 422}};
    std::size_t ten = 0, exponent = 0;
    for (const auto& t : Canvas.Texts) {
        if (t.Text == "10") {
            EXPECT_EQ(std::pair(t.X, t.Y), tens[ten++]);
        } else if (t.Font.Size == 8) {
            EXPECT_EQ(std::pair(t.X, t.Y), exponents[exponent++]);
        }
    }
    // Title two label heights below the decades: 0.0584 (row 471), 4 title digits left of the end.
    EXPECT_EQ(Text("Freq").X, 852);
    EXPECT_EQ(Text("Freq").Y, 471);
}

// −0.5 … 1.5 over 0.75: majors at 0.2, 0.3875, 0.575, 0.7625, 0.95; labels 4 wide with
// 1 decimal, centred on their ticks (0.02 below).
TEST_F(ZXGraphicAxesTest, LinearYLabelsAtTheLeftAreRightAligned) {
    SetLinear(Graphic.YAxis, -0.5f, 1.5f, 0.5f, 0.75f);
    Graphic.YTitleColor = RGBColor(255, 0, 0);
    EXPECT_EQ(Graphic.DrawYAxis("In", 1, 0), 1);
    EXPECT_EQ(TextsOf(10), (std::vector<std::string>{"-0.5", "0.0", "0.5", "1.0", "1.5"}));
    // x = 0.1 − width − 1.2 × 0.0128: 0.04464 for four characters, 0.05464 for three.
    EXPECT_EQ(Text("-0.5").X, 45);
    EXPECT_EQ(Text("0.0").X, 55);
    EXPECT_EQ(Text("-0.5").Y, 500 - 90); // 0.2 − 0.02
    EXPECT_EQ(Text("1.5").Y, 500 - 465); // 0.95 − 0.02
    // Level title 0.1 − 0.01 × 4.5 − 0.024, in the top interval: (0.95 + 0.7625) / 2 − 0.024.
    const TRecordedText& title = Text("In");
    EXPECT_EQ(title.X, 31);
    EXPECT_EQ(title.Y, 84);
    EXPECT_EQ(title.Font.Orientation, 0);
    EXPECT_EQ(title.Font.Color, RGBColor(255, 0, 0));
    EXPECT_EQ(Text("0.0").Font.Color, clBlack);
}

TEST_F(ZXGraphicAxesTest, LinearYLabelsAtTheRightArePadded) {
    SetLinear(Graphic.YAxis, -0.5f, 1.5f, 0.5f, 0.75f);
    Graphic.DrawYAxis("Out", 0, 0);
    EXPECT_EQ(TextsOf(10), (std::vector<std::string>{"-0.5", " 0.0", " 0.5", " 1.0", " 1.5"}));
    for (const auto& t : Canvas.Texts)
        if (t.Font.Size == 10) {
            EXPECT_EQ(t.X, 918); // 0.9 + 1.4 × 0.0128
        }
    // Ticks to the right of the right edge.
    EXPECT_EQ(Canvas.Calls[0], "MoveTo 900 400");
    EXPECT_EQ(Canvas.Calls[1], "LineTo 913 400"); // 0.0128 long
}

// "Ausgangssignal" is 0.168 wide: level at the left it would start left of the page and
// reach past the axis, so mode 0 turns it; mode 1 keeps it level, mode 2 turns even "In".
TEST_F(ZXGraphicAxesTest, TheYTitleTurnsUprightWhenItDoesNotFitLevel) {
    SetLinear(Graphic.YAxis, -0.5f, 1.5f, 0.5f, 0.75f);
    struct Case {
        const char* title;
        std::uint8_t mode;
        int result, orientation, x, y;
    };
    const Case cases[] = {
        // Turned: x 0.1 − 0.01 × 7.5, ending at the plot top: 0.95 − 0.168 × 2 (row 193).
        {"Ausgangssignal", 0, 2, 900, 25, 193},
        // Level, moved to pixel 2 from left of the page.
        {"Ausgangssignal", 1, 1, 0, 2, 84},
        {"In", 2, 2, 900, 25, 49},
        {"In", 0, 1, 0, 31, 84},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " mode " + std::to_string(c.mode));
        Canvas.Clear();
        EXPECT_EQ(Graphic.DrawYAxis(c.title, 1, c.mode), c.result);
        const TRecordedText& title = Text(c.title);
        EXPECT_EQ(title.Font.Orientation, c.orientation);
        EXPECT_EQ(title.Align, c.orientation ? TTextAlign::TopLeft : TTextAlign::BottomLeft);
        EXPECT_EQ(title.X, c.x);
        EXPECT_EQ(title.Y, c.y);
    }
}

TEST_F(ZXGraphicAxesTest, ModeThreeDrawsNothingButAnswersTheTitleLayout) {
    SetLinear(Graphic.YAxis, 0, 20000, 5000, 0.75f);
    EXPECT_EQ(Graphic.DrawYAxis("Ausgangssignal", 1, 3), 2);
    EXPECT_EQ(Graphic.DrawYAxis("In", 1, 3), 1);
    EXPECT_TRUE(Canvas.Calls.empty());
}

// 0 … 20000: labels 0 … 20, the level title in the top interval and the note "*10" with
// its exponent one interval lower.
TEST_F(ZXGraphicAxesTest, TheYNoteStandsBelowALevelTitle) {
    SetLinear(Graphic.YAxis, 0, 20000, 5000, 0.75f);
    Graphic.DrawYAxis("In", 1, 0);
    EXPECT_EQ(TextsOf(10), (std::vector<std::string>{"0", "5", "10", "15", "20", "*10"}));
    // Note row: (0.7625 + 0.575) / 2 − 0.024 = 0.64475 (row 178); x from the last label's
    // 0.1 − 0.02 − 0.01536 plus half a digit less "*103" at the title size (0.048).
    EXPECT_EQ(Text("*10").X, 22);
    EXPECT_EQ(Text("*10").Y, 178);
    EXPECT_EQ(Text("3").X, 52);  // after "*10"
    EXPECT_EQ(Text("3").Y, 168); // half a label cell higher
    EXPECT_EQ(Text("3").Font.Size, 8);
}

// 0.01 … 100: "10" with the exponents −2 … 2 in a column left of the axis.
TEST_F(ZXGraphicAxesTest, LogarithmicYAxisLabelsTheDecades) {
    Graphic.YLog = true;
    Graphic.YAxis = {};
    Graphic.YAxis.DataMin = 0.01f;
    Graphic.YAxis.DataMax = 100;
    Graphic.YAxis.Start = Graphic.YAxis.FirstTick = -2;
    Graphic.YAxis.Stop = Graphic.YAxis.LastTick = 2;
    Graphic.YAxis.Step = 4;
    Graphic.YAxis.Scale = 0.75f / 4.0f;
    Graphic.YAxis.Subdivision = 1 * 256 + 1;
    Canvas.Font.Color = RGBColor(128, 0, 0);
    Graphic.DrawYAxis("y", 1, 1);
    EXPECT_EQ(TextsOf(8), (std::vector<std::string>{"-2", "-1", "0", "1", "2"}));
    // Exponents below 1 need a sign: n = 2; decade column 0.1 − 0.01 × 3.5 − 0.01536.
    for (const auto& t : Canvas.Texts) {
        if (t.Text == "10") {
            EXPECT_EQ(t.X, 50);
            EXPECT_EQ(t.Font.Color, RGBColor(128, 0, 0));
        }
        if (t.Font.Size == 8) { EXPECT_EQ(t.X, 70); }
    }
    EXPECT_EQ(Text("2").Y, 500 - 475); // on the top decade tick
}

TEST_F(ZXGraphicAxesTest, OtherPositionsDrawNothing) {
    SetLinear(Graphic.XAxis, 0, 10, 1, 0.8f);
    SetLinear(Graphic.YAxis, 0, 10, 1, 0.75f);
    Graphic.DrawXAxis("x", 0);
    EXPECT_EQ(Graphic.DrawYAxis("y", 2, 0), 1);
    EXPECT_TRUE(Canvas.Calls.empty());
}

} // namespace
} // namespace zx
