// Panels of the closed-loop drawing.
#include "closedloop/ClosedLoopDrawing.h"

#include "signals/ZXList.h"

#include <algorithm>
#include <cmath>

namespace loopsmith {
namespace {

void Fill(zx::TSingleList& list, const std::vector<double>& values) {
    list.Reserve(static_cast<int>(values.size()));
    for (double v : values) list.Add(static_cast<float>(v));
}

struct TRange {
    float Low, High;
};

// The values' range with the reference and 0 in it and a margin. An unstable loop's range is
// cut at three times what the response reached in its first quarter, so that the growth runs
// out of the panel instead of flattening the start.
TRange ValueRange(const std::vector<double>& values, double reference, bool cut) {
    double low = std::min(0.0, reference), high = std::max(0.0, reference);
    for (double v : values) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    if (cut) {
        double early = std::fabs(reference);
        for (std::size_t i = 0; i < values.size() / 4; ++i) early = std::max(early, std::fabs(values[i]));
        low = std::max(low, -3.0 * early);
        high = std::min(high, 3.0 * early);
    }
    const double margin = std::max(0.05 * (high - low), 1e-6);
    return {static_cast<float>(low - margin), static_cast<float>(high + margin)};
}

void Line(zx::TZXGraphic& g, float x1, float y1, float x2, float y2, zx::TColor colour) {
    g.MoveTo(g.WorldToPageX(x1), g.WorldToPageY(y1));
    g.DrawLineTo(1, colour, g.WorldToPageX(x2), g.WorldToPageY(y2));
}

struct TPanel {
    const TLoopResponse* Response;
    bool ControllerOutput;
    double Reference; // the set-point, or 0 for the disturbance
    double Final;
    const char* Title;
};

void DrawPanel(zx::TZXGraphic& g, zx::TZXCanvas& canvas, const TPanel& panel, bool stable, float left, float bottom,
               float width, float height) {
    const TLoopResponse& r = *panel.Response;
    if (r.Time.size() < 2) return;
    g.SetPlotArea(true, left + 0.16f * width, bottom + 0.2f * height, 0.78f * width, 0.66f * height);
    // The fonts follow the width; on a low panel the tick labels with "t/s" below them and the
    // panel's title above need more than their share of the height, or they are cut.
    const float text = g.TextHeight(g.LabelFontSize);
    const float below = std::max(0.2f * height, 2.4f * text), above = std::max(0.14f * height, 1.4f * text);
    if (below + above < 0.8f * height)
        g.SetPlotArea(false, g.PlotLeft, bottom + below, g.PlotWidth, height - below - above);
    const std::vector<double>& values = panel.ControllerOutput ? r.Controller : r.Output;
    zx::TSingleList time, curve;
    Fill(time, r.Time);
    Fill(curve, values);
    g.XExactRange = true;
    g.SetXRange(time);
    g.DrawXAxis("t/s", 3);
    const TRange range = ValueRange(values, panel.ControllerOutput ? 0.0 : panel.Reference, !stable);
    g.SetYRangeValues(range.Low, range.High, g.PlotHeight);
    g.YTitleColor = stable ? zx::clBlack : UnstableColor;
    g.DrawYAxis(panel.ControllerOutput ? "u" : "y", 1, 0);
    const float t0 = time.Value(0), t1 = time.Value(time.Count() - 1);
    if (!panel.ControllerOutput) {
        Line(g, t0, float(panel.Reference), t1, float(panel.Reference), SetPointColor);
        if (stable && panel.Final != 0.0) {
            const double band = 0.02 * std::fabs(panel.Final);
            for (double edge : {panel.Final - band, panel.Final + band})
                Line(g, t0, float(edge), t1, float(edge), SetPointColor);
        }
    }
    canvas.Pen.Width = 2;
    canvas.Pen.Color = stable ? (panel.ControllerOutput ? ControllerCurveColor : LoopCurveColor) : UnstableColor;
    g.DrawCurve(time, curve);
    canvas.Pen.Width = 1;
    g.DrawFrame();
    const int size = g.LabelFontSize;
    canvas.Font.Color = zx::clBlack;
    g.DrawText(panel.Title, 0, g.PlotLeft, g.PlotBottom + g.PlotHeight + 0.2f * g.TextHeight(size), size);
    if (!stable) {
        canvas.Font.Color = UnstableColor;
        canvas.Font.Bold = true;
        g.DrawText("instabil", 0, g.PlotLeft + 0.6f * g.PlotWidth,
                   g.PlotBottom + g.PlotHeight + 0.2f * g.TextHeight(size), size);
        canvas.Font.Bold = false;
        canvas.Font.Color = zx::clBlack;
    }
}

} // namespace

void DrawClosedLoop(zx::TZXGraphic& g, zx::TZXCanvas& canvas, const TLoopCheck& check, const std::string& title,
                    float left, float bottom, float width, float height) {
    const bool stable = check.Figures.Stable;
    const float titleRoom = 0.07f * height;
    const float panelWidth = width / 2.0f, panelHeight = (height - titleRoom) / 2.0f;
    const TPanel panels[] = {
        {&check.Simulation.SetPoint, false, 1.0, check.Final.SetPoint, "Führung: Regelgröße y"},
        {&check.Simulation.SetPoint, true, 1.0, check.Final.SetPoint, "Führung: Stellgröße u"},
        {&check.Simulation.Disturbance, false, 0.0, check.Final.Disturbance, "Störung am Prozesseingang: y"},
        {&check.Simulation.Disturbance, true, 0.0, check.Final.Disturbance, "Störung am Prozesseingang: u"},
    };
    for (int i = 0; i < 4; ++i) {
        const float x = left + (i < 2 ? 0.0f : panelWidth);
        const float y = bottom + (i % 2 == 0 ? panelHeight : 0.0f);
        DrawPanel(g, canvas, panels[i], stable, x, y, panelWidth, panelHeight);
    }
    canvas.Font.Color = stable ? zx::clBlack : UnstableColor;
    canvas.Font.Bold = true;
    const int size = g.TitleFontSize;
    g.DrawText(stable ? title : title + " – instabil", 0, left + 0.02f * width, bottom + height - g.TextHeight(size),
               size);
    canvas.Font.Bold = false;
    canvas.Font.Color = zx::clBlack;
}

} // namespace loopsmith
