// The drawing surface of the plot object: pen, brush and font as plain settings that the
// caller and the plot object change freely, and the few device primitives they draw with.
// The platform implements it over its painter; tests record the calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zx {

// Red in the low byte, as in the family's colour settings.
using TColor = std::uint32_t;
constexpr TColor RGBColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<TColor>(red) | static_cast<TColor>(green) << 8 | static_cast<TColor>(blue) << 16;
}
inline constexpr TColor clBlack = RGBColor(0, 0, 0);
inline constexpr TColor clWhite = RGBColor(255, 255, 255);

enum class TPenStyle : std::uint8_t { Solid, Dash, Dot, Clear };
// Xor sets every pixel a line covers to the pixel's colour exclusive-or the pen colour, so a
// line drawn twice is gone again.
enum class TPenMode : std::uint8_t { Copy, Xor };

struct TZXPen {
    TColor Color = clBlack;
    int Width = 1; // device pixels on every device
    TPenStyle Style = TPenStyle::Solid;
    TPenMode Mode = TPenMode::Copy;
    bool operator==(const TZXPen&) const = default;
};

enum class TBrushStyle : std::uint8_t { Solid, Clear };

struct TZXBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::Solid;
    bool operator==(const TZXBrush&) const = default;
};

struct TZXFont {
    std::string Name = "Arial";
    int Size = 8;       // points
    int CellHeight = 0; // when above 0: the cell height in device pixels, in place of Size
    bool Bold = false;
    TColor Color = clBlack;
    int Orientation = 0; // tenths of a degree, counter-clockwise: 900 reads upward
    bool operator==(const TZXFont&) const = default;
};

// The corner of the text cell that TextOut's point names, in the text's own direction.
enum class TTextAlign : std::uint8_t { BottomLeft, TopLeft };

struct TZXDeviceCaps {
    int Width = 1; // drawing surface in pixels
    int Height = 1;
    int PixelsPerInchX = 96;
    int PixelsPerInchY = 96;
    // Relative width and height of one pixel: equal for square pixels.
    int AspectX = 1;
    int AspectY = 1;
    int ScreenPixelsPerInchY = 96; // of the screen, also when drawing on a printer
    bool IsPrinter = false;
};

// The pixel coordinates count from the device's upper-left corner, y downward.
class TZXCanvas {
public:
    virtual ~TZXCanvas() = default;

    TZXPen Pen;
    TZXBrush Brush;
    TZXFont Font;

    virtual TZXDeviceCaps DeviceCaps() const = 0;

    // Sets the pen position.
    virtual void MoveTo(int x, int y) = 0;
    // Draws with Pen from the pen position to (x, y) and moves the pen position there. A line
    // one pixel wide leaves out one end pixel; a wider one covers the pixels within half its
    // width of the segment, ends rounded. A line from a point to itself draws nothing.
    virtual void LineTo(int x, int y) = 0;
    // Fills left ≤ x < right, top ≤ y < bottom with Brush; nothing for a clear brush.
    virtual void FillRect(int left, int top, int right, int bottom) = 0;
    // Writes text in Font and its colour, turned by its Orientation; paints nothing behind it.
    virtual void TextOut(int x, int y, std::string_view text, TTextAlign align) = 0;

    // Measures in Font, level, in device pixels.
    virtual int TextWidth(std::string_view text) const = 0;
    // The cell height of Font (ascent plus descent).
    virtual int TextHeight() const = 0;
};

// The settings a drawing operation borrows and gives back.
struct TZXCanvasState {
    TZXPen Pen;
    TZXBrush Brush;
    TZXFont Font;
};

} // namespace zx
