// The host's model files with any text: either a model within the documented limits, whose
// run starts and gives its first samples at 0, h, 2h, ... as finite values or stops with a
// message, or a German message naming a line of the file.
#include "fuzz/FuzzCheck.h"
#include "simhost/HostModel.h"
#include "simhost/ProcessRun.h"

#include <algorithm>
#include <cmath>

using loopsmith::fuzz::IsValidUtf8;

namespace {

constexpr int MaxOrder = 20;
constexpr std::size_t SamplesTried = 20;

void CheckModel(const simhost::THostModel& model, const std::string& detail) {
    FUZZ_CHECK(std::isfinite(model.StepSize) && model.StepSize > 0.0L, detail);
    FUZZ_CHECK(std::isfinite(model.Duration) && model.Duration >= model.StepSize, detail);
    FUZZ_CHECK(simhost::SampleCount(model) <= simhost::MaxSamples, detail);
    FUZZ_CHECK(model.DeadTime >= 0.0L && model.DeadTime <= model.Duration, detail);
    FUZZ_CHECK(!model.ControllerGain || *model.ControllerGain > 0.0L, detail);
    FUZZ_CHECK(model.StepTime >= 0.0L, detail);
    const int numerator = simhost::PolynomialDegree(model.Process.Numerator);
    const int denominator = simhost::PolynomialDegree(model.Process.Denominator);
    FUZZ_CHECK(denominator >= 0 && denominator <= MaxOrder && numerator <= denominator, detail);
    FUZZ_CHECK(std::is_sorted(model.EnableSchedule.begin(), model.EnableSchedule.end(),
                              [](const auto& a, const auto& b) { return a.Time < b.Time; }),
               detail);

    try {
        simhost::TProcessRun run(model);
        FUZZ_CHECK(run.SampleCount() == simhost::SampleCount(model), detail);
        simhost::THostSample sample;
        for (std::size_t k = 0; k < SamplesTried && run.Next(sample); ++k) {
            FUZZ_CHECK(std::fabs(sample.Time - static_cast<long double>(k) * model.StepSize) <= model.StepSize * 1e-9L,
                       detail);
            FUZZ_CHECK(std::isfinite(sample.ProcessInput) && std::isfinite(sample.ProcessOutput) &&
                           std::isfinite(sample.Enable),
                       detail);
        }
    } catch (const simhost::EHostSimulation& stop) { FUZZ_CHECK(std::string_view(stop.what()).size() > 0, detail); }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const simhost::THostModelResult result = simhost::ParseHostModel(text);
    const std::string detail = "model \"" + std::string(text) + "\" error \"" + result.Error + "\"";
    FUZZ_CHECK(result.Model.has_value() == result.Error.empty(), detail);
    if (result.Model) {
        CheckModel(*result.Model, detail);
        return 0;
    }
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    FUZZ_CHECK(result.ErrorLine >= 0 && result.ErrorLine <= lines, detail);
    if (result.ErrorLine > 0)
        FUZZ_CHECK(result.Error.rfind("Zeile " + std::to_string(result.ErrorLine), 0) == 0, detail);
    if (IsValidUtf8(text)) FUZZ_CHECK(IsValidUtf8(result.Error), detail);
    return 0;
}
