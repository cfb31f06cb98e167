#include "cli/StepThumbnail.h"

#include "common/ZXFormat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace loopsmith::cli {
namespace {

struct TPoint {
    double X, Y;
};

// Per pixel column the first, lowest, highest and last sample, in time order, so that the
// thinned line passes through every extreme the full one has.
std::vector<TPoint> Thinned(const zx::TSingleList& time, const zx::TSingleList& values, double t0, double t1,
                            int width) {
    std::vector<TPoint> points;
    const int n = std::min(time.Count(), values.Count());
    int column = -1;
    std::size_t first = 0;
    auto flush = [&] {
        if (column < 0 || points.size() - first < 4) return;
        // Keep the first and last of the column and its two extremes between them.
        auto [low, high] = std::minmax_element(points.begin() + static_cast<std::ptrdiff_t>(first), points.end(),
                                               [](const TPoint& a, const TPoint& b) { return a.Y < b.Y; });
        std::vector<TPoint> kept{points[first]};
        if (low < high)
            kept.insert(kept.end(), {*low, *high});
        else
            kept.insert(kept.end(), {*high, *low});
        kept.push_back(points.back());
        points.resize(first);
        points.insert(points.end(), kept.begin(), kept.end());
    };
    for (int i = 0; i < n; ++i) {
        const double t = time.Value(i), y = values.Value(i);
        if (!std::isfinite(t) || !std::isfinite(y)) continue;
        const int c = t1 > t0 ? static_cast<int>(std::floor((t - t0) / (t1 - t0) * (width - 1))) : 0;
        if (c != column) {
            flush();
            column = c;
            first = points.size();
        }
        points.push_back({t, y});
    }
    flush();
    return points;
}

std::string Polyline(const std::vector<TPoint>& points, double t0, double t1, double y0, double y1, int width,
                     int height, const char* colour) {
    if (points.empty()) return {};
    const double margin = 2.0;
    std::string text = "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"1\" points=\"";
    for (const TPoint& p : points) {
        const double x = t1 > t0 ? margin + (p.X - t0) / (t1 - t0) * (width - 2 * margin) : margin;
        const double y = y1 > y0 ? height - margin - (p.Y - y0) / (y1 - y0) * (height - 2 * margin) : height / 2.0;
        text += zx::FormatValue("%.1f", x) + "," + zx::FormatValue("%.1f", y) + " ";
    }
    text.back() = '"';
    return text + "/>";
}

std::pair<double, double> Span(const std::vector<TPoint>& points) {
    if (points.empty()) return {0.0, 0.0};
    const auto [low, high] =
        std::minmax_element(points.begin(), points.end(), [](const TPoint& a, const TPoint& b) { return a.Y < b.Y; });
    return {low->Y, high->Y};
}

} // namespace

std::string StepThumbnailSvg(const zx::TSingleList& time, const zx::TSingleList& input, const zx::TSingleList& output,
                             int width, int height) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
                      std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " +
                      std::to_string(height) + "\"><rect x=\"0.5\" y=\"0.5\" width=\"" + std::to_string(width - 1) +
                      "\" height=\"" + std::to_string(height - 1) + "\" fill=\"white\" stroke=\"#c0c0c0\"/>";
    if (time.Count() >= 2) {
        const double t0 = time.Value(0), t1 = time.Value(time.Count() - 1);
        const std::vector<TPoint> in = Thinned(time, input, t0, t1, width);
        const std::vector<TPoint> out = Thinned(time, output, t0, t1, width);
        // Each signal on its own scale: the picture shows shapes, not values.
        const auto [inLow, inHigh] = Span(in);
        const auto [outLow, outHigh] = Span(out);
        svg += Polyline(in, t0, t1, inLow, inHigh, width, height, "#2060c0");
        svg += Polyline(out, t0, t1, outLow, outHigh, width, height, "#c03020");
    }
    return svg + "</svg>";
}

} // namespace loopsmith::cli
