#include "analysis/CriticalPeriod.h"

#include "common/ZXFault.h"

#include <algorithm>
#include <cmath>
#include <span>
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

// The samples 0 … last as checked reads, which the search of the peaks has always read (a peak
// at last − 1 at most, with its right neighbour): the first that is NaN or infinite, or lies
// beyond the list, raises as SampleAt raises. The samples are singles, which an extended
// value holds exactly, so the analysis works on them and widens each where it computes.
std::span<const float> ReadOutput(const zx::TSingleList& y, int last) {
    const std::span<const float> samples = y.Samples();
    const std::size_t wanted = static_cast<std::size_t>(last) + 1;
    const std::size_t readable = std::min(wanted, samples.size());
    for (std::size_t i = 0; i < readable; ++i)
        if (!std::isfinite(samples[i])) zx::Checked(static_cast<long double>(samples[i]));
    if (readable < wanted) (void)SampleAt(y, static_cast<int>(readable));
    return samples.first(wanted);
}

long double SecondDifference(std::span<const float> y, std::size_t i) {
    return std::fabs(static_cast<long double>(y[i - 1]) - 2.0L * static_cast<long double>(y[i]) +
                     static_cast<long double>(y[i + 1]));
}

// The median of the absolute second differences, the one of index size/2 in their order. It is
// chosen among their values rounded to double, which keep the order (rounding never swaps two
// values); where every one of them is a double, that is the median itself, and otherwise it
// is chosen among those that round to the same double by the extended values themselves. So
// the result is the extended median, found at the cost of doubles.
long double NoiseLevel(std::span<const float> y) {
    if (y.size() < 3) return 0.0L;
    const std::size_t count = y.size() - 2;
    std::vector<double> rounded(count);
    bool exact = true;
    for (std::size_t i = 0; i < count; ++i) {
        const long double d = SecondDifference(y, i + 1);
        rounded[i] = static_cast<double>(d);
        exact = exact && static_cast<long double>(rounded[i]) == d;
    }
    const std::size_t rank = count / 2;
    std::nth_element(rounded.begin(), rounded.begin() + static_cast<std::ptrdiff_t>(rank), rounded.end());
    const double key = rounded[rank];
    if (exact) return static_cast<long double>(key) * MedianToSigma;
    std::size_t below = 0;
    std::vector<long double> tied;
    for (std::size_t i = 1; i + 1 < y.size(); ++i) {
        const long double d = SecondDifference(y, i);
        const double r = static_cast<double>(d);
        if (r < key)
            ++below;
        else if (r == key)
            tied.push_back(d);
    }
    auto middle = tied.begin() + static_cast<std::ptrdiff_t>(rank - below);
    std::nth_element(tied.begin(), middle, tied.end());
    return *middle * MedianToSigma;
}

// The tops of the swings that rise and then fall by at least swing: each the first sample of
// the swing's maximum, counted when it lies within 1 … last − 1. At the end of the samples a
// swing that has risen counts when its top is a strict maximum, as the record may stop
// shortly after a peak.
std::vector<int> SwingPeaks(std::span<const float> y, long double swing) {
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
    const std::span<const float> y = ReadOutput(outNorm, n - 2);
    const auto [lowest, highest] = std::minmax_element(y.begin(), y.end());
    const long double swing =
        std::max(SwingInNoiseLevels * NoiseLevel(y),
                 SwingInRange * (static_cast<long double>(*highest) - static_cast<long double>(*lowest)));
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
