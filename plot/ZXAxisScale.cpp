#include "plot/ZXAxisScale.h"

#include "plot/ZXRounding.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <ostream>
#include <utility>

namespace zx {
namespace {

struct TStepRow {
    double Mantissa;
    std::array<int, 4> Subdivisions; // for the choices k = 0 … 3
    std::array<int, 4> MediumPeriod;
};
using TStepRows = std::array<TStepRow, 4>;

constexpr TStepRows DecimalSteps = {{
    {1.0, {1, 2, 5, 10}, {0, 1, 0, 5}},
    {2.0, {1, 2, 4, 10}, {0, 1, 2, 5}},
    {5.0, {1, 5, 10, 10}, {0, 0, 2, 2}},
    {10.0, {1, 2, 5, 10}, {0, 1, 0, 5}},
}};
constexpr TStepRows TimeSteps = {{
    {1.2, {1, 2, 4, 8}, {0, 1, 1, 2}},
    {3.0, {1, 1, 3, 6}, {0, 0, 1, 2}},
    {6.0, {1, 2, 3, 6}, {0, 1, 1, 2}},
    {12.0, {1, 2, 4, 8}, {0, 1, 2, 4}},
}};
// 1.8 stands twice so that every table has four rows.
constexpr TStepRows AngleSteps = {{
    {1.8, {1, 2, 4, 6}, {0, 0, 2, 3}},
    {1.8, {1, 2, 4, 6}, {0, 0, 2, 3}},
    {9.0, {1, 2, 3, 9}, {0, 0, 0, 3}},
    {18.0, {1, 2, 4, 6}, {0, 0, 2, 3}},
}};

const TStepRows& StepRows(std::uint8_t table, double span) {
    if (table == static_cast<std::uint8_t>(TStepTable::Time) && span >= 60.0) return TimeSteps;
    if (table == static_cast<std::uint8_t>(TStepTable::Angle) && span >= 90.0) return AngleSteps;
    return DecimalSteps;
}

// −1 wholly at or below zero, +1 wholly at or above, 0 straddling it.
int SignClass(float dataMin, float dataMax) {
    if (dataMin < 0.0f && dataMax <= 0.0f) return -1;
    if (dataMin >= 0.0f && dataMax > 0.0f) return 1;
    return 0;
}

} // namespace

std::ostream& operator<<(std::ostream& out, const TAxisScale& axis) {
    return out << "{Start " << axis.Start << ", Stop " << axis.Stop << ", Step " << axis.Step << ", FirstTick "
               << axis.FirstTick << ", LastTick " << axis.LastTick << ", Data " << axis.DataMin << " … " << axis.DataMax
               << ", Scale " << axis.Scale << ", Subdivision " << (axis.Subdivision >> 8) << ":"
               << (axis.Subdivision & 0xFF) << "}";
}

void SetDataRange(TAxisScale& axis, float dataMin, float dataMax) {
    if (!std::isfinite(dataMin) || !std::isfinite(dataMax)) {
        dataMin = -1.0f;
        dataMax = 1.0f;
    }
    axis.DataMin = dataMin;
    axis.DataMax = dataMax;
}

void WidenDegenerateRange(TAxisScale& axis) {
    if (std::fabs(axis.DataMax - axis.DataMin) >= 1e-15f) return;
    if (std::fabs(axis.DataMin) < 1e-30f) {
        axis.DataMin = -1.0f;
        axis.DataMax = 1.0f;
    } else if (axis.DataMin > 0.0f) {
        axis.DataMin *= 0.95f;
        axis.DataMax *= 1.05f;
    } else {
        axis.DataMin *= 1.05f;
        axis.DataMax *= 0.95f;
    }
}

bool IsLinearOnly(const TAxisScale& axis) {
    return !(axis.DataMax > 0.0f && axis.DataMin > 0.0f && static_cast<double>(axis.DataMax) / axis.DataMin >= 9.999);
}

void ScaleLinearAxis(TAxisScale& axis, const TAxisLayout& layout) {
    if (axis.DataMin > axis.DataMax) std::swap(axis.DataMin, axis.DataMax);
    if (axis.DataMax - axis.DataMin < 1e-30f) {
        if (axis.DataMin > 1e-30f) {
            axis.DataMin *= 0.95f;
            axis.DataMax *= 1.05f;
        } else if (axis.DataMin < -1e-30f) {
            axis.DataMin *= 1.05f;
            axis.DataMax *= 0.95f;
        } else {
            axis.DataMin = -1e-29f;
            axis.DataMax = 1e-29f;
        }
    }
    const double lo = axis.DataMin;
    const double hi = axis.DataMax;
    const double span = hi - lo;
    const int sign = SignClass(axis.DataMin, axis.DataMax);

    // A range narrow against its magnitude needs more label digits and a finer tolerance.
    double t = 0.001;
    int digits = 3;
    if (sign != 0)
        while (10.0 * t >= 0.5 * std::fabs(span / (hi + lo)) && digits < 6) {
            ++digits;
            t *= 0.1;
        }

    int intervals =
        layout.IsX ? std::min(RoundHalfEven(layout.Length / (static_cast<double>(layout.DigitWidth) * (digits + 2))),
                              layout.MaxTicks)
                   : std::min(RoundHalfEven(layout.Length / (3.0 * layout.TextHeight)), layout.MaxTicks);
    const int fewest = layout.ExactRange ? (sign == 0 ? 4 : 3) : (sign == 0 ? 2 : 1);
    intervals = std::max(intervals, fewest);
    const double minorFactor = layout.IsX ? 8.0 : 5.0;

    const TStepRows& rows = StepRows(layout.StepTable, span);
    const double raw = span / intervals;
    const double decade = std::pow(10.0, ShiftedFloor(std::log10(raw)));
    const double mantissa = raw / decade - 10.0 * t;
    std::size_t row = 3;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Mantissa >= mantissa) {
            row = i;
            break;
        }
    // Across nearly the whole single-precision range the next table step may lie beyond it;
    // the largest one that does not takes its place, with an interval or two more.
    while (row > 0 && rows[row].Mantissa * decade > static_cast<double>(FLT_MAX)) --row;
    // The ticks are placed with the step as computed: the single-precision one would be off
    // by more than the tolerance for a narrow range far from zero (1000 / 0.2f < 5000).
    const double step = rows[row].Mantissa * decade;
    axis.Step = static_cast<float>(step);

