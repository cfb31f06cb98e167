#include "page/TimeFieldFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace loopsmith {
namespace {

// A single-precision time has at most 9 significant decimal digits.
constexpr int MostTimeDigits = 9;

} // namespace

std::string TimeFieldFormat(std::string_view format, long double time, long double step) {
    const std::size_t percent = format.find('%');
    if (percent == std::string_view::npos) return std::string(format);
    const std::size_t point = format.find('.', percent);
    const std::size_t letter = format.find_first_not_of("0123456789", point == std::string_view::npos ? 0 : point + 1);
    if (point == std::string_view::npos || letter == std::string_view::npos || format[letter] != 'g' ||
        letter == point + 1 || !std::isfinite(time) || time == 0.0L || !(step > 0.0L) || !std::isfinite(step))
        return std::string(format);
    const int precision = std::stoi(std::string(format.substr(point + 1, letter - point - 1)));
    // The last shown digit of a precision p at time has the place value 10^(e − p + 1). The
    // steps between single-precision times of a 1 ms record are 0.9995 ms or 1.0002 ms; such
    // a step counts as the power of ten it stands for (a place value up to 2.3 % above the
    // step still moves a time by less than half a step).
    const auto decade = [](long double x, long double tolerance) {
        return static_cast<int>(std::floor(std::log10(x) + tolerance));
    };
    const int magnitude = decade(std::fabs(time), 1.0e-12L);
    const int stepMagnitude = decade(step, 0.01L);
    const int needed = std::min(magnitude - stepMagnitude + 1, MostTimeDigits);
    if (needed <= precision) return std::string(format);
    std::string adapted(format.substr(0, point + 1));
    adapted += std::to_string(needed);
    adapted += format.substr(letter);
    return adapted;
}

long double SampleStepAt(const zx::TSingleList& times, long double time) {
    const int count = times.Count();
    if (count < 2) return 0.0L;
    // The first sample after time; the record's times ascend.
    int low = 0, high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (static_cast<long double>(times.Value(middle)) <= time)
            low = middle + 1;
        else
            high = middle;
    }
    const int after = std::clamp(low, 1, count - 1);
    return static_cast<long double>(times.Value(after)) - static_cast<long double>(times.Value(after - 1));
}

} // namespace loopsmith
