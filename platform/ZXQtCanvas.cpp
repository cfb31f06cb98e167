#include "platform/ZXQtCanvas.h"

#include "platform/ZXWideLineShapes.h"

#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace zx::platform {
namespace {

QColor ToQColor(TColor color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

Qt::PenStyle ToQtPenStyle(TPenStyle style) {
    switch (style) {
        case TPenStyle::Dash: return Qt::DashLine;
        case TPenStyle::Dot: return Qt::DotLine;
        case TPenStyle::Clear: return Qt::NoPen;
        case TPenStyle::Solid: break;
    }
    return Qt::SolidLine;
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Whether a line's pixels are the ones learned: one pixel per unit, and pixels that hold
// the pen colour as the engine gives it (it converts the colour of a fill and of a stroke
// to grey levels differently).
bool IsFillableImage(const QPaintDevice& device) {
    if (device.devType() != QInternal::Image) return false;
    const auto& image = static_cast<const QImage&>(device);
    const QImage::Format format = image.format();
    return image.devicePixelRatio() == 1.0 && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                                               format == QImage::Format_ARGB32_Premultiplied);
}

bool IsWholePixelShift(const QTransform& transform) {
    return transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx()) &&
           transform.dy() == std::floor(transform.dy());
}

} // namespace

TZXQtCanvas::TZXQtCanvas(QPainter& painter, TWideLines wideLines) : FPainter(&painter), FDevice(painter.device()) {
    // The PDF and print engines claim raster operations but ignore them, which would put
    // the raw exclusive-or colours on paper; only the raster engine really combines pixels.
    const QPaintEngine* engine = painter.paintEngine();
    const bool raster = engine && engine->type() == QPaintEngine::Raster;
    FRasterOps = raster && engine->hasFeature(QPaintEngine::RasterOpModes);
    FFillableDevice = wideLines == TWideLines::Filled && raster && IsFillableImage(*FDevice);
}

TZXQtCanvas::TZXQtCanvas(QPaintDevice& device) : FDevice(&device) {}

TZXDeviceCaps TZXQtCanvas::DeviceCaps() const {
    TZXDeviceCaps caps;
    caps.Width = FDevice->width();
    caps.Height = FDevice->height();
    caps.PixelsPerInchX = FDevice->logicalDpiX();
    caps.PixelsPerInchY = FDevice->logicalDpiY();
    // A pixel's width is 1/dpiX and its height 1/dpiY; their ratio is what counts.
    caps.AspectX = caps.PixelsPerInchY;
    caps.AspectY = caps.PixelsPerInchX;
    const QScreen* screen = QGuiApplication::primaryScreen();
    caps.ScreenPixelsPerInchY = screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
    caps.IsPrinter = FDevice->devType() == QInternal::Printer;
    return caps;
}

void TZXQtCanvas::MoveTo(int x, int y) {
    FPosition = QPoint(x, y);
}

void TZXQtCanvas::ApplyPen() {
    if (FAppliedPen == Pen) return;
    FAppliedPen = Pen;
    const bool xorOnRaster = Pen.Mode == TPenMode::Xor && FRasterOps;
    // Without raster operations the exclusive-or is drawn as the colour it gives on white.
    const TColor color = Pen.Mode == TPenMode::Xor && !FRasterOps ? Pen.Color ^ 0xFFFFFFu : Pen.Color;
    FPenColor = ToQColor(color);
    QPen pen = WideLinePen(FPenColor, Pen.Width);
    if (Pen.Width <= 1) {
        // The cosmetic line sets every pixel once and leaves out its end pixel.
        pen.setWidth(0);
        pen.setCapStyle(Qt::FlatCap);
    }
    pen.setStyle(ToQtPenStyle(Pen.Style));
    // A dashed line's pixels follow its pattern, not its extent; exclusive-or lines (cursors
    // and markers) stay with the engine.
    FFillsWideLines = FFillableDevice && Pen.Width > 1 && Pen.Style == TPenStyle::Solid && Pen.Mode == TPenMode::Copy;
    FPainter->setPen(pen);
    FPainter->setCompositionMode(xorOnRaster ? QPainter::RasterOp_SourceXorDestination
                                             : QPainter::CompositionMode_SourceOver);
}

