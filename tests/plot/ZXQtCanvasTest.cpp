// The plot object on QImages through the Qt canvas: a curve drawn with its columns merged
// (or from the lists' summaries, column by column) must set exactly the pixels of the same
// curve drawn segment by segment and stroked by the engine, whole or zoomed, solid or dashed.
#include "platform/ZXQtCanvas.h"

#include "plot/ZXDashWalker.h"
#include "plot/ZXGraphic.h"
#include "signals/ZXList.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace zx {
namespace {

using platform::TWideLines;
using platform::TZXQtCanvas;

constexpr int Width = 600;
constexpr int Height = 400;

QImage WhiteImage(int width = Width, int height = Height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

int DifferingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++count;
    return count;
}

int InkedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ++count;
    return count;
}

// A deterministic noise source in −1 … 1.
class TNoise {
public:
    float Next() {
        FState = FState * 1664525u + 1013904223u;
        return static_cast<float>(FState >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    std::uint32_t FState = 12345u;
};

struct TCurveCase {
    const char* What;
    int PenWidth;
    std::function<void(TSingleList&, TSingleList&)> Fill;
    // Scales Y; by default from the values.
    std::function<void(TZXGraphic&, const TSingleList&)> ScaleY;
    // Scales X; by default from the times.
    std::function<void(TZXGraphic&, const TSingleList&)> ScaleX;
    std::uint8_t LineStyle = 0;
    // The least ink the plain drawing must show, so that a comparison of empty views fails.
    int MinInk = 2000;
};

// One view's paint up to the curve, then the curve by draw.
QImage Paint(const TCurveCase& c, const TSingleList& times, const TSingleList& values,
             const std::function<void(TZXGraphic&)>& draw, TWideLines wideLines) {
    QImage image = WhiteImage();
    QPainter painter(&image);
    TZXQtCanvas canvas(painter, wideLines);
    TZXGraphic graphic(canvas, {0, 0, Width, Height});
    graphic.SetPlotArea(true, 0.1f, 0.2f, 0.8f, 0.75f);
    if (c.ScaleX)
        c.ScaleX(graphic, times);
    else
        graphic.SetXRange(times);
    if (c.ScaleY)
        c.ScaleY(graphic, values);
    else
        graphic.SetYRange(values);
    canvas.Pen.Width = c.PenWidth;
    canvas.Pen.Color = RGBColor(128, 0, 0);
    graphic.LineStyle = c.LineStyle;
    draw(graphic);
    return image;
}

// The plain drawing: every segment a LineTo of its own, clipped to the plot as a curve is;
// a dashed curve walks its pattern over every segment and draws every piece of it.
void DrawSegmentBySegment(TZXGraphic& g, const TSingleList& times, const TSingleList& values) {
    g.SetClipRect(g.PlotLeft, g.PlotBottom, g.PlotLeft + g.PlotWidth, g.PlotBottom + g.PlotHeight);
    g.MoveTo(g.WorldToPageX(times.Value(0)), g.WorldToPageY(values.Value(0)));
    if (g.LineStyle == 0) {
        for (int i = 1; i < times.Count(); ++i)
            g.LineTo(g.WorldToPageX(times.Value(i)), g.WorldToPageY(values.Value(i)));
    } else {
        // The walk runs between points kept within 20 page sizes, as the curve's does.
        const auto clamp = [](float v, float limit) { return !(v >= -limit) ? -limit : std::min(v, limit); };
        const auto x = [&](int i) { return clamp(g.WorldToPageX(times.Value(i)), g.CoordLimitX()); };
        const auto y = [&](int i) { return clamp(g.WorldToPageY(values.Value(i)), g.CoordLimitY()); };
        TDashPattern pattern = DashPatternPixels(g.LineStyle);
        pattern.FirstDash *= g.UnitsPerPixelX();
        pattern.Gap *= g.UnitsPerPixelX();
        pattern.SecondDash *= g.UnitsPerPixelX();
        TDashWalker walker(pattern, x(0), y(0));
        for (int i = 1; i < times.Count(); ++i)
            walker.WalkTo(x(i), y(i), [&](bool penDown, double px, double py) {
                if (penDown)
                    g.LineTo(static_cast<float>(px), static_cast<float>(py));
                else
                    g.MoveTo(static_cast<float>(px), static_cast<float>(py));
            });
    }
    g.SetClipRect(0.0f, 0.0f, g.PageWidth(), g.PageHeight());
}

void NoisySine(TSingleList& times, TSingleList& values) {
    TNoise noise;
    for (int i = 0; i < 200000; ++i) {
        const float t = static_cast<float>(i) * 1e-4f;
        times.Add(t);
        values.Add(std::sin(t * 1.3f) + 0.3f * noise.Next() + (i % 9973 == 0 ? 3.0f : 0.0f));
    }
}

// Few samples per column: steps, ramps and single spikes, so that most segments cross
// columns and some columns hold short vertical runs.
void Steps(TSingleList& times, TSingleList& values) {
    TNoise noise;
    for (int i = 0; i < 1500; ++i) {
        times.Add(static_cast<float>(i) * 0.01f);
        const float level = (i / 100) % 2 == 0 ? 0.0f : 1.0f;
        values.Add(level + (i % 37 == 0 ? 2.0f * noise.Next() : 0.02f * noise.Next()));
    }
}

// The range cut narrower than the data, so that runs are clipped at both borders.
void NarrowRange(TZXGraphic& g, const TSingleList&) {
    g.SetYRangeValues(-0.6f, 0.6f, g.PlotHeight);
}

void LogarithmicWithZeros(TZXGraphic& g, const TSingleList& values) {
    g.YLog = true;
    g.SetYRange(values);
}

void PositiveNoise(TSingleList& times, TSingleList& values) {
    TNoise noise;
    for (int i = 0; i < 100000; ++i) {
        times.Add(static_cast<float>(i));
        values.Add(i % 5000 == 0 ? 0.0f : std::pow(10.0f, 2.0f * noise.Next()));
    }
}

// NaN and infinite samples in a noisy sine: NaN lies where minus infinity does.
void BrokenSine(TSingleList& times, TSingleList& values) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    TNoise noise;
    for (int i = 0; i < 200000; ++i) {
        const float t = static_cast<float>(i) * 1e-4f;
        times.Add(t);
        const float v = std::sin(t * 1.3f) + 0.3f * noise.Next();
        values.Add(i % 7919 == 0 ? nan : i % 10007 == 0 ? inf : i % 12011 == 0 ? -inf : (i / 64) % 613 == 0 ? nan : v);
    }
}

// A slow step response of ten million samples, as a long recording gives it.
void LongRecord(TSingleList& times, TSingleList& values) {
    TNoise noise;
    constexpr int Count = 10000000;
    times.Reserve(Count);
    values.Reserve(Count);
    for (int i = 0; i < Count; ++i) {
        const float t = static_cast<float>(static_cast<long double>(i) * 0.001L);
        times.Add(t);
        values.Add(1.0f - std::exp(-t / 2000.0f) + 0.01f * noise.Next());
    }
}

// Sparse samples, so that a dash pattern runs over many points and columns.
void ModelCurve(TSingleList& times, TSingleList& values) {
    for (int i = 0; i < 3000; ++i) {
        const float t = static_cast<float>(i) * 0.01f;
        times.Add(t);
        values.Add(i % 500 == 250 ? std::numeric_limits<float>::quiet_NaN() : 1.0f - std::exp(-t / 5.0f));
    }
}

// Views zoomed onto a part of the record: exact ranges inside the data.
std::function<void(TZXGraphic&, const TSingleList&)> ZoomX(float from, float to) {
    return [from, to](TZXGraphic& g, const TSingleList&) {
        g.XExactRange = true;
        g.SetXRangeValues(from, to);
    };
}
std::function<void(TZXGraphic&, const TSingleList&)> ZoomY(float from, float to) {
    return [from, to](TZXGraphic& g, const TSingleList&) {
        g.YExactRange = true;
        g.SetYRangeValues(from, to, g.PlotHeight);
    };
}

TEST(ZXQtCanvasCurve, MergedColumnsSetThePixelsOfTheSegmentBySegmentDrawing) {
    const TCurveCase cases[] = {
        {"noisy sine, 1 pixel", 1, NoisySine, {}, {}, 0, 2000},
        {"noisy sine, 2 pixels", 2, NoisySine, {}, {}, 0, 2000},
        {"noisy sine, 3 pixels", 3, NoisySine, {}, {}, 0, 2000},
        {"noisy sine clipped, 1 pixel", 1, NoisySine, NarrowRange, {}, 0, 2000},
        {"noisy sine clipped, 2 pixels", 2, NoisySine, NarrowRange, {}, 0, 2000},
        {"steps, 1 pixel", 1, Steps, {}, {}, 0, 2000},
        {"steps clipped, 2 pixels", 2, Steps, NarrowRange, {}, 0, 2000},
        {"logarithmic with zeros, 1 pixel", 1, PositiveNoise, LogarithmicWithZeros, {}, 0, 2000},
        {"logarithmic with zeros, 2 pixels", 2, PositiveNoise, LogarithmicWithZeros, {}, 0, 2000},
        {"noisy sine zoomed, 1 pixel", 1, NoisySine, {}, ZoomX(5.0f, 6.3f), 0, 2000},
        {"noisy sine zoomed, 2 pixels", 2, NoisySine, ZoomY(-0.2f, 0.4f), ZoomX(12.25f, 12.5f), 0, 2000},
        {"noisy sine zoomed to a few samples, 2 pixels", 2, NoisySine, ZoomY(0.5f, 1.5f), ZoomX(1.0f, 1.01f), 0, 2000},
        {"steps zoomed, 1 pixel", 1, Steps, ZoomY(0.9f, 1.1f), ZoomX(3.0f, 6.0f), 0, 2000},
        {"NaN and infinities, 1 pixel", 1, BrokenSine, {}, {}, 0, 2000},
        {"NaN and infinities, 2 pixels", 2, BrokenSine, NarrowRange, {}, 0, 2000},
        {"NaN and infinities zoomed, 2 pixels", 2, BrokenSine, {}, ZoomX(7.9f, 8.0f), 0, 2000},
        {"ten million samples, 1 pixel", 1, LongRecord, {}, {}, 0, 2000},
        {"ten million samples zoomed, 2 pixels", 2, LongRecord, ZoomY(0.8f, 0.95f), ZoomX(4000.0f, 4100.0f), 0, 2000},
        {"dashed model curve, 1 pixel", 1, ModelCurve, {}, {}, 1, 100},
        {"dashed model curve zoomed, 1 pixel", 1, ModelCurve, ZoomY(0.5f, 0.9f), ZoomX(4.0f, 9.0f), 1, 200},
        {"dashed model curve, 2 pixels", 2, ModelCurve, {}, {}, 1, 100},
        {"dashed model curve zoomed, 2 pixels", 2, ModelCurve, ZoomY(0.5f, 0.9f), ZoomX(4.0f, 9.0f), 1, 200},
        {"steps zoomed, 3 pixels", 3, Steps, ZoomY(0.9f, 1.1f), ZoomX(3.0f, 6.0f), 0, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TSingleList times, values;
        c.Fill(times, values);
        const QImage merged = Paint(
            c, times, values, [&](TZXGraphic& g) { g.DrawCurve(times, values); }, TWideLines::Filled);
        const QImage plain = Paint(
            c, times, values, [&](TZXGraphic& g) { DrawSegmentBySegment(g, times, values); }, TWideLines::Stroked);
        EXPECT_GT(InkedPixels(plain), c.MinInk);
        EXPECT_EQ(DifferingPixels(merged, plain), 0);
    }
}

// A whole long record in a wide pen: stroking its ten million segments one by one would take
// a minute, so the reference draws the same columns with every line stroked by the engine;
// the cases above show that the columns are the segment-by-segment drawing.
TEST(ZXQtCanvasCurve, FilledWideColumnsOfAWholeLongRecordSetThePixelsOfTheStrokedOnes) {
    const TCurveCase cases[] = {
        {"ten million samples, 2 pixels", 2, LongRecord, {}, {}, 0, 2000},
        {"ten million samples clipped, 2 pixels", 2, LongRecord, ZoomY(0.3f, 0.7f), {}, 0, 1000},
    };
    TSingleList times, values;
    LongRecord(times, values);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto draw = [&](TZXGraphic& g) { g.DrawCurve(times, values); };
        const QImage filled = Paint(c, times, values, draw, TWideLines::Filled);
        const QImage stroked = Paint(c, times, values, draw, TWideLines::Stroked);
        EXPECT_GT(InkedPixels(stroked), c.MinInk);
        EXPECT_EQ(DifferingPixels(filled, stroked), 0);
    }
}

// On paper there is nothing to combine with: every printing device gets the colour that the
// exclusive-or gives on white, drawn over what is there.
TEST(ZXQtCanvasPen, PrintingDevicesDrawTheExclusiveOrColoursOfWhitePaper) {
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("drucker.pdf"));
    QPdfWriter writer(folder.filePath("writer.pdf"));
    const struct {
        const char* What;
        QPaintDevice* Device;
    } devices[] = {{"printer in PDF mode", &printer}, {"PDF writer", &writer}};
    const struct {
        TColor Cursor;
        QColor OnPaper;
    } colours[] = {{RGBColor(255, 255, 127), QColor(0, 0, 128)}, {RGBColor(255, 127, 255), QColor(0, 128, 0)}};
    for (const auto& device : devices) {
        QPainter painter(device.Device);
        TZXQtCanvas canvas(painter);
        canvas.Pen.Mode = TPenMode::Xor;
        for (const auto& colour : colours) {
            canvas.Pen.Color = colour.Cursor;
            canvas.MoveTo(10, 10);
            canvas.LineTo(10, 200);
            EXPECT_EQ(painter.pen().color(), colour.OnPaper) << device.What;
            EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver) << device.What;
        }
    }
}

