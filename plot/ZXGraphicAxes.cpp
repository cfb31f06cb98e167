// Axis drawing of TZXGraphic: ticks outside the plot rectangle, the axis line, the labels, the
// title and the common power-of-ten note, for linear and logarithmic axes.
#include "plot/ZXGraphic.h"

#include "common/ZXFormat.h"
#include "plot/ZXMathe.h"

#include <array>
#include <cmath>
#include <string>

namespace zx {
namespace {

// Minor, medium and major tick lengths in units of 0.004 × the plot's other extent.
constexpr std::array<float, 3> TickLengthX = {2.0f, 4.0f, 6.0f};
constexpr std::array<float, 3> TickLengthY = {1.0f, 2.0f, 4.0f};

std::size_t TickLengthEntry(int kind, bool logarithmic) {
    if (logarithmic) return kind == TickDecade ? 2 : kind == TickMedium || kind == TickLabelledMantissa ? 1 : 0;
    return kind == TickMajor ? 2 : kind == TickMedium ? 1 : 0;
}

// The value with the given decimals and no exponent; with a width, leading blanks fill it.
std::string FixedText(float v, int decimals, int width = 0) {
    std::string format = "%";
    if (width > 0) format += std::to_string(width);
    format += "." + std::to_string(decimals) + "f";
    return FormatValue(format, v);
}

std::string WholeNumber(float v) {
    return FormatValue("%d", v);
}

// Characters, not bytes, of a UTF-8 title.
int TextLength(std::string_view text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The tick of the given kind nearest below index from (going down the list), or nullptr.
const TTick* KindBelow(const TTickList& ticks, std::size_t from, int kind, std::size_t* found = nullptr) {
    for (std::size_t i = from; i-- > 0;)
        if (ticks[i].Kind == kind) {
            if (found) *found = i;
            return &ticks[i];
        }
    return nullptr;
}

// The middle of the topmost interval: between the last tick and the nearest tick of kind
// below it. With secondInterval, the interval below that one, when there is one.
float TopIntervalMiddle(const TTickList& ticks, int kind, bool secondInterval = false) {
    if (ticks.empty()) return 0.0f;
    const float last = ticks.back().Position;
    std::size_t index = 0;
    const TTick* below = KindBelow(ticks, ticks.size() - 1, kind, &index);
    if (!below) return last;
    if (secondInterval)
        if (const TTick* next = KindBelow(ticks, index, kind)) return 0.5f * (below->Position + next->Position);
    return 0.5f * (last + below->Position);
}

float PowerOfTen(int exponent) {
    return static_cast<float>(std::pow(10.0, exponent));
}

} // namespace

void TZXGraphic::DrawTicks(const TTickList& ticks, bool isX, bool logarithmic, float edge, bool outward) {
    // outward: down from the bottom edge or left from the left edge; else up or right.
    for (const TTick& tick : ticks) {
        const std::size_t entry = TickLengthEntry(tick.Kind, logarithmic);
        const float length = isX ? 0.004f * PlotHeight * TickLengthX[entry] : 0.004f * PlotWidth * TickLengthY[entry];
        if (isX && outward) {
            MoveTo(tick.Position, edge);
            LineTo(tick.Position, edge - length);
        } else if (isX) {
            MoveTo(tick.Position, edge + length);
            LineTo(tick.Position, edge);
        } else {
            MoveTo(edge, tick.Position);
            LineTo(outward ? edge - length : edge + length, tick.Position);
        }
    }
}

void TZXGraphic::DrawXAxis(std::string_view title, std::uint8_t position) {
    if (position != 2 && position != 3) return;
    const bool top = position == 2;
    const bool logarithmic = IsXLogAxis();
    SaveCanvasState();
    Canvas->Pen.Style = TPenStyle::Solid;
    Canvas->Pen.Width = 1;
    Canvas->Pen.Color = clBlack;
    Canvas->Font.Color = clBlack;
    const TTickList ticks = logarithmic ? LogTicks(XAxis, PlotLeft, PlotWidth, FUnitsPerPixelX)
                                        : LinearTicks(XAxis, XExactRange, PlotLeft, PlotWidth);
    const float y0 = top ? PlotBottom + PlotHeight : PlotBottom;
    DrawTicks(ticks, true, logarithmic, y0, !top);
    MoveTo(PlotLeft + PlotWidth, y0);
    LineTo(PlotLeft, y0);
    if (logarithmic)
        DrawLogXLabels(ticks, title, top, y0);
    else
        DrawLinearXLabels(ticks, title, top, y0);
    RestoreCanvasState();
}

void TZXGraphic::DrawLinearXLabels(const TTickList& ticks, std::string_view title, bool top, float y0) {
    TTickList majors;
    for (const TTick& tick : ticks)
        if (tick.Labelled) majors.push_back(tick);
    const int e = EngExponent(XAxis.Start, XAxis.Stop);
    const float unit = PowerOfTen(-e);
    const int decimals = majors.empty() ? 0
                                        : LabelFormat(static_cast<int>(majors.size()), majors.front().Label * unit,
                                                      majors.back().Label * unit) &
                                              0xFF;
    const float th = TextHeight(LabelFontSize);
    const float dw = DigitWidth(LabelFontSize);
    const float longTick = 0.004f * 6.0f * PlotHeight;
    const float yl = top ? y0 + 1.2f * longTick : y0 - th - 1.2f * longTick;
    const float yt = top ? yl + 1.5f * th : yl - 1.2f * th;
    const float ye = top ? yl + 2.0f * th : yl - th;

    // Each label keeps 8 pixels from the one before; the page edge counts as the first.
    float rightEdge = 0.0f;
    for (const TTick& tick : majors) {
        const float v = tick.Label * unit;
        const std::string s = FixedText(v, decimals);
        // The digits stand centred on the tick, a minus sign left of them.
        const float x = tick.Position - 0.5f * TextWidth(LabelFontSize, v >= 0.0f ? s : "-" + s);
        if (rightEdge > x) continue;
        DrawText(s, 0, x + FUnitsPerPixelX, yl, LabelFontSize);
        rightEdge = x + TextWidth(LabelFontSize, s) + 8.0f * FUnitsPerPixelX;
    }
    Canvas->Font.Color = XTitleColor;
    const float right = PlotLeft + PlotWidth;
    DrawText(title, 0, right - static_cast<float>(TextLength(title) + 5) * DigitWidth(TitleFontSize), yt,
             TitleFontSize);
    if (e != 0) {
        DrawText(" * 10", 0, right - 4.5f * dw, yt, LabelFontSize);
        DrawText(WholeNumber(static_cast<float>(e)), 0, right, ye, ExponentFontSize);
    }
}

void TZXGraphic::DrawLogXLabels(const TTickList& ticks, std::string_view title, bool top, float y0) {
    Canvas->Font.Color = XTitleColor;
    const float th = TextHeight(LabelFontSize);
    const float dw = DigitWidth(LabelFontSize);
    const float longTick = 0.004f * 6.0f * PlotHeight;
    const float yl = top ? y0 + 1.2f * longTick : y0 - th - 1.2f * longTick;
    const float ym = top ? yl - 2.0f * FUnitsPerPixelY : yl + 0.35f * th;
    const float ye = top ? yl + 0.5f * th : yl + 0.45f * th;
    const float yt = top ? yl + 1.5f * th : yl - 2.0f * th;
    for (const TTick& tick : ticks) {
        if (!tick.Labelled) continue;
        const std::string s = WholeNumber(tick.Label);
        if (tick.Kind == TickLabelledMantissa) {
            DrawText(s, 0, tick.Position - 0.5f * dw + FUnitsPerPixelX, ym, ExponentFontSize);
        } else {
            const float x = tick.Position - dw;
            DrawText("10", 0, x, yl, LabelFontSize);
            DrawText(s, 0, x + 2.0f * dw + FUnitsPerPixelX, ye, ExponentFontSize);
        }
    }
    DrawText(title, 0, PlotLeft + PlotWidth - static_cast<float>(TextLength(title)) * DigitWidth(TitleFontSize), yt,
             TitleFontSize);
}

int TZXGraphic::DrawYAxis(std::string_view title, std::uint8_t position, std::uint8_t mode) {
    if (position != 0 && position != 1) return 1;
    const bool right = position == 0;
    const bool logarithmic = IsYLogAxis();
    const bool drawn = mode != 3;
    SaveCanvasState();
    Canvas->Pen.Style = TPenStyle::Solid;
    Canvas->Pen.Width = 1;
    Canvas->Pen.Color = clBlack;
    // The logarithmic labels keep the caller's font colour.
    if (!logarithmic) Canvas->Font.Color = clBlack;
    const TTickList ticks = logarithmic ? LogTicks(YAxis, PlotBottom, PlotHeight, FUnitsPerPixelY)
                                        : LinearTicks(YAxis, YExactRange, PlotBottom, PlotHeight);
    const float x0 = right ? PlotLeft + PlotWidth : PlotLeft;
    if (drawn) {
        DrawTicks(ticks, false, logarithmic, x0, !right);
        MoveTo(x0, PlotBottom + PlotHeight);
        LineTo(x0, PlotBottom);
    }
    const int result =
        logarithmic ? DrawLogYLabels(ticks, title, right, x0, mode) : DrawLinearYLabels(ticks, title, right, x0, mode);
    RestoreCanvasState();
    return result;
}

int TZXGraphic::DrawLinearYLabels(const TTickList& ticks, std::string_view title, bool right, float x0,
                                  std::uint8_t mode) {
    const bool drawn = mode != 3;
    TTickList majors;
    for (const TTick& tick : ticks)
        if (tick.Labelled) majors.push_back(tick);
    const int e = EngExponent(YAxis.Start, YAxis.Stop);
    const float unit = PowerOfTen(-e);
    const std::uint16_t format = majors.empty() ? 0
                                                : LabelFormat(static_cast<int>(majors.size()),
                                                              majors.front().Label * unit, majors.back().Label * unit);
    const int width = format >> 8;
    const int decimals = format & 0xFF;
    const float th = TextHeight(LabelFontSize);
    const float dw = DigitWidth(LabelFontSize);
    const float longTick = 0.004f * 4.0f * PlotWidth;
    const auto px = [this](int n) { return PixelToPageX(n); };

    // Labels centred on their ticks; each keeps 8 pixels above the one below.
    float topEdge = 0.0f;
    float xl = x0;
    for (const TTick& tick : majors) {
        const float v = tick.Label * unit;
        const float y = tick.Position - 0.5f * th;
        std::string s;
        if (right) {
            s = FixedText(v, decimals, width);
            xl = x0 + 1.4f * longTick;
        } else {
            s = FixedText(v, decimals);
            xl = x0 - TextWidth(LabelFontSize, s) - 1.2f * longTick;
        }
        if (topEdge > y || !drawn) continue;
        DrawText(s, 0, xl, y, LabelFontSize);
        topEdge = y + th + 8.0f * FUnitsPerPixelX;
    }

    const float tw = TextWidth(TitleFontSize, title);
    // The title's height as a length across the page.
    const float tx = TextExtent(TitleFontSize, title, 0) / FUnitsPerPixelY * FUnitsPerPixelX;
    bool turned = false;
    float xt = 0.0f;
    if (!right) {
        xt = x0 - dw * (static_cast<float>(width) + 0.5f) - tw;
        if (PageToPixelX(xt) < 0) xt = px(2);
        turned = mode == 2 || (mode != 1 && xt + tw > px(PageToPixelX(x0) - 2));
        if (turned) {
            xt = x0 - dw * (static_cast<float>(width) + 3.5f);
            if (xt + tx < 0.0f) xt = px(2);
        }
    } else {
        xt = x0 + dw * (static_cast<float>(width) + 0.5f);
        if (xt + tw > FPageWidth) xt = x0 + 1.4f * longTick;
        turned = mode == 2 || (mode != 1 && xt + tw > FPageWidth);
        if (turned) {
            xt = x0 + dw * (static_cast<float>(width) - 1.0f) + tx;
            if (xt + tx > FPageWidth) xt = FPageWidth - tx + px(2);
        }
    }
    const float halfTitle = 0.5f * TextExtent(TitleFontSize, title, 0);
    const float levelRow = TopIntervalMiddle(ticks, TickMajor) - halfTitle;
    const float yt = turned ? PlotBottom + PlotHeight - TextExtent(TitleFontSize, title, 90) : levelRow;
    Canvas->Font.Color = YTitleColor;
    if (drawn) DrawText(title, turned ? 90 : 0, xt, yt, TitleFontSize);

    // The note stands in the topmost interval beside a turned title, one interval lower
    // beneath a level one.
    const float yn = turned ? levelRow : TopIntervalMiddle(ticks, TickMajor, true) - halfTitle;
    const float w103 = TextWidth(TitleFontSize, "*103");
    const float besideLabels = xl + 0.5f * dw * (static_cast<float>(width) + 0.5f) - 0.5f * w103;
    float xn = 0.0f;
    if (!right)
        xn = turned ? (width < 5 ? xt - tx - w103 : besideLabels)
                    : xl + dw * (static_cast<float>(decimals) + 0.5f) - w103;
    else
        xn = turned ? (width < 5 ? xt : besideLabels) : xl + dw * (static_cast<float>(width - decimals) + 0.5f);
    if (e != 0 && drawn) {
        const std::string exponent = WholeNumber(static_cast<float>(e));
        DrawText("*10", 0, xn, yn, LabelFontSize);
        DrawText(exponent, 0, xn + TextWidth(LabelFontSize, "*10"), yn + 0.5f * TextExtent(LabelFontSize, exponent, 0),
                 ExponentFontSize);
    }
    return turned ? 2 : 1;
}

int TZXGraphic::DrawLogYLabels(const TTickList& ticks, std::string_view title, bool right, float x0,
                               std::uint8_t mode) {
    const bool drawn = mode != 3;
    const float th = TextHeight(LabelFontSize);
    const float dw = DigitWidth(LabelFontSize);
    const float longTick = 0.004f * 4.0f * PlotWidth;
    const auto px = [this](int n) { return PixelToPageX(n); };
    int n = std::fabs(YAxis.FirstTick) >= 10.0f || std::fabs(YAxis.LastTick) >= 10.0f ? 2 : 1;
    if (YAxis.FirstTick < 1.0f || YAxis.LastTick < 1.0f) ++n;
    const float xd = right ? x0 + 1.4f * longTick : x0 - dw * (0.75f * static_cast<float>(n) + 2.0f) - 1.2f * longTick;
    const float xm = right ? xd : x0 - dw - 4.0f * FUnitsPerPixelX;
    const float xe = xd + 2.0f * dw;
    if (drawn)
        for (const TTick& tick : ticks) {
            if (!tick.Labelled) continue;
            const std::string s = WholeNumber(tick.Label);
            if (tick.Kind == TickLabelledMantissa) {
                DrawText(s, 0, xm, tick.Position - 0.5f * th, ExponentFontSize);
            } else {
                DrawText("10", 0, xd, tick.Position - 0.5f * th, LabelFontSize);
                DrawText(s, 0, xe, tick.Position, ExponentFontSize);
            }
        }

    const float tw = TextWidth(TitleFontSize, title);
    const float tx = TextExtent(TitleFontSize, title, 0) / FUnitsPerPixelY * FUnitsPerPixelX;
    bool turned = false;
    float xt = 0.0f;
    if (!right) {
        xt = xd - tw;
        if (PageToPixelX(xt) < 0) xt = px(2);
        turned = mode == 2 || (mode != 1 && xt + tw > px(PageToPixelX(x0) - 2));
        if (turned) {
            xt = xd - px(4);
            if (xt - tx < 0.0f) xt = tx + px(2);
        }
    } else {
        xt = xd + 0.5f * th;
        if (xt + tw > FPageWidth) xt = xd;
        turned = mode == 2 || (mode != 1 && xt + tw > FPageWidth);
        if (turned) {
            xt = xd + 2.5f * dw + px(4) + tx;
            if (xt + tx > FPageWidth) xt = FPageWidth - px(2);
        }
    }
    const float yt = turned ? PlotBottom + PlotHeight - TextExtent(TitleFontSize, title, 90)
                            : TopIntervalMiddle(ticks, TickDecade) - 0.5f * TextExtent(TitleFontSize, title, 0);
    Canvas->Font.Color = YTitleColor;
    if (drawn) DrawText(title, turned ? 90 : 0, xt, yt, TitleFontSize);
    return turned ? 2 : 1;
}

} // namespace zx
