// Wide lines filled from learned shapes against the same lines stroked by the raster engine:
// every pixel equal, wherever the line lies on the image, and the engine's own strokes
// wherever the painter or device would make a fill differ.
#include "platform/ZXWideLineShapes.h"

#include "platform/ZXQtCanvas.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zx::platform {
namespace {

struct TLine {
    int X1, Y1, X2, Y2;
};

std::string Describe(const TLine& line, int width) {
    return "(" + std::to_string(line.X1) + ", " + std::to_string(line.Y1) + ") to (" + std::to_string(line.X2) + ", " +
           std::to_string(line.Y2) + "), width " + std::to_string(width);
}

// Draws the lines through a canvas on a copy of `background`, the painter prepared by `setUp`.
QImage Draw(const QImage& background, TWideLines wideLines, int width, const std::vector<TLine>& lines,
            const std::function<void(QPainter&)>& setUp = {}) {
    QImage image = background.copy();
    QPainter painter(&image);
    if (setUp) setUp(painter);
    TZXQtCanvas canvas(painter, wideLines);
    canvas.Pen.Width = width;
    canvas.Pen.Color = RGBColor(128, 0, 0);
    for (const TLine& line : lines) {
        canvas.MoveTo(line.X1, line.Y1);
        canvas.LineTo(line.X2, line.Y2);
    }
    return image;
}

QImage White(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(Qt::white);
    return image;
}

// Where two images first differ, or nothing when they are alike.
std::string FirstDifference(const QImage& filled, const QImage& stroked) {
    if (filled.size() != stroked.size()) return "sizes differ";
    for (int y = 0; y < filled.height(); ++y)
        for (int x = 0; x < filled.width(); ++x)
            if (filled.pixel(x, y) != stroked.pixel(x, y))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + "): filled " +
                       QColor(filled.pixel(x, y)).name().toStdString() + ", stroked " +
                       QColor(stroked.pixel(x, y)).name().toStdString();
    return {};
}

bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
}

// A deterministic source of whole numbers in 0 … n − 1.
class TDice {
public:
    int Next(int n) {
        FState = FState * 1664525u + 1013904223u;
        return static_cast<int>((FState >> 8) % static_cast<std::uint32_t>(n));
    }

private:
    std::uint32_t FState = 2024u;
};

// Every short extent a curve's columns and their connectors give, and longer lines of every
// direction, one at a time on a small image: whole, touching the border, half outside.
TEST(ZXWideLineShapes, FilledLinesSetThePixelsTheEngineStrokes) {
    std::vector<std::pair<int, int>> extents;
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -40; dy <= 40; ++dy) extents.emplace_back(dx, dy);
    TDice dice;
    for (int i = 0; i < 60; ++i) extents.emplace_back(dice.Next(301) - 150, dice.Next(201) - 100);
    extents.emplace_back(590, 0);
    extents.emplace_back(0, -390);
    for (const int width : {2, 3, 4, 7}) {
        for (const auto& [dx, dy] : extents) {
            const int w = std::abs(dx) + 24;
            const int h = std::abs(dy) + 24;
            const int x = dx < 0 ? w - 12 : 12;
            const int y = dy < 0 ? h - 12 : 12;
            const TLine placements[] = {
                {x, y, x + dx, y + dy},                                 // inside
                {x - 12, y - 12, x + dx - 12, y + dy - 12},             // its start on the image's corner
                {x - w / 2, y + h / 3, x + dx - w / 2, y + dy + h / 3}, // partly beyond two borders
            };
            for (const TLine& line : placements) {
                if (line.X1 == line.X2 && line.Y1 == line.Y2) continue;
                SCOPED_TRACE(Describe(line, width));
                const QImage stroked = Draw(White(w, h), TWideLines::Stroked, width, {line});
                const QImage filled = Draw(White(w, h), TWideLines::Filled, width, {line});
                ASSERT_EQ(FirstDifference(filled, stroked), "");
            }
        }
    }
}