TEST(ZXQtCanvasPen, ExclusiveOrGivesTheCursorColoursOnWhiteAndRemovesItself) {
    QImage image = WhiteImage(40, 40);
    QPainter painter(&image);
    TZXQtCanvas canvas(painter);
    TZXGraphic graphic(canvas, {0, 0, 40, 40});
    canvas.Pen.Mode = TPenMode::Xor;
    graphic.MoveTo(0.25f, 0.1f);
    graphic.DrawLineTo(1, RGBColor(255, 255, 127), 0.25f, 0.9f);
    graphic.MoveTo(0.5f, 0.1f);
    graphic.DrawLineTo(1, RGBColor(255, 127, 255), 0.5f, 0.9f);
    painter.end();
    EXPECT_EQ(image.pixel(10, 20), qRgb(0, 0, 128)); // navy
    EXPECT_EQ(image.pixel(20, 20), qRgb(0, 128, 0)); // green
    EXPECT_EQ(canvas.Pen.Mode, TPenMode::Xor);
    // The same line again gives white back.
    painter.begin(&image);
    graphic.MoveTo(0.25f, 0.1f);
    graphic.DrawLineTo(1, RGBColor(255, 255, 127), 0.25f, 0.9f);
    painter.end();
    EXPECT_EQ(image.pixel(10, 20), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(20, 20), qRgb(0, 128, 0));
}

