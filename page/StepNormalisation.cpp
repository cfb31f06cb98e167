#include "page/StepNormalisation.h"

#include "page/LoopsmithPageModel.h"

#include <cmath>

namespace loopsmith {
namespace {

constexpr TPageField Parameters[] = {TPageField::tStartEdit, TPageField::tEndEdit, TPageField::InOffsetEdit,
                                     TPageField::OutOffsetEdit};

std::size_t ParameterIndex(TPageField parameter) {
    for (std::size_t i = 0; i < std::size(Parameters); ++i)
        if (Parameters[i] == parameter) return i;
    return std::size(Parameters);
}

} // namespace

TStepNormalisation StepNormalisationOf(const TStepFinding& finding, const TNormalisationValues& given) {
    TStepNormalisation step;
    step.tStart = given.tStart.value_or(finding.Time);
    step.tEnd = given.tEnd.value_or(finding.WindowEnd);
    step.InOffset = given.InOffset.value_or(finding.InputBefore);
    step.OutOffset = given.OutOffset.value_or(finding.OutputBefore);
    step.InputHeight = finding.InputAfter - finding.InputBefore;
    step.OutputHeight = finding.OutputAfter - finding.OutputBefore;
    step.MirrorInput = finding.Downward;
    step.MirrorOutput = finding.Downward != finding.ReverseActing;
    step.Given = given;
    return step;
}

std::optional<TStepFinding> AdoptMeasuredRecord(TLoopsmithPage& page, std::span<const float> time,
                                                std::span<const float> input, std::span<const float> output,
                                                bool hasInput, const TRecordNormalisation& how) {
    const bool search = how.SearchStep && hasInput;
    page.AdoptRecord(time, input, output, search ? TNormalisationValues{} : how.Given);
    if (!search) return std::nullopt;
    return NormaliseRecordAtStep(page, time, input, output, how);
}

TStepFinding NormaliseRecordAtStep(TLoopsmithPage& page, std::span<const float> time, std::span<const float> input,
                                   std::span<const float> output, const TRecordNormalisation& how) {
    TStepFinding finding = FindStep(time, input, output, how.StepChoice);
    page.NormaliseAtStep(StepNormalisationOf(finding, how.Given));
    return finding;
}

void TLoopsmithPage::ForgetExact(TPageField parameter) {
    if (const std::size_t i = ParameterIndex(parameter); i < FExact.size()) FExact[i].reset();
}

long double TLoopsmithPage::NormalisationValue(TPageField parameter) {
    const std::size_t i = ParameterIndex(parameter);
    if (i < FExact.size() && FExact[i]) return *FExact[i];
    return FFields.RealValue(parameter);
}

void TLoopsmithPage::NormaliseAtStep(const TStepNormalisation& step) {
    const long double window = std::fabs(step.tEnd - step.tStart);
    const struct {
        long double Value;
        bool Given;
        long double Scale;
    } values[] = {{step.tStart, step.Given.tStart.has_value(), window},
                  {step.tEnd, step.Given.tEnd.has_value(), window},
                  {step.InOffset, step.Given.InOffset.has_value(), std::fabs(step.InputHeight)},
                  {step.OutOffset, step.Given.OutOffset.has_value(), std::fabs(step.OutputHeight)}};
    for (std::size_t i = 0; i < std::size(Parameters); ++i) {
        WriteParameter(Parameters[i], values[i].Value);
        const long double shown = FFields.RealValue(Parameters[i]);
        const bool moved = std::fabs(shown - values[i].Value) > ExactShare * values[i].Scale;
        FExact[i] = !values[i].Given && moved ? std::optional<long double>(values[i].Value) : std::nullopt;
    }
    FMirrorInput = step.MirrorInput;
    FMirrorOutput = step.MirrorOutput;
    BuildNormalisedSignals();
}

} // namespace loopsmith
