#include "analysis/StepFinder.h"

#include "common/ZXFormat.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace loopsmith {
namespace {

// Statistics of long stretches look at this many samples spread evenly over them: a median
// of 1024 samples is as robust as one of a million (its standard error 0.04 σ), at a
// fraction of its cost.
constexpr std::size_t StatisticSamples = 1024;
// The samples either side of a jump whose medians decide whether it stays.
constexpr std::size_t JudgeSamples = 5;
// A jump made over more samples than this is a ramp.
constexpr std::size_t MaxTransitionSamples = 3;
// The standard deviation of a normal variable per median absolute deviation.
constexpr double MadToSigma = 1.4826;

// Samples first … last−1 of values, at most most of them spread evenly.
std::vector<double> Spread(std::span<const float> values, std::size_t first, std::size_t last,
                           std::size_t most = StatisticSamples) {
    std::vector<double> picked;
    if (last <= first) return picked;
    const std::size_t count = last - first;
    const std::size_t stride = count > most ? (count + most - 1) / most : 1;
    picked.reserve(count / stride + 1);
    // A sample that is no number (a host's model may record one) would break the order the
    // medians rely on; it has no say.
    for (std::size_t i = first; i < last; i += stride)
        if (std::isfinite(values[i])) picked.push_back(values[i]);
    return picked;
}

double Median(std::span<const float> values, std::size_t first, std::size_t last) {
    return MedianOf(Spread(values, first, last));
}

// The spread of the middle samples of a short stretch: its sorted samples without the
// largest and the smallest, so that one glitch does not count.
double MiddleSpread(std::vector<double> values) {
    if (values.size() < 3) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() - 2] - values[1];
}

// The place that share takes among count sorted samples.
std::size_t QuantileIndex(std::size_t count, double share) {
    const auto index = static_cast<std::size_t>(std::lround(share * static_cast<double>(count - 1)));
    return std::min(index, count - 1);
}

// The white noise of a signal from its neighbouring differences, whose median is hardly
// moved by the few jumps of a step or by a smooth course.
double DifferenceNoise(std::span<const float> values, std::size_t first, std::size_t last, int order) {
    if (last < first + static_cast<std::size_t>(order) + 1) return 0.0;
    const std::size_t pairs = last - first - static_cast<std::size_t>(order);
    const std::size_t stride = pairs > StatisticSamples ? (pairs + StatisticSamples - 1) / StatisticSamples : 1;
    std::vector<double> differences;
    differences.reserve(pairs / stride + 1);
    for (std::size_t i = first; i + static_cast<std::size_t>(order) < last; i += stride) {
        const double d = order == 1 ? static_cast<double>(values[i + 1]) - values[i]
                                    : static_cast<double>(values[i + 2]) - 2.0 * values[i + 1] + values[i];
        if (std::isfinite(d)) differences.push_back(std::fabs(d));
    }
    // A first difference of white noise has twice its variance, a second one six times.
    if (differences.empty()) return 0.0;
    return MadToSigma * MedianOf(std::move(differences)) / std::sqrt(order == 1 ? 2.0 : 6.0);
}

// The noise of residuals about a course: from their median absolute value, which single
// glitches do not move. On quantised data more than half of them may be exactly 0 although
// the signal moves between levels; the mean absolute value of the smaller 98 % then gives it
// (1.2533 times the mean absolute deviation is σ for normal noise).
double ResidualNoise(std::vector<double> residuals) {
    if (residuals.empty()) return 0.0;
    const double median = MedianOf(residuals);
    if (median > 0.0) return MadToSigma * median;
    std::sort(residuals.begin(), residuals.end());
    if (residuals.back() == 0.0) return 0.0;
    const std::size_t kept = std::max<std::size_t>(1, residuals.size() * 98 / 100);
    double sum = 0.0;
    for (std::size_t i = 0; i < kept; ++i) sum += residuals[i];
    return 1.2533 * sum / static_cast<double>(kept);
}

