#include "analysis/CriticalPeriod.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace loopsmith {

namespace {

// A swing counts when it rises and falls by this many times the noise, and at least by this
// share of the output's range: white noise leaves swings of a few σ, a sustained oscillation
// swings over most of the range.
constexpr long double SwingInNoiseLevels = 10.0L;
constexpr long double SwingInRange = 0.05L;
// White noise of standard deviation σ gives second differences of σ·√6, whose median absolute
// value is 0.6745·σ·√6; a smooth signal adds little to the median.
constexpr long double MedianToSigma = 1.0L / (0.6744897501960817L * 2.449489742783178L);

// The samples 0 … last as checked reads, which the search of the peaks has always read (a peak at last − 1
// at most, with its right neighbour).
std::vector<long double> ReadOutput(const zx::TSingleList& y, int last) {
    std::vector<long double> values(static_cast<std::size_t>(last) + 1);
    for (int i = 0; i <= last; ++i) values[static_cast<std::size_t>(i)] = SampleAt(y, i);
    return values;
}

long double NoiseLevel(const std::vector<long double>& y) {
    std::vector<long double> second;
    for (std::size_t i = 1; i + 1 < y.size(); ++i) second.push_back(std::fabs(y[i - 1] - 2.0L * y[i] + y[i + 1]));
    if (second.empty()) return 0.0L;
    auto middle = second.begin() + static_cast<std::ptrdiff_t>(second.size() / 2);
    std::nth_element(second.begin(), middle, second.end());
    return *middle * MedianToSigma;
}

// The tops of the swings that rise and then fall by at least swing: each the first sample of
// the swing's maximum, counted when it lies within 1 … last − 1. At the end of the samples a
// swing that has risen counts when its top is a strict maximum, as the record may stop
// shortly after a peak.
std::vector<int> SwingPeaks(const std::vector<long double>& y, long double swing) {
    std::vector<int> peaks;
    enum class TState { Unknown, Rising, Falling } state = TState::Unknown;
    long double low = y.front(), high = y.front();
    int highIndex = 0;
    const int last = static_cast<int>(y.size()) - 1;
    for (int i = 1; i <= last; ++i) {
        const long double v = y[static_cast<std::size_t>(i)];
        switch (state) {
            case TState::Unknown:
                low = std::min(low, v);
                high = std::max(high, v);
                if (v - low >= swing) {
                    state = TState::Rising;
                    high = v;
                    highIndex = i;
                } else if (high - v >= swing) {
                    state = TState::Falling;
                    low = v;
                }
                break;
            case TState::Rising:
                if (v > high) {
                    high = v;
                    highIndex = i;
                } else if (high - v >= swing) {
                    if (highIndex >= 1 && highIndex <= last - 1) peaks.push_back(highIndex);
                    state = TState::Falling;
                    low = v;
                }
                break;
            case TState::Falling:
                if (v < low) {
                    low = v;
                } else if (v - low >= swing) {
                    state = TState::Rising;
                    high = v;
                    highIndex = i;
                }
                break;
        }
    }
    if (state == TState::Rising && highIndex >= 1 && highIndex <= last - 1 &&
        y[static_cast<std::size_t>(highIndex) + 1] < high)
        peaks.push_back(highIndex);
    return peaks;
}

} // namespace

TCriticalPeriodResult DetermineCriticalPeriod(const zx::TSingleList& timeNorm, const zx::TSingleList& outNorm) {
    const int n = timeNorm.Count();
    if (n < MinAnalysisSamples) return {};
    const std::vector<long double> y = ReadOutput(outNorm, n - 2);
    const auto [lowest, highest] = std::minmax_element(y.begin(), y.end());
    const long double swing = std::max(SwingInNoiseLevels * NoiseLevel(y), SwingInRange * (*highest - *lowest));
    TCriticalPeriodResult result;
    if (swing == 0.0L) return result;
    const std::vector<int> peaks = SwingPeaks(y, swing);
    if (peaks.size() < SustainedOscillationPeaks) {
        result.NoSustainedOscillation = true;
        return result;
    }
    // The times are read as checked as the output: a time axis that left the single range
    // (a host's huge step size) must not give an infinite or NaN period.
    const long double ta = SampleAt(timeNorm, peaks[0]);
    const long double tb = SampleAt(timeNorm, peaks[1]);
    return {true, static_cast<float>(ta), static_cast<float>(tb), tb - ta};
}

std::string_view CriticalPeriodMessage(const TCriticalPeriodResult& result) {
    if (result.Ok) return {};
    return result.NoSustainedOscillation ? CriticalPeriodNoOscillationMessage : CriticalPeriodFailureMessage;
}

} // namespace loopsmith
