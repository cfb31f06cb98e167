// A line chart as SVG for the reports: curves over a common time axis with a frame, a few
// rounded ticks on both axes and a legend, so that a report shows its curves without a
// window and stays one self-contained file.
#pragma once

#include <string>
#include <vector>

namespace loopsmith {

struct TSvgCurve {
    std::string Label;
    std::string Colour; // an SVG colour
    std::vector<double> Time;
    std::vector<double> Value;
};

// width × height pixels; title above the frame. Points that are not finite are left out; a
// chart without points shows its frame alone.
std::string SvgChart(const std::vector<TSvgCurve>& curves, std::string_view title, std::string_view timeLabel,
                     int width = 720, int height = 260);

// Nice tick values (1, 2 or 5 times a power of ten apart) that cover [low, high].
std::vector<double> NiceTicks(double low, double high, int wanted);

} // namespace loopsmith