// Far from the origin, on a wide or tall image and through a painter that shifts far, the
// shapes learned near the origin still hold. Each line has a cell of its own, 10 × 50 pixels,
// so that a pixel missed by one is not covered by another.
TEST(ZXWideLineShapes, FilledLinesHoldFarFromTheOrigin) {
    const struct {
        const char* What;
        QImage Background;
        QPoint Shift;  // of the painter
        QPoint Corner; // of the 20 × 4 cells, before the shift
    } cases[] = {
        {"far right", White(4400, 200), {}, {4190, 0}},
        {"far down", White(200, 2600), {}, {0, 2390}},
        {"shifted far back", White(200, 200), {-20000, -15000}, {20000, 15000}},
        {"shifted far on", White(200, 200), {30000, 12000}, {-30000, -12000}},
    };
    TDice dice;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<TLine> lines;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 20; ++column) {
                const int x = c.Corner.x() + 10 * column + 5;
                const int y = c.Corner.y() + 50 * row + 25;
                lines.push_back({x, y, x + dice.Next(7) - 3, y + dice.Next(41) - 20});
            }
        const auto shift = [&](QPainter& p) { p.translate(c.Shift); };
        for (const int width : {2, 3}) {
            const QImage stroked = Draw(c.Background, TWideLines::Stroked, width, lines, shift);
            ASSERT_TRUE(HasInk(stroked));
            EXPECT_EQ(FirstDifference(Draw(c.Background, TWideLines::Filled, width, lines, shift), stroked), "")
                << "width " << width;
        }
    }
}

TEST(ZXWideLineShapes, LearnsTheLinesOfCurvesAndLeavesTheRestToTheEngine) {
    TWideLineShapes shapes;
    const TLineShape* column = shapes.Shape(0, 120, 2);
    ASSERT_NE(column, nullptr);
    // The store keeps what it learned.
    EXPECT_EQ(shapes.Shape(0, 120, 2), column);
    // A vertical line's rows are alike but for its ends, so it needs few rectangles.
    EXPECT_LE(column->size(), 5u);
    const struct {
        const char* What;
        int Dx, Dy, Width;
    } leftToTheEngine[] = {
        {"a one-pixel line", 0, 10, 1},
        {"a pen wider than kept", 0, 10, TWideLineShapes::MaxWidth + 1},
        {"a long diagonal", 400, 300, 2},
        {"a far-off end", 0, 1 << 30, 2},
    };
    for (const auto& line : leftToTheEngine)
        EXPECT_EQ(shapes.Shape(line.Dx, line.Dy, line.Width), nullptr) << line.What;
}

// A full store starts afresh and goes on giving the shapes it learns.
TEST(ZXWideLineShapes, AFullStoreGoesOnGivingTheSameShapes) {
    TWideLineShapes shapes;
    const TLineShape column = *shapes.Shape(0, 10, 2);
    std::size_t learned = 1;
    for (int dx = -45; dx <= 45; ++dx)
        for (int dy = -45; dy <= 45; ++dy) learned += shapes.Shape(dx, dy, 3) != nullptr ? 1 : 0;
    ASSERT_GT(learned, TWideLineShapes::MaxShapes);
    const TLineShape* again = shapes.Shape(0, 10, 2);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(*again, column);
}

