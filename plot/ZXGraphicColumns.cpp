// Solid curves of long records, drawn column by column: for each pixel column the first and
// last sample and the extremes in between, found by bisection of the time list and through
// the lists' block summaries. The segments handed on are those that the column weeder makes
// of the full sample sequence, so the pixels are those of the segment-by-segment drawing.
#include "plot/ZXGraphic.h"

#include "plot/ZXColumnWeeder.h"
#include "plot/ZXWorldMapping.h"
#include "signals/ZXList.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace zx {
namespace {

// A mapping that keeps (or, for Y, reverses) the order of the values: the extremes of some
// samples then map to the extremes of their pixels.
bool MapsInOrder(const TAxisScale& axis, bool mustRise) {
    return std::isfinite(axis.Start) && std::isfinite(axis.Scale) &&
           (mustRise ? axis.Scale > 0.0f : axis.Scale != 0.0f);
}

struct TRowSpan {
    int Low = INT_MAX;
    int High = INT_MIN;
};

} // namespace

bool TZXGraphic::DrawCurveByColumns(const TSingleList& xList, const TSingleList& yList, int first, int last,
                                    TPixelPathSink& path) {
    if (!MapsInOrder(XAxis, true) || !MapsInOrder(YAxis, false)) return false;
    const bool xLog = IsXLogAxis();
    const bool yLog = IsYLogAxis();
    const auto xs = xList.Samples();
    const auto ys = yList.Samples();
    const TPixelRect clip = FClipRect;
    // Exactly the conversions of the point-by-point drawing.
    const auto column = [&](int i) { return PageToPixelX(ClampPageX(WorldToPage(xLog, XAxis, PlotLeft, xs[i]))); };
    const auto row = [&](float v) { return PageToPixelY(ClampPageY(WorldToPage(yLog, YAxis, PlotBottom, v))); };
    const auto point = [&](int i) { return TPixelPoint{column(i), row(ys[i])}; };
    const auto clampedRow = [&](float v) { return std::clamp(row(v), clip.YMin, clip.YMax); };
    const auto rowsOf = [&](const TSampleRange& range) {
        TRowSpan rows;
        const auto add = [&](float v) {
            const int z = clampedRow(v);
            rows.Low = std::min(rows.Low, z);
            rows.High = std::max(rows.High, z);
        };
        if (range.HasValue()) {
            add(range.Min);
            add(range.Max);
        }
        if (range.HasNaN) add(std::numeric_limits<float>::quiet_NaN());
        return rows;
    };
    // The last sample from `from` on (whose column is at most c) that lies in a column up
    // to c: galloping, then bisecting.
    const auto lastUpToColumn = [&](int from, int c) {
        int lo = from;
        int hi = last + 1;
        for (int step = 1; step <= last - lo; step *= 2) {
            if (column(lo + step) > c) {
                hi = lo + step;
                break;
            }
            lo += step;
        }
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            (column(mid) <= c ? lo : hi) = mid;
        }
        return lo;
    };
    // The last sample of a … b − 1 off row z; the summary skips whole blocks on it.
    const auto lastOffRow = [&](int a, int b, int z) {
        constexpr int Block = static_cast<int>(TSampleSummary::BlockSize);
        for (int end = b; end > a;) {
            const int start = std::max(a, (end - 1) / Block * Block);
            const TRowSpan rows = rowsOf(yList.Range(start, end - 1));
            if (rows.Low != z || rows.High != z)
                for (int k = end - 1; k >= start; --k)
                    if (clampedRow(ys[k]) != z) return k;
            end = start;
        }
        return a;
    };
    // The samples a … b of column c, as the weeder replaces them.
    const auto drawRun = [&](int a, int b, int c) {
        const int lastRow = clampedRow(ys[b]);
        const TRowSpan all = rowsOf(yList.Range(a, b));
        if (all.Low != all.High) {
            // The last row was left earlier when it was reached before the final stay on it.
            bool covered = all.Low < lastRow && lastRow < all.High;
            if (!covered) {
                const TRowSpan before = rowsOf(yList.Range(a, lastOffRow(a, b, lastRow)));
                covered = lastRow == all.Low ? before.Low == lastRow : before.High == lastRow;
            }
            DrawColumnRun(path, c, clampedRow(ys[a]), all.Low, all.High, lastRow, covered);
        }
        path.MoveTo(point(b));
    };

    // Segments between samples left of the clip rectangle are all rejected, as are those
    // right of it: the drawing starts at the last sample on the left and ends after the
    // first on the right.
    int a = column(first) < clip.XMin ? lastUpToColumn(first, clip.XMin - 1) : first;
    path.MoveTo(point(a));
    for (;;) {
        const int c = column(a);
        if (c > clip.XMax) break;
        const int b = lastUpToColumn(a, c);
        if (b > a) drawRun(a, b, c);
        if (b == last) break;
        a = b + 1;
        path.LineTo(point(a));
    }
    path.MoveTo(point(last));
    return true;
}

} // namespace zx