void TZXQtCanvas::LineTo(int x, int y) {
    const QPoint to(x, y);
    // A line to the pen position draws nothing, as on every raster device the family knows;
    // Qt would set one pixel.
    if (FPainter && to != FPosition) {
        ApplyPen();
        if (!FillWideLine(to)) FPainter->drawLine(FPosition, to);
    }
    FPosition = to;
}

// Opacity, clipping and composition treat a fill as they treat a stroke, since neither is
// antialiased; a transform must move the learned pixels without changing them.
bool TZXQtCanvas::PainterFillsExactly() const {
    const QPainter& painter = *FPainter;
    return !painter.testRenderHint(QPainter::Antialiasing) && !painter.viewTransformEnabled() &&
           IsWholePixelShift(painter.worldTransform());
}

bool TZXQtCanvas::FillWideLine(QPoint to) {
    if (!FFillsWideLines || !PainterFillsExactly()) return false;
    const QPoint extent = to - FPosition;
    const TLineShape* shape = TWideLineShapes::OfThisThread().Shape(extent.x(), extent.y(), Pen.Width);
    if (!shape) return false;
    for (const QRect& rect : *shape) FPainter->fillRect(rect.translated(FPosition), FPenColor);
    return true;
}

void TZXQtCanvas::FillRect(int left, int top, int right, int bottom) {
    if (!FPainter || Brush.Style == TBrushStyle::Clear) return;
    FPainter->save();
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), ToQColor(Brush.Color));
    FPainter->restore();
}

void TZXQtCanvas::TextOut(int x, int y, std::string_view text, TTextAlign align) {
    if (!FPainter) return;
    const QFontMetrics& metrics = CurrentMetrics();
    FPainter->save();
    // The pen mode is for lines; text is always written over what is there.
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->setFont(CurrentFont());
    FPainter->setPen(ToQColor(Font.Color));
    FPainter->translate(x, y);
    if (Font.Orientation != 0) FPainter->rotate(-Font.Orientation / 10.0);
    const int baseline = align == TTextAlign::BottomLeft ? -metrics.descent() : metrics.ascent();
    FPainter->drawText(QPoint(0, baseline), ToQString(text));
    FPainter->restore();
    // save/restore put back the pen, which ApplyPen must then set again.
    FAppliedPen.reset();
}

int TZXQtCanvas::TextWidth(std::string_view text) const {
    return CurrentMetrics().horizontalAdvance(ToQString(text));
}

int TZXQtCanvas::TextHeight() const {
    return CurrentMetrics().height();
}

const QFont& TZXQtCanvas::CurrentFont() const {
    TZXFont key = Font;
    // Colour and orientation do not change the measures.
    key.Color = clBlack;
    key.Orientation = 0;
    if (FFontKey == key) return FFont;
    FFontKey = key;
    QFont font(ToQString(Font.Name));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(Font.Bold);
    if (Font.CellHeight > 0) {
        // A cell height: the pixel size that gives it, from the face's cell-to-size ratio.
        constexpr int Reference = 100;
        font.setPixelSize(Reference);
        const int referenceHeight = std::max(QFontMetrics(font, FDevice).height(), 1);
        font.setPixelSize(std::max(1, (Font.CellHeight * Reference + referenceHeight / 2) / referenceHeight));
    } else {
        font.setPointSize(std::max(Font.Size, 1));
    }
    FFont = font;
    FMetrics.emplace(FFont, FDevice);
    return FFont;
}

const QFontMetrics& TZXQtCanvas::CurrentMetrics() const {
    CurrentFont();
    return *FMetrics;
}

} // namespace zx::platform