TEST(ZXQtCanvasPen, ALineToThePenPositionSetsNoPixel) {
    QImage image = WhiteImage(20, 20);
    QPainter painter(&image);
    TZXQtCanvas canvas(painter);
    for (int width : {1, 2, 3}) {
        canvas.Pen.Width = width;
        canvas.MoveTo(10, 10);
        canvas.LineTo(10, 10);
    }
    painter.end();
    EXPECT_EQ(InkedPixels(image), 0);
}

TEST(ZXQtCanvasPen, AOnePixelLineLeavesOutOneEnd) {
    QImage image = WhiteImage(20, 20);
    QPainter painter(&image);
    TZXQtCanvas canvas(painter);
    canvas.MoveTo(2, 5);
    canvas.LineTo(12, 5);
    painter.end();
    EXPECT_EQ(InkedPixels(image), 10);
}

TEST(ZXQtCanvasFill, FillsTheHalfOpenRectangleWithTheBrush) {
    QImage image = WhiteImage(20, 20);
    QPainter painter(&image);
    TZXQtCanvas canvas(painter);
    canvas.Brush.Color = RGBColor(0, 0, 255);
    canvas.FillRect(2, 3, 7, 5);
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.FillRect(10, 10, 20, 20);
    painter.end();
    EXPECT_EQ(InkedPixels(image), 10);
    EXPECT_EQ(image.pixel(2, 3), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(6, 4), qRgb(0, 0, 255));
}

