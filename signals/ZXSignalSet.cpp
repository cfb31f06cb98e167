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
    const int count = static_cast<int>(std::min({t.size(), u.size(), y.size()}));
    if (count == 0) return;
    // Room for every sample, written straight into the lists; the room the window leaves
    // unused is given back.
    float* const tn = timeNorm.Room(count).data();
    float* const un = inNorm.Room(count).data();
    float* const yn = outNorm.Room(count).data();
    int kept = 0;
    const long double inSign = parameters.MirrorInput ? -1.0L : 1.0L;
    const long double outSign = parameters.MirrorOutput ? -1.0L : 1.0L;
    for (int k = 0; k < count; ++k) {
        const long double tk = t[k];
        if (parameters.TStart > tk || parameters.TEnd < tk) continue;
        tn[kept] = static_cast<float>(tk - parameters.TStart);
        un[kept] = static_cast<float>(inSign * (static_cast<long double>(u[k]) - parameters.InOffset));
        yn[kept] = static_cast<float>(outSign * (static_cast<long double>(y[k]) - parameters.OutOffset));
        ++kept;
    }
    for (TSingleList* list : {&timeNorm, &inNorm, &outNorm}) {
        list->Extend(kept);
        list->ShrinkToFit();
    }
}

std::optional<long double> QuotientOrNone(long double dividend, long double divisor) {
    try {
        return Div(dividend, divisor);
    } catch (const EMathError&) { return std::nullopt; }
}

} // namespace zx