std::string Shown(double value) {
    return zx::TrimBlanks(zx::FormatValue("%.4g", value));
}

// Candidates: the indices whose difference to the sample before exceeds threshold. Blocks
// whose largest difference stays below it, nearly all of a record, are passed over in one
// loop the compiler vectorises, for the widest vectors the processor has (on 10^6 samples
// 0.14 ms with four lanes, the x86-64 base).
constexpr std::size_t Block = 256;

// Whether a difference of the Block samples from block on to the one before each passes
// limit: an integer reduction of comparisons over a fixed length, which vectorises without
// leave to reorder floating-point operations.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
bool BlockPasses(const float* block, float limit) {
    const float* const before = block - 1;
    unsigned over = 0;
    for (std::size_t j = 0; j < Block; ++j) over |= static_cast<unsigned>(std::fabs(block[j] - before[j]) > limit);
    return over != 0;
}

std::vector<std::size_t> LargeDifferences(std::span<const float> values, double threshold) {
    std::vector<std::size_t> found;
    // A threshold beyond single precision (samples near its limit) is passed by no difference.
    const float limit = threshold < static_cast<double>(FLT_MAX) ? static_cast<float>(threshold) : FLT_MAX;
    const std::size_t n = values.size();
    const float* const v = values.data();
    for (std::size_t start = 1; start < n; start += Block) {
        const std::size_t end = std::min(n, start + Block);
        if (end - start == Block && !BlockPasses(v + start, limit)) continue;
        for (std::size_t i = start; i < end; ++i)
            if (std::fabs(values[i] - values[i - 1]) > limit) found.push_back(i);
    }
    return found;
}

} // namespace

double MedianOf(std::vector<double> values) {
    if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
    // Times, and the levels of a signal held between steps, come in order already: their
    // middle is where it stays. The look stops at the first pair out of order, early on
    // noisy values.
    if (const std::size_t half = values.size() / 2; std::is_sorted(values.begin(), values.end()))
        return values.size() % 2 != 0 ? values[half] : 0.5 * (values[half] + values[half - 1]);
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 != 0) return *middle;
    return 0.5 * (*middle + *std::max_element(values.begin(), middle));
}

TStepListing ListSteps(std::span<const float> values) {
    TStepListing listing;
    const std::size_t n = values.size();
    if (n < 2) return listing;
    // Only two places of the order and its ends are wanted: selections, not a sort.
    std::vector<double> picked = Spread(values, 0, n);
    double scale = 0.0;
    if (!picked.empty()) {
        const auto low = picked.begin() + static_cast<std::ptrdiff_t>(QuantileIndex(picked.size(), 0.01));
        const auto high = picked.begin() + static_cast<std::ptrdiff_t>(QuantileIndex(picked.size(), 0.99));
        std::nth_element(picked.begin(), low, picked.end());
        std::nth_element(low, high, picked.end());
        listing.Low = *low;
        listing.High = *high;
        const auto [smallest, largest] = std::minmax_element(picked.begin(), picked.end());
        scale = std::max(std::fabs(*smallest), std::fabs(*largest));
    }
    listing.Noise = DifferenceNoise(values, 0, n, 1);
    // A difference of two noisy samples passes 6·√2 σ about once in 10^8.
    listing.Threshold = std::max({6.0 * std::sqrt(2.0) * listing.Noise, 0.02 * (listing.High - listing.Low),
                                  1.0e-6 * scale, static_cast<double>(FLT_MIN)});

    const std::vector<std::size_t> large = LargeDifferences(values, listing.Threshold);
    std::vector<TSignalStep> accepted;
    for (std::size_t g = 0; g < large.size();) {
        // One jump: neighbouring large differences of one direction.
        const std::size_t first = large[g];
        const bool rising = values[first] > values[first - 1];
        std::size_t last = first;
        ++g;
        while (g < large.size() && large[g] == last + 1 && (values[large[g]] > values[last]) == rising)
            last = large[g++];
        if (last - first + 1 > MaxTransitionSamples) continue;
        const std::size_t beforeStart = first >= JudgeSamples ? first - JudgeSamples : 0;
        const std::size_t afterEnd = std::min(n, last + JudgeSamples);
        if (afterEnd - last < 3) continue;
        const std::vector<double> before = Spread(values, beforeStart, first);
        const std::vector<double> after = Spread(values, last, afterEnd);
        const double height = MedianOf(after) - MedianOf(before);
        if (!(std::fabs(height) > listing.Threshold) || (height > 0.0) != rising) continue;
        if (MiddleSpread(after) > 0.5 * std::fabs(height) || MiddleSpread(before) > 0.5 * std::fabs(height)) continue;
        // A jump right after one of the same direction continues it.
        if (!accepted.empty() && first - accepted.back().Index < JudgeSamples &&
            (accepted.back().Height() > 0.0) == rising)
            continue;
        accepted.push_back({first, 0.0, 0.0});
    }
    // The levels over the whole stretches between the steps.
    for (std::size_t k = 0; k < accepted.size(); ++k) {
        const std::size_t from = k == 0 ? 0 : accepted[k - 1].Index;
        const std::size_t to = k + 1 < accepted.size() ? accepted[k + 1].Index : n;
        accepted[k].Before = Median(values, from, accepted[k].Index);
        accepted[k].After = Median(values, accepted[k].Index, to);
    }
    // Steps whose stretches turn out level with each other were noise on a slow course.
    std::erase_if(accepted, [&](const TSignalStep& step) { return !(std::fabs(step.Height()) > listing.Threshold); });
    listing.Steps = std::move(accepted);
    return listing;
}