// Lines of a curve's kind, crossing each other, drawn on one image with the painter or device
// in each state: where a fill gives the engine's pixels it may be used, elsewhere the engine
// must stroke.
TEST(ZXWideLineShapes, EveryPainterAndDeviceGetsThePixelsTheEngineStrokes) {
    TDice dice;
    std::vector<TLine> lines;
    int x = 30, y = 150;
    for (int i = 0; i < 400; ++i) {
        const int nx = i % 2 == 0 ? x : x + 1;
        const int ny = std::clamp(y + dice.Next(81) - 40, 5, 295);
        lines.push_back({x, y, nx, ny});
        x = nx;
        y = ny;
    }
    lines.push_back({10, 10, 290, 200});
    const struct {
        const char* What;
        QImage Background;
        std::function<void(QPainter&)> SetUp;
    } cases[] = {
        {"plain image", White(300, 300), {}},
        {"premultiplied alpha", White(300, 300, QImage::Format_ARGB32_Premultiplied), {}},
        {"16-bit pixels", White(300, 300, QImage::Format_RGB16), {}},
        {"24-bit pixels", White(300, 300, QImage::Format_RGB888), {}},
        {"grey levels", White(300, 300, QImage::Format_Grayscale8), {}},
        {"shifted by whole pixels", White(300, 300), [](QPainter& p) { p.translate(-17, 23); }},
        {"shifted by part of a pixel across", White(300, 300), [](QPainter& p) { p.translate(0.5, 0.0); }},
        {"shifted by part of a pixel down", White(300, 300), [](QPainter& p) { p.translate(0.0, 0.75); }},
        {"scaled", White(300, 300), [](QPainter& p) { p.scale(1.5, 0.75); }},
        {"turned", White(300, 300), [](QPainter& p) { p.rotate(10.0); }},
        {"window and viewport", White(300, 300), [](QPainter& p) { p.setWindow(0, 0, 200, 200); }},
        {"antialiased", White(300, 300), [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }},
        {"half opaque", White(300, 300), [](QPainter& p) { p.setOpacity(0.5); }},
        {"clipped to a rectangle", White(300, 300), [](QPainter& p) { p.setClipRect(QRect(60, 40, 150, 200)); }},
        {"clipped to an ellipse", White(300, 300),
         [](QPainter& p) {
             QPainterPath ellipse;
             ellipse.addEllipse(QRectF(40.5, 30.5, 200.0, 220.0));
             p.setClipPath(ellipse);
         }},
        {"twice the pixel density",
         [] {
             QImage image = White(600, 600);
             image.setDevicePixelRatio(2.0);
             return image;
         }(),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        for (const int width : {2, 3}) {
            const QImage stroked = Draw(c.Background, TWideLines::Stroked, width, lines, c.SetUp);
            ASSERT_TRUE(HasInk(stroked));
            const QImage filled = Draw(c.Background, TWideLines::Filled, width, lines, c.SetUp);
            EXPECT_EQ(FirstDifference(filled, stroked), "") << "width " << width;
        }
    }
}

// A paint device whose engine notes what it is asked to draw, as a printer's would.
class TNotingDevice final : public QPaintDevice {
public:
    class TEngine final : public QPaintEngine {
    public:
        int Lines = 0;
        int Rectangles = 0;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawLines(const QLine*, int count) override { Lines += count; }
        void drawLines(const QLineF*, int count) override { Lines += count; }
        void drawRects(const QRect*, int count) override { Rectangles += count; }
        void drawRects(const QRectF*, int count) override { Rectangles += count; }
        Type type() const override { return QPaintEngine::User; }
    };
    TEngine Engine;
    QPaintEngine* paintEngine() const override { return const_cast<TEngine*>(&Engine); }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
            case PdmHeight: return 1000;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 600;
            case PdmDepth: return 32;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
            default: return 1000;
        }
    }
};

TEST(ZXWideLineShapes, OtherEnginesStrokeWideLines) {
    TNotingDevice device;
    {
        QPainter painter(&device);
        TZXQtCanvas canvas(painter);
        canvas.Pen.Width = 2;
        canvas.MoveTo(100, 100);
        canvas.LineTo(100, 300);
        canvas.LineTo(101, 250);
    }
    EXPECT_EQ(device.Engine.Lines, 2);
    EXPECT_EQ(device.Engine.Rectangles, 0);
}

} // namespace
} // namespace zx::platform