// The inked pixels of the image: left, top, right, bottom.
QRect InkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(ZXQtCanvasText, LevelTextStandsAboveItsPointTurnedTextRunsUpFromIt) {
    QImage image = WhiteImage(200, 200);
    QPainter painter(&image);
    TZXQtCanvas canvas(painter);
    canvas.Font.Size = 12;
    const int width = canvas.TextWidth("HHHH");
    const int height = canvas.TextHeight();
    canvas.TextOut(20, 60, "HHHH", TTextAlign::BottomLeft);
    painter.end();
    const QRect level = InkBounds(image);
    EXPECT_GE(level.left(), 20);
    EXPECT_LE(level.right(), 20 + width);
    EXPECT_LT(level.bottom(), 60);
    EXPECT_GE(level.top(), 60 - height);

    image = WhiteImage(200, 200);
    painter.begin(&image);
    canvas.Font.Orientation = 900;
    canvas.TextOut(20, 150, "HHHH", TTextAlign::TopLeft);
    painter.end();
    const QRect turned = InkBounds(image);
    EXPECT_GE(turned.left(), 20);
    EXPECT_LE(turned.right(), 20 + height);
    EXPECT_LE(turned.bottom(), 150);
    EXPECT_GE(turned.top(), 150 - width - 1);
    EXPECT_GT(turned.height(), turned.width());
}