namespace {

struct TLine {
    double Slope = 0.0;
    double Level = 0.0; // at time Centre
    double Centre = 0.0;
    // The change between the first and the last third, and its standard error.
    double Change = 0.0;
    double ChangeError = 0.0;
    // The residuals' standard deviation.
    double Noise = 0.0;
};

// A straight course through a stretch from the medians of its first and last third, robust
// to glitches.
TLine RobustLine(std::span<const float> time, std::span<const float> values, std::size_t first, std::size_t last) {
    TLine line;
    const std::size_t count = last - first;
    const std::size_t third = count / 3;
    const double y1 = Median(values, first, first + third);
    const double y3 = Median(values, last - third, last);
    const double t1 = Median(time, first, first + third);
    const double t3 = Median(time, last - third, last);
    line.Change = y3 - y1;
    line.Slope = t3 > t1 ? line.Change / (t3 - t1) : 0.0;
    line.Centre = 0.5 * (t1 + t3);
    line.Level = 0.5 * (y1 + y3);
    std::vector<double> residuals;
    const std::size_t stride = count > StatisticSamples ? (count + StatisticSamples - 1) / StatisticSamples : 1;
    for (std::size_t i = first; i < last; i += stride)
        if (const double residual = std::fabs(values[i] - (line.Level + line.Slope * (time[i] - line.Centre)));
            std::isfinite(residual))
            residuals.push_back(residual);
    line.Noise = ResidualNoise(std::move(residuals));
    // The median of m normal samples has a standard error of 1.2533 σ / √m.
    line.ChangeError = 1.2533 * line.Noise * std::sqrt(2.0 / static_cast<double>(std::max<std::size_t>(third, 1)));
    return line;
}

// The output's level at the end of a window: the median of its last tenth.
double LastTenthLevel(std::span<const float> output, std::size_t first, std::size_t last) {
    const std::size_t count = last - first;
    return Median(output, last - std::max<std::size_t>(count / 10, std::min<std::size_t>(count, 3)), last);
}

void JudgeResponse(std::span<const float> output, TStepFinding& finding) {
    const std::size_t first = finding.FirstIndex;
    const std::size_t last = finding.LastIndex + 1;
    const std::size_t count = last - first;
    const std::size_t tenth = std::max<std::size_t>(count / 10, std::min<std::size_t>(count, 3));
    const double response = finding.OutputAfter - finding.OutputBefore;
    const double inputHeight = finding.InputAfter - finding.InputBefore;
    finding.Downward = inputHeight < 0.0;
    if (!std::isfinite(response)) return;
    const bool visible = std::fabs(response) > 3.0 * finding.Noise;
    finding.ReverseActing = visible && response * inputHeight < 0.0;
    if (!visible) {
        finding.Warnings.push_back("Das Ausgangssignal ändert sich nach dem Sprung nur im Rauschen (um " +
                                   Shown(response) + ").");
        return;
    }
    if (finding.DriftNoted && finding.Source == TStepSource::Found)
        finding.Warnings.push_back("Ausgangssignal driftet vor dem Sprung um " + Shown(finding.Drift) + " je s.");
    // The change over the last tenth from the medians of its halves, half a tenth apart.
    if (tenth >= 6) {
        const std::size_t half = tenth / 2;
        const double a = Median(output, last - tenth, last - tenth + half);
        const double b = Median(output, last - half, last);
        const double change = 2.0 * (b - a);
        const double error = 2.0 * 1.2533 * finding.Noise * std::sqrt(2.0 / static_cast<double>(half));
        finding.LastTenthChangePercent = 100.0 * std::fabs(change / response);
        finding.Settled = !(finding.LastTenthChangePercent > 2.0 && std::fabs(change) > 3.0 * error);
        if (!finding.Settled)
            finding.Warnings.push_back("nicht eingeschwungen: die letzten 10 % ändern sich noch um " +
                                       zx::TrimBlanks(zx::FormatValue("%.1f", finding.LastTenthChangePercent)) + " %");
    }
}

} // namespace

