// Repainting a 600 × 400 view of 10^5, 10^6 and 10^7 samples through the Qt canvas: the plot
// object's curve drawing (column by column from the lists' summaries) against the plain
// drawing that hands every segment to the painter, measured in the same run. The view's
// paint scales both axes from the lists and draws the time axis, as a signal view does.
// The views' 2-pixel lines are filled from learned shapes; the same repaint with every line
// stroked by the painter is their baseline.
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
#include <memory>
#include <string>
#include <thread>

namespace {

using zx::TSingleList;
using zx::TZXGraphic;

// A noisy slow sine sampled every millisecond, as a long recording gives it.
struct TRecord {
    TSingleList Times;
    TSingleList Values;
    explicit TRecord(int samples) {
        std::uint32_t state = 12345u;
        Times.Reserve(samples);
        Values.Reserve(samples);
        for (int i = 0; i < samples; ++i) {
            state = state * 1664525u + 1013904223u;
            const float noise = static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
            const float t = static_cast<float>(static_cast<long double>(i) * 0.001L);
            Times.Add(t);
            Values.Add(std::sin(t * 0.8f * 1e6f / static_cast<float>(samples)) + 0.2f * noise);
        }
    }
};

const TRecord& Record(int samples) {
    static std::map<int, std::unique_ptr<TRecord>> records;
    auto& record = records[samples];
    if (!record) record = std::make_unique<TRecord>(samples);
    return *record;
}

// How a repaint draws its wide lines: filled from learned shapes, or every line stroked by
// the painter; afresh runs each paint on a new thread, whose store of shapes is empty (and
// whose font caches are cold), as in the first paint after start.
struct TLines {
    zx::platform::TWideLines WideLines = zx::platform::TWideLines::Filled;
    bool Afresh = false;
};

// One view's paint: clear, bind, scale from the lists, the time axis, then the curve by draw.
template <class Draw>
void PaintView(benchmark::State& state, Draw&& draw, TLines lines = {}) {
    const int samples = static_cast<int>(state.range(0));
    const TRecord& record = Record(samples);
    QImage image(600, 400, QImage::Format_RGB32);
    const auto paint = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        zx::platform::TZXQtCanvas canvas(painter, lines.WideLines);
        TZXGraphic graphic(canvas, {0, 0, 600, 400});
        graphic.SetPlotArea(true, 0.1f, 0.2f, 0.8f, 0.75f);
        graphic.SetXRange(record.Times);
        graphic.DrawXAxis("Time/s", 3);
        graphic.SetYRange(record.Values);
        canvas.Pen.Width = static_cast<int>(state.range(1));
        canvas.Pen.Color = zx::RGBColor(128, 0, 0);
        draw(graphic, record);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    };
    for (auto _ : state) {
        if (lines.Afresh)
            std::thread(paint).join();
        else
            paint();
    }
    state.SetItemsProcessed(state.iterations() * samples);
}

void DrawTheCurve(TZXGraphic& g, const TRecord& r) {
    g.DrawCurve(r.Times, r.Values);
}

void BM_RepaintView(benchmark::State& state) {
    PaintView(state, DrawTheCurve);
}

void BM_RepaintViewStrokedBaseline(benchmark::State& state) {
    PaintView(state, DrawTheCurve, {zx::platform::TWideLines::Stroked, false});
}

// The first paint after start: every shape the view needs is learned during it.
void BM_FirstRepaintView(benchmark::State& state) {
    PaintView(state, DrawTheCurve, {zx::platform::TWideLines::Filled, true});
}

void BM_FirstRepaintViewStrokedBaseline(benchmark::State& state) {
    PaintView(state, DrawTheCurve, {zx::platform::TWideLines::Stroked, true});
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

BENCHMARK(BM_RepaintView)->ArgsProduct({{100000, 1000000, 10000000}, {1, 2}})->Unit(benchmark::kMillisecond);
// The paint runs on its own thread: real time, not this thread's.
BENCHMARK(BM_FirstRepaintView)
    ->ArgsProduct({{100000, 1000000, 10000000}, {2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstRepaintViewStrokedBaseline)
    ->ArgsProduct({{100000, 1000000, 10000000}, {2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RepaintViewStrokedBaseline)
    ->ArgsProduct({{100000, 1000000, 10000000}, {2}})
    ->Unit(benchmark::kMillisecond);
// A wide pen makes the painter's plain drawing slower still; one pixel is the kind baseline.
BENCHMARK(BM_SegmentBySegmentBaseline)
    ->ArgsProduct({{100000, 1000000, 10000000}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Keeps each run's time per paint for the ratios printed at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Milliseconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) Milliseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double Of(const std::string& name) { return Milliseconds[name]; }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* width : {"1", "2"}) {
        const double small = reporter.Of("BM_RepaintView/100000/" + std::string(width));
        for (const char* samples : {"100000", "1000000", "10000000"}) {
            const double view = reporter.Of("BM_RepaintView/" + std::string(samples) + "/" + width);
            const double plain = reporter.Of("BM_SegmentBySegmentBaseline/" + std::string(samples) + "/1");
            if (view > 0.0 && small > 0.0)
                std::printf("pen width %s, %9s samples: repaint %.2f ms, %.2f x the 10^5 repaint", width, samples, view,
                            view / small);
            if (view > 0.0 && plain > 0.0)
                std::printf(", segment by segment (1 pixel) %.1f ms, ratio %.0f", plain, plain / view);
            const std::string args = std::string(samples) + "/" + width;
            const double stroked = reporter.Of("BM_RepaintViewStrokedBaseline/" + args);
            if (view > 0.0 && stroked > 0.0)
                std::printf(", every line stroked %.2f ms, ratio %.2f", stroked, stroked / view);
            const double first = reporter.Of("BM_FirstRepaintView/" + args + "/real_time");
            const double firstStroked = reporter.Of("BM_FirstRepaintViewStrokedBaseline/" + args + "/real_time");
            if (first > 0.0 && firstStroked > 0.0)
                std::printf("; first paint %.2f ms, every line stroked %.2f ms, ratio %.2f", first, firstStroked,
                            firstStroked / first);
            std::printf("\n");
        }
    }
    std::printf("targets: at 10^7 samples at most 5 ms and at most 2 x the 10^5 repaint\n");
    benchmark::Shutdown();
    return 0;
}
