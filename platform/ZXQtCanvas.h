// The plot object's canvas over a QPainter: the pen, brush and font settings become Qt pens,
// brushes and fonts, the primitives QPainter calls.
//
// Exclusive-or pen: on the raster engine (QImage, raster widgets) lines are drawn with
// QPainter::RasterOp_SourceXorDestination, so a line drawn twice is gone. On every other
// engine (printer, PDF) the line is drawn in copy mode in the colour the exclusive-or gives
// on white paper: (255, 255, 127) becomes navy, (255, 127, 255) green.
//
// Wide solid lines in copy mode on an image are filled from the shapes the raster engine
// was seen to stroke (ZXWideLineShapes), where that gives its pixels exactly: 32-bit colour
// pixels, one per unit, no antialiasing, a transform that moves by whole pixels. Everywhere
// else, printers and PDF included, the engine strokes them.
#pragma once

#include "plot/ZXCanvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <optional>

class QPainter;
class QPaintDevice;

namespace zx::platform {

// Whether wide lines may be filled from learned shapes, or are always stroked by the engine,
// as the reference that the filled lines are compared with.
enum class TWideLines : std::uint8_t { Filled, Stroked };

class TZXQtCanvas final : public TZXCanvas {
public:
    // Draws through painter on its device; the painter must be active.
    explicit TZXQtCanvas(QPainter& painter, TWideLines wideLines = TWideLines::Filled);
    // Measures and reports the device only, for binding the plot object between paints;
    // its drawing calls draw nothing.
    explicit TZXQtCanvas(QPaintDevice& device);

    TZXDeviceCaps DeviceCaps() const override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void FillRect(int left, int top, int right, int bottom) override;
    void TextOut(int x, int y, std::string_view text, TTextAlign align) override;
    int TextWidth(std::string_view text) const override;
    int TextHeight() const override;

private:
    // The Qt font of Font on this device, remade only when Font changes.
    const QFont& CurrentFont() const;
    const QFontMetrics& CurrentMetrics() const;
    void ApplyPen();
    // Fills the line from the pen position to `to` where that sets the engine's pixels.
    bool FillWideLine(QPoint to);
    bool PainterFillsExactly() const;

    QPainter* FPainter = nullptr;
    QPaintDevice* FDevice = nullptr;
    QPoint FPosition;
    bool FRasterOps = false;
    bool FFillableDevice = false; // an image of 32-bit pixels, one per unit, on the raster engine
    bool FFillsWideLines = false; // the applied pen's lines may be filled
    QColor FPenColor;
    std::optional<TZXPen> FAppliedPen;
    mutable std::optional<TZXFont> FFontKey;
    mutable QFont FFont;
    mutable std::optional<QFontMetrics> FMetrics;
};

} // namespace zx::platform
