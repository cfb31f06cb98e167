// Time of one step of the closed-loop dialog's slider "schnell ↔ robust" on the heater's
// P-T1-Tt model (KS 0.69, T1 148 s, Tt 16 s): the optimum for the new bound designed and
// checked (OptimumRow) and the loop drawn as the dialog's plot draws it, 900 × 400 pixels.
// Target 50 ms. The baseline in the same run is one closed-loop check of the optimum; the
// ratio says how many checks a step costs.
#include "closedloop/ClosedLoopDrawing.h"
#include "closedloop/ModernComparison.h"
#include "platform/ZXQtCanvas.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace loopsmith;

const TProcessModel Heater{TProcessModelKind::PT1Tt, 0.69, 148.0, 1, 16.0};

void Draw(QImage& image, const TRuleComparisonRow& row) {
    QPainter painter(&image);
    zx::platform::TZXQtCanvas canvas(painter);
    const zx::TDeviceRect rect{0, 0, image.width(), image.height()};
    zx::TZXGraphic graphic(canvas, rect);
    canvas.FillRect(rect.Left, rect.Top, rect.Right, rect.Bottom);
    canvas.Font.Name = "ARIAL";
    graphic.SetMinFontSize(8);
    graphic.MinFontSizeSet = true;
    DrawClosedLoop(graphic, canvas, row.Check, row.Name, 0.0f, 0.0f, 1.0f, 1.0f);
}

// Alternating between two neighbouring positions, as a user drags.
void BM_SliderStep(benchmark::State& state) {
    const auto type = static_cast<TControllerType>(state.range(0));
    QImage image(900, 400, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        TOptimumChoices choices;
        choices.MsMax = (step++ % 2) == 0 ? 1.4 : 1.45;
        const TRuleComparisonRow row = OptimumRow(Heater, type, choices);
        Draw(image, row);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_OneLoopOfTheOptimum(benchmark::State& state) {
    const auto type = static_cast<TControllerType>(state.range(0));
    const TController controller = OptimumRow(Heater, type, {}).Controller;
    for (auto _ : state) benchmark::DoNotOptimize(CheckLoop(Heater, controller));
}

BENCHMARK(BM_SliderStep)->Arg(ctPI)->Arg(ctPID)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLoopOfTheOptimum)->Arg(ctPI)->Arg(ctPID)->Unit(benchmark::kMillisecond);

// Keeps each run's processor time (the machine may be shared) for the ratios at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Milliseconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) Milliseconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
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
    for (const auto& [type, name] : {std::pair{ctPI, "PI"}, std::pair{ctPID, "PID"}}) {
        const double step = reporter.Milliseconds["BM_SliderStep/" + std::to_string(type)];
        const double loop = reporter.Milliseconds["BM_OneLoopOfTheOptimum/" + std::to_string(type)];
        if (step > 0.0 && loop > 0.0)
            std::printf("%-3s slider step %.2f ms (target 50 ms), one closed loop %.3f ms, ratio %.1f\n", name, step,
                        loop, step / loop);
    }
    benchmark::Shutdown();
    return 0;
}
