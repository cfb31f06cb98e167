#include "report/SvgChart.h"

#include "report/LoopReportData.h"
#include "common/ZXFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace loopsmith {
namespace {

std::string Number(double value) {
    return zx::FormatValue("%.1f", static_cast<long double>(value));
}

std::string TickText(double value) {
    if (std::fabs(value) < 1e-12) value = 0.0;
    return zx::FormatValue("%g", static_cast<long double>(value));
}

} // namespace

std::vector<double> NiceTicks(double low, double high, int wanted) {
    std::vector<double> ticks;
    if (!(high > low) || !std::isfinite(low) || !std::isfinite(high) || wanted < 1) return ticks;
    const double rough = (high - low) / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough) {
            step = factor * power;
            break;
        }
    for (double t = std::ceil(low / step) * step; t <= high + step * 1e-9; t += step) ticks.push_back(t);
    return ticks;
}

std::string SvgChart(const std::vector<TSvgCurve>& curves, std::string_view title, std::string_view timeLabel,
                     int width, int height) {
    const double left = 64, right = 16, top = 28, bottom = 40;
    const double plotWidth = width - left - right, plotHeight = height - top - bottom;
    double t0 = std::numeric_limits<double>::infinity(), t1 = -t0, y0 = t0, y1 = -t0;
    for (const TSvgCurve& curve : curves)
        for (std::size_t i = 0; i < std::min(curve.Time.size(), curve.Value.size()); ++i) {
            if (!std::isfinite(curve.Time[i]) || !std::isfinite(curve.Value[i])) continue;
            t0 = std::min(t0, curve.Time[i]);
            t1 = std::max(t1, curve.Time[i]);
            y0 = std::min(y0, curve.Value[i]);
            y1 = std::max(y1, curve.Value[i]);
        }
    const bool empty = !(t1 >= t0);
    if (!empty && !(y1 > y0)) {
        y0 -= 0.5;
        y1 += 0.5;
    }
    if (!empty && !(t1 > t0)) t1 = t0 + 1.0;
    if (!empty) {
        // Room above and below, so that a level at the extremes does not lie on the frame.
        const double pad = 0.05 * (y1 - y0);
        y0 -= pad;
        y1 += pad;
    }
    auto x = [&](double t) { return left + (t - t0) / (t1 - t0) * plotWidth; };
    auto y = [&](double v) { return top + plotHeight - (v - y0) / (y1 - y0) * plotHeight; };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
                      std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " +
                      std::to_string(height) +
                      "\" font-family=\"Liberation Sans, Arial, sans-serif\" font-size=\"11\">";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>";
    svg += "<text x=\"" + Number(left) + "\" y=\"16\" font-size=\"13\" font-weight=\"bold\">" + HtmlEscaped(title) +
           "</text>";
    svg += "<rect x=\"" + Number(left) + "\" y=\"" + Number(top) + "\" width=\"" + Number(plotWidth) + "\" height=\"" +
           Number(plotHeight) + "\" fill=\"none\" stroke=\"#808080\"/>";
    if (!empty) {
        for (double t : NiceTicks(t0, t1, 8))
            svg += "<line x1=\"" + Number(x(t)) + "\" y1=\"" + Number(top) + "\" x2=\"" + Number(x(t)) + "\" y2=\"" +
                   Number(top + plotHeight) + "\" stroke=\"#e4e4e4\"/><text x=\"" + Number(x(t)) + "\" y=\"" +
                   Number(top + plotHeight + 14) + "\" text-anchor=\"middle\">" + TickText(t) + "</text>";
        for (double v : NiceTicks(y0, y1, 5))
            svg += "<line x1=\"" + Number(left) + "\" y1=\"" + Number(y(v)) + "\" x2=\"" + Number(left + plotWidth) +
                   "\" y2=\"" + Number(y(v)) + "\" stroke=\"#e4e4e4\"/><text x=\"" + Number(left - 4) + "\" y=\"" +
                   Number(y(v) + 4) + "\" text-anchor=\"end\">" + TickText(v) + "</text>";
        for (const TSvgCurve& curve : curves) {
            // One point per half pixel is all a line of this width can show.
            const std::size_t n = std::min(curve.Time.size(), curve.Value.size());
            const std::size_t stride = std::max<std::size_t>(1, n / static_cast<std::size_t>(2 * plotWidth));
            std::string points;
            for (std::size_t i = 0; i < n; i += stride) {
                if (!std::isfinite(curve.Time[i]) || !std::isfinite(curve.Value[i])) continue;
                points += Number(x(curve.Time[i])) + "," + Number(y(curve.Value[i])) + " ";
            }
            if (!points.empty())
                svg += "<polyline fill=\"none\" stroke=\"" + HtmlEscaped(curve.Colour) +
                       "\" stroke-width=\"1.2\" points=\"" + points + "\"/>";
        }
    }
    svg += "<text x=\"" + Number(left + plotWidth / 2) + "\" y=\"" + Number(height - 6.0) +
           "\" text-anchor=\"middle\">" + HtmlEscaped(timeLabel) + "</text>";
    // The legend inside the frame's upper right corner, a line per curve, on white so that
    // no curve runs through its text.
    std::size_t longest = 0;
    for (const TSvgCurve& curve : curves) longest = std::max(longest, curve.Label.size());
    const double legendWidth = 28.0 + 6.0 * static_cast<double>(longest), legendX = left + plotWidth - legendWidth - 4;
    if (!curves.empty())
        svg += "<rect x=\"" + Number(legendX) + "\" y=\"" + Number(top + 4) + "\" width=\"" + Number(legendWidth) +
               "\" height=\"" + Number(14.0 * static_cast<double>(curves.size()) + 4) +
               "\" fill=\"white\" fill-opacity=\"0.9\" stroke=\"#d0d0d0\"/>";
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const double lineY = top + 14.0 + 14.0 * static_cast<double>(i);
        svg += "<line x1=\"" + Number(legendX + 4) + "\" y1=\"" + Number(lineY - 4) + "\" x2=\"" +
               Number(legendX + 20) + "\" y2=\"" + Number(lineY - 4) + "\" stroke=\"" + HtmlEscaped(curves[i].Colour) +
               "\" stroke-width=\"2\"/><text x=\"" + Number(legendX + 24) + "\" y=\"" + Number(lineY) + "\">" +
               HtmlEscaped(curves[i].Label) + "</text>";
    }
    return svg + "</svg>";
}

} // namespace loopsmith
