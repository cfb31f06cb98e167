// The steps of a logged step test found from the data: every jump of the input that stays,
// the one to analyse, its window, the operating point before it, and what the record tells
// about the output (noise, drift, settling). Shared by the import dialog, the context menu
// of the original signals and the command line.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace loopsmith {

// A jump of a signal that stays: Index is its first sample at the new level; the levels are
// robust medians of the stretches before and after.
struct TSignalStep {
    std::size_t Index = 0;
    double Before = 0.0;
    double After = 0.0;
    double Height() const { return After - Before; }
};

struct TStepListing {
    std::vector<TSignalStep> Steps;
    // The sample noise estimated from the differences of neighbouring samples (0 for a
    // signal that is clean or quantised coarser than its noise).
    double Noise = 0.0;
    // The smallest jump taken for a step: well above the noise and a few per cent of the
    // signal's range.
    double Threshold = 0.0;
    // Robust range (1 % to 99 % of the samples).
    double Low = 0.0, High = 0.0;
};

// The median of values (of an even count, the mean of the middle two); NaN for none.
double MedianOf(std::vector<double> values);

// Every jump of values that stays: at least three samples at the new level (a one- or
// two-sample glitch is none), made within three samples (a ramp is none), larger than the
// noise explains.
TStepListing ListSteps(std::span<const float> values);

enum class TStepSource { Found, RecordStart, Given };

struct TStepFinding {
    // Every step of the input, with its time and levels.
    struct TListedStep {
        double Time = 0.0;
        double InputBefore = 0.0;
        double InputAfter = 0.0;
    };
    std::vector<TListedStep> Steps;
    // 0-based into Steps; meaningless when Source is RecordStart.
    std::size_t Chosen = 0;
    TStepSource Source = TStepSource::Found;
    // The step (cursor 1) and the last sample before the next step or the record's end
    // (cursor 2), in the record's time.
    double Time = 0.0;
    double WindowEnd = 0.0;
    std::size_t FirstIndex = 0;
    std::size_t LastIndex = 0;
    // The operating point: the input's and the output's levels before the step.
    double InputBefore = 0.0;
    double InputAfter = 0.0;
    double OutputBefore = 0.0;
    // The output's level at the window's end, over its last tenth.
    double OutputAfter = 0.0;
    bool Downward = false;
    // The output falls where the input rises (ΔY/ΔU < 0).
    bool ReverseActing = false;
    // Standard deviation of the output about its level before the step, or about a smooth
    // course where there is no stretch before it.
    double Noise = 0.0;
    // Slope of the output before the step, per second; DriftNoted when it is more than the
    // noise explains and moves the output by a visible share of its response in the window.
    double Drift = 0.0;
    bool DriftNoted = false;
    // Whether the output still changes over the last tenth of the window, and by how many per
    // cent of its response.
    bool Settled = true;
    double LastTenthChangePercent = 0.0;
    // The input changes, but only within its noise: no step taken from it.
    bool InputOnlyNoise = false;
    // German notes for the user: drift, not settled, no step found.
    std::vector<std::string> Warnings;
};

// The step test in a record of index-aligned lists. choice picks a step of the list by its
// 0-based position instead of the largest; out of range, the largest is taken and a warning
// says so.
TStepFinding FindStep(std::span<const float> time, std::span<const float> input, std::span<const float> output,
                      std::optional<std::size_t> choice = std::nullopt);

// The finding's one German line: "Sprung 0 → 50 bei t = 0 s, Fenster bis 600 s, Arbeitspunkt
// Eingang 0, Ausgang 20".
std::string StepFindingText(const TStepFinding& finding);

// "0 → 50 bei t = 0": a step as the column guess and the finding describe it.
std::string StepText(double before, double after, double time);

} // namespace loopsmith
