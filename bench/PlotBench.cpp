// Drawing a curve of a million samples into a 600 × 400 view through the Qt canvas: the
// plot object's curve drawing (columns merged where the pixels stay the same) against the
// plain drawing that hands every segment to the painter, measured in the same run.
#include "platform/ZXQtCanvas.h"
#include "plot/ZXGraphic.h"
#include "signals/ZXList.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace {

using zx::TSingleList;
using zx::TZXGraphic;

constexpr int Samples = 1000000;

struct TRecord {
    TSingleList Times;
    TSingleList Values;
    TRecord() {
        std::uint32_t state = 12345u;
        Times.Reserve(Samples);
        Values.Reserve(Samples);
        for (int i = 0; i < Samples; ++i) {
            state = state * 1664525u + 1013904223u;
            const float noise = static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
            const float t = static_cast<float>(i) * 2e-5f;
            Times.Add(t);
            Values.Add(std::sin(t * 0.8f) + 0.2f * noise);
        }
    }
};

const TRecord& Record() {
    static const TRecord record;
    return record;
}

// One view's paint: clear, bind, scale from the lists, then the curve by draw.
template <class Draw>
void PaintView(benchmark::State& state, Draw&& draw) {
    const TRecord& record = Record();
    QImage image(600, 400, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        zx::platform::TZXQtCanvas canvas(painter);
        TZXGraphic graphic(canvas, {0, 0, 600, 400});
        graphic.SetPlotArea(true, 0.1f, 0.2f, 0.8f, 0.75f);
        graphic.SetXRange(record.Times);
        graphic.SetYRange(record.Values);
        canvas.Pen.Width = static_cast<int>(state.range(0));
        canvas.Pen.Color = zx::RGBColor(128, 0, 0);
        draw(graphic, record);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * Samples);
}

void BM_DrawCurve(benchmark::State& state) {
    PaintView(state, [](TZXGraphic& g, const TRecord& r) { g.DrawCurve(r.Times, r.Values); });
}

void BM_SegmentBySegmentBaseline(benchmark::State& state) {
    PaintView(state, [](TZXGraphic& g, const TRecord& r) {
        g.SetClipRect(g.PlotLeft, g.PlotBottom, g.PlotLeft + g.PlotWidth, g.PlotBottom + g.PlotHeight);
        const auto times = r.Times.Samples();
        const auto values = r.Values.Samples();
        g.MoveTo(g.WorldToPageX(times[0]), g.WorldToPageY(values[0]));
        for (std::size_t i = 1; i < times.size(); ++i) g.LineTo(g.WorldToPageX(times[i]), g.WorldToPageY(values[i]));
        g.SetClipRect(0.0f, 0.0f, g.PageWidth(), g.PageHeight());
    });
}

BENCHMARK(BM_DrawCurve)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SegmentBySegmentBaseline)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Keeps each run's time per paint for the ratios printed at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Milliseconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                Milliseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* width : {"1", "2"}) {
        const double curve = reporter.Milliseconds["BM_DrawCurve/" + std::string(width)];
        const double plain = reporter.Milliseconds["BM_SegmentBySegmentBaseline/" + std::string(width)];
        if (curve > 0.0 && plain > 0.0)
            std::printf("pen width %s: DrawCurve %.1f ms, segment by segment %.1f ms, ratio %.1f\n", width, curve,
                        plain, plain / curve);
    }
    benchmark::Shutdown();
    return 0;
}
