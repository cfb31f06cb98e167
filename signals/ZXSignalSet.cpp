#include "signals/ZXSignalSet.h"

#include "common/ZXFault.h"

#include <algorithm>

namespace zx {

void NormaliseSignals(const TSingleList& time, const TSingleList& in, const TSingleList& out,
                      const TNormalisation& parameters, TSingleList& timeNorm, TSingleList& inNorm,
                      TSingleList& outNorm) {
    timeNorm.Clear();
    inNorm.Clear();
    outNorm.Clear();
    const auto t = time.Samples();
    const auto u = in.Samples();
    const auto y = out.Samples();
    const std::size_t count = std::min({t.size(), u.size(), y.size()});
    for (std::size_t k = 0; k < count; ++k) {
        const long double tk = t[k];
        if (parameters.TStart > tk || parameters.TEnd < tk) continue;
        timeNorm.Add(static_cast<float>(tk - parameters.TStart));
        inNorm.Add(static_cast<float>(static_cast<long double>(u[k]) - parameters.InOffset));
        outNorm.Add(static_cast<float>(static_cast<long double>(y[k]) - parameters.OutOffset));
    }
}

long double QuotientOrNone(long double dividend, long double divisor) {
    try {
        return Div(dividend, divisor);
    } catch (const EMathError&) {
        return NoQuotient;
    }
}

} // namespace zx