TEST(ZXQtCanvasText, MeasuresFollowTheFontSize) {
    QImage image = WhiteImage();
    TZXQtCanvas canvas(image);
    canvas.Font.Size = 10;
    const int digits10 = canvas.TextWidth("1234567890");
    const int height10 = canvas.TextHeight();
    canvas.Font.Size = 20;
    // Hinted advances grow a little faster or slower than the size.
    EXPECT_NEAR(canvas.TextWidth("1234567890"), 2 * digits10, 0.05 * 2 * digits10);
    EXPECT_NEAR(canvas.TextHeight(), 2 * height10, 0.05 * 2 * height10);
    EXPECT_GT(digits10, 30);
    // A cell height in pixels in place of a size.
    canvas.Font.CellHeight = 94;
    EXPECT_NEAR(canvas.TextHeight(), 94, 2);
}

TEST(ZXQtCanvasDevice, AnImageIsAScreenDeviceOfItsSize) {
    QImage image = WhiteImage();
    TZXQtCanvas canvas(image);
    const TZXDeviceCaps caps = canvas.DeviceCaps();
    EXPECT_EQ(caps.Width, Width);
    EXPECT_EQ(caps.Height, Height);
    EXPECT_FALSE(caps.IsPrinter);
    EXPECT_EQ(caps.PixelsPerInchY, image.logicalDpiY());
    EXPECT_EQ(caps.AspectX, caps.AspectY);
    // Without a painter nothing is drawn.
    canvas.MoveTo(0, 0);
    canvas.LineTo(100, 100);
    canvas.TextOut(50, 50, "x", TTextAlign::BottomLeft);
    EXPECT_EQ(InkedPixels(image), 0);
}

} // namespace
} // namespace zx