    // Exact range: the ticks inside the data. Otherwise the axis reaches out to whole steps,
    // its last tick the first multiple of the step at or above the maximum less 0.1 t steps.
    const double innerFirst = std::trunc(lo / step - t + (sign == 1 ? 1.0 : 0.0)) * step;
    const double outerFirst = std::trunc(lo / step + t - (sign == 1 ? 0.0 : 1.0)) * step;
    // Near the single-precision maximum a whole step further would end the axis at an
    // infinity: such an end stops at the data, with its outermost tick inside them.
    const bool startAtData = layout.ExactRange || outerFirst < -static_cast<double>(FLT_MAX);
    const double firstTick = startAtData ? innerFirst : outerFirst;
    const double innerLast = std::trunc((hi - firstTick) / step + 0.1 * t) * step + firstTick;
    const double outerLast = std::trunc((hi - firstTick) / step + 1.0 - 0.1 * t) * step + firstTick;
    const bool stopAtData = layout.ExactRange || outerLast > static_cast<double>(FLT_MAX);
    axis.FirstTick = static_cast<float>(firstTick);
    axis.LastTick = static_cast<float>(stopAtData ? innerLast : outerLast);
    axis.Start = startAtData ? axis.DataMin : axis.FirstTick;
    axis.Stop = stopAtData ? axis.DataMax : axis.LastTick;
    axis.Scale = static_cast<float>(layout.Length / (static_cast<double>(axis.Stop) - axis.Start));

    // The finest subdivision whose minor intervals keep 8 pixels on X and 5 on Y.
    int k = 3;
    while (k > 0 && minorFactor * layout.UnitsPerPixel * rows[row].Subdivisions[k] > step * axis.Scale) --k;
    axis.Subdivision = rows[row].Subdivisions[k] * 256 + rows[row].MediumPeriod[k];
}

void ScaleLogAxis(TAxisScale& axis, const TAxisLayout& layout) {
    if (IsLinearOnly(axis)) {
        ScaleLinearAxis(axis, layout);
        return;
    }
    axis.FirstTick = static_cast<float>(ShiftedFloor(std::log10(axis.DataMin * 1.001)));
    axis.LastTick = static_cast<float>(ShiftedFloor(std::log10(axis.DataMax * 0.999)) + 1.0);
    if (layout.ExactRange) {
        axis.Start = static_cast<float>(std::log10(static_cast<double>(axis.DataMin)));
        axis.Stop = static_cast<float>(std::log10(static_cast<double>(axis.DataMax)));
    } else {
        axis.Start = axis.FirstTick;
        axis.Stop = axis.LastTick;
    }
    axis.Step = std::fabs(axis.LastTick - axis.FirstTick);
    axis.Scale = static_cast<float>(layout.Length / (static_cast<double>(axis.Stop) - axis.Start));

    // From 9 to 10 is the shortest stretch of a decade, from 1 to 2 the longest.
    const double cell = layout.IsX ? layout.DigitWidth : layout.TextHeight;
    const double d9 = std::log10(10.0 / 9.0) * axis.Scale;
    const double d2 = std::log10(2.0) * axis.Scale;
    const int labelMode = d9 > 2.0 * cell ? 10 : d2 > 3.0 * cell ? 3 : 1;
    const int tickMode = d9 > 0.5 * cell ? 10 : d2 > 0.5 * cell ? 3 : 1;
    axis.Subdivision = labelMode * 256 + tickMode;
}

} // namespace zx