TStepFinding FindStep(std::span<const float> time, std::span<const float> input, std::span<const float> output,
                      std::optional<std::size_t> choice) {
    TStepFinding finding;
    const std::size_t n = std::min({time.size(), input.size(), output.size()});
    if (n < 2) {
        finding.Source = TStepSource::RecordStart;
        finding.Warnings.push_back("Zu wenige Werte für eine Sprungantwort.");
        return finding;
    }
    time = time.first(n);
    input = input.first(n);
    output = output.first(n);
    const TStepListing listing = ListSteps(input);
    for (const TSignalStep& step : listing.Steps) finding.Steps.push_back({time[step.Index], step.Before, step.After});

    if (listing.Steps.empty()) {
        // As the block's own runs record it: the step applied at the first sample, from 0.
        finding.Source = TStepSource::RecordStart;
        finding.FirstIndex = 0;
        finding.LastIndex = n - 1;
        finding.InputBefore = 0.0;
        finding.InputAfter = Median(input, 0, n);
        finding.Noise = DifferenceNoise(output, 0, n, 2);
        // The first sample, unless it is a glitch that its neighbours do not share.
        const double firstThree = Median(output, 0, std::min<std::size_t>(n, 3));
        finding.OutputBefore = std::fabs(output[0] - firstThree) > 3.0 * finding.Noise + 1e-6 * std::fabs(firstThree)
                                   ? firstThree
                                   : output[0];
        const auto [low, high] = std::minmax_element(input.begin(), input.end());
        finding.InputOnlyNoise = *high > *low;
        finding.OutputAfter = LastTenthLevel(output, 0, n);
        if (finding.InputOnlyNoise)
            finding.Warnings.push_back("Das Eingangssignal ändert sich nur im Rauschen; kein Sprung gefunden, "
                                       "der Sprung wird beim ersten Wert angenommen.");
        if (finding.InputAfter == 0.0) {
            finding.Warnings.push_back("Kein Sprung gefunden: das Eingangssignal ist überall 0.");
            finding.Time = time[0];
            finding.WindowEnd = time[n - 1];
            return finding;
        }
    } else {
        std::size_t chosen = 0;
        if (choice && *choice < listing.Steps.size()) {
            chosen = *choice;
        } else {
            if (choice)
                finding.Warnings.push_back("Sprung " + std::to_string(*choice + 1) + " gibt es nicht; es gibt " +
                                           std::to_string(listing.Steps.size()) + ", genommen wird der größte.");
            double largest = 0.0;
            for (const TSignalStep& step : listing.Steps) largest = std::max(largest, std::fabs(step.Height()));
            while (std::fabs(listing.Steps[chosen].Height()) < 0.95 * largest) ++chosen;
        }
        finding.Chosen = chosen;
        const TSignalStep& step = listing.Steps[chosen];
        finding.FirstIndex = step.Index;
        finding.LastIndex = chosen + 1 < listing.Steps.size() ? listing.Steps[chosen + 1].Index - 1 : n - 1;
        finding.InputBefore = step.Before;
        finding.InputAfter = step.After;
        finding.OutputAfter = LastTenthLevel(output, finding.FirstIndex, finding.LastIndex + 1);
        // The quiet stretch before the step: after an earlier step only its second half, so
        // that the response to that step is left out.
        const std::size_t from = chosen == 0 ? 0 : step.Index - (step.Index - listing.Steps[chosen - 1].Index) / 2;
        if (step.Index - from >= 6) {
            const TLine line = RobustLine(time, output, from, step.Index);
            finding.Noise = line.Noise;
            finding.Drift = line.Slope;
            const double atStep = line.Level + line.Slope * (time[step.Index] - line.Centre);
            const double window = time[finding.LastIndex] - time[step.Index];
            finding.DriftNoted = std::fabs(line.Change) > 4.0 * line.ChangeError &&
                                 std::fabs(line.Slope) * window > 0.02 * std::fabs(finding.OutputAfter - atStep);
            // A drifting output has its operating point where its course meets the step.
            finding.OutputBefore = finding.DriftNoted ? atStep : Median(output, from, step.Index);
        } else {
            finding.OutputBefore = Median(output, from, step.Index);
            finding.Noise = DifferenceNoise(output, step.Index, finding.LastIndex + 1, 2);
        }
    }
    finding.Time = time[finding.FirstIndex];
    finding.WindowEnd = time[finding.LastIndex];
    JudgeResponse(output, finding);
    // A stretch of samples that are no numbers has no level; no such value leaves here.
    bool unknown = false;
    for (double* value : {&finding.InputBefore, &finding.InputAfter, &finding.OutputBefore, &finding.OutputAfter,
                          &finding.Noise, &finding.Drift, &finding.LastTenthChangePercent})
        if (!std::isfinite(*value)) {
            *value = 0.0;
            unknown = true;
        }
    if (unknown)
        finding.Warnings.push_back("Die Aufzeichnung enthält Werte, die keine Zahlen sind; der Arbeitspunkt ist "
                                   "unsicher.");
    return finding;
}

std::string StepText(double before, double after, double time) {
    return Shown(before) + " \xE2\x86\x92 " + Shown(after) + " bei t = " + Shown(time);
}

std::string StepFindingText(const TStepFinding& finding) {
    std::string text = "Sprung " + StepText(finding.InputBefore, finding.InputAfter, finding.Time) + " s";
    if (finding.Source == TStepSource::RecordStart)
        text += " (Aufzeichnung beginnt mit dem Sprung)";
    else if (finding.Steps.size() > 1)
        text += " (" + std::to_string(finding.Chosen + 1) + ". von " + std::to_string(finding.Steps.size()) + ")";
    text += ", Fenster bis " + Shown(finding.WindowEnd) + " s, Arbeitspunkt Eingang " + Shown(finding.InputBefore) +
            ", Ausgang " + Shown(finding.OutputBefore);
    if (finding.Downward) text += "; Sprung abwärts";
    if (finding.ReverseActing) text += "; Strecke wirkt umgekehrt (Ausgang fällt, wenn der Eingang steigt)";
    return text;
}

} // namespace loopsmith
