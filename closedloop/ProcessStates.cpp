#include "closedloop/ProcessStates.h"

#include <algorithm>

namespace loopsmith {

TProcessStates ProcessStates(const TProcessModel& p) {
    TProcessStates s;
    for (auto& row : s.A.Items) std::fill(std::begin(row), std::end(row), 0.0L);
    s.B.fill(0.0L);
    s.C.fill(0.0L);
    const bool secondLag = !p.IsIntegrating() && p.SecondLag > 0.0;
    s.n = p.IsIntegrating() ? 1 : p.Order + (secondLag ? 1 : 0);
    if (p.IsIntegrating()) {
        s.B[1] = p.Gain;
    } else {
        for (int i = 1; i <= s.n; ++i) {
            const long double rate = 1.0L / (secondLag && i == s.n ? p.SecondLag : p.Lag);
            s.A(i, i) = -rate;
            if (i > 1) s.A(i, i - 1) = rate;
        }
        s.B[1] = p.Gain / static_cast<long double>(s.n == 1 && secondLag ? p.SecondLag : p.Lag);
    }
    s.C[s.n] = 1.0L;
    return s;
}

} // namespace loopsmith
