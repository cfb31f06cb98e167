#include "analysis/PTnApproximation.h"

#include "analysis/SampleSpacing.h"
#include "common/ZXFault.h"

#include <cmath>

namespace loopsmith {

int PTnOrder(long double ratio) {
    int order = 1;
    long double best = 100000.0L;
    for (int n = 1; n <= static_cast<int>(PTnOrderTable.size()); ++n) {
        const long double distance = std::fabs(PTnOrderTable[n - 1].R - ratio);
        if (distance < best) {
            best = distance;
            order = n;
        }
    }
    return order;
}

namespace {

// One pass over the record for all three levels: each search starts at the pair after the
// previous one's crossing, so a level is only looked for after the lower levels.
class TLevelSearch {
public:
    TLevelSearch(const zx::TSingleList& t, const zx::TSingleList& y, int n)
        : FTime(t), FOutput(y), FCount(n), FEven(IsEvenlySampled(t)), FDt(StepBefore(t, 1)) {}

    // The first pair (y[i−1], y[i]) with y[i−1] ≤ level ≤ y[i], interpolated linearly. A
    // search looks at its first pair whenever that pair exists, and goes on up to i = N − 2.
    bool Find(long double level, long double& time) {
        if (FNext > FCount - 1) return false;
        do {
            const int i = FNext++;
            const long double before = SampleAt(FOutput, i - 1);
            const long double after = SampleAt(FOutput, i);
            if (before <= level && level <= after) {
                time = zx::Checked(SampleAt(FTime, i - 1) +
                                   (FEven ? FDt : StepBefore(FTime, i)) * zx::Div(level - before, after - before));
                return true;
            }
        } while (FNext <= FCount - 2);
        return false;
    }

private:
    const zx::TSingleList& FTime;
    const zx::TSingleList& FOutput;
    int FCount;
    // An even record interpolates every pair over its first step, an uneven one over the
    // pair's own.
    bool FEven;
    long double FDt;
    int FNext = 1;
};

} // namespace

TPTnApproximationResult DeterminePTnApproximation(const zx::TSingleList& timeNorm, const zx::TSingleList& outNorm,
                                                  TProcessType type, std::array<long double, 3>& markTimes,
                                                  std::array<long double, 3>& markLevels) {
    TPTnApproximationResult result;
    if (type != TProcessType::SelfRegulating) {
        result.Code = AnalysisUnsuitableType;
        return result;
    }
    result.Code = RecordRefusal(timeNorm, outNorm);
    if (result.Code != AnalysisOk) return result;
    const int n = timeNorm.Count();

    TLevelSearch search(timeNorm, outNorm, n);
    const long double yInf = EndValue(outNorm);
    std::array<long double, 3> times{};
    bool allFound = true;
    for (std::size_t k = 0; k < times.size(); ++k) {
        const long double level = PTnLevelFractions[k] * yInf;
        if (search.Find(level, times[k])) {
            markTimes[k] = times[k];
            markLevels[k] = level;
        } else if (allFound) {
            allFound = false;
            result.MissedLevel = static_cast<int>(k);
        }
    }
    if (!allFound) {
        result.Code = AnalysisTooFewValues;
        result.OrderCleared = true;
        result.EndValue = yInf;
        result.T10 = times[0];
        result.T50 = times[1];
        return result;
    }

    const int order = PTnOrder(zx::Div(times[0], times[2]));
    const TPTnOrderRow& row = PTnOrderTable[order - 1];
    result.T10 = times[0];
    result.T50 = times[1];
    result.T90 = times[2];
    result.n = order;
    result.T = (row.Alpha * times[0] + row.Beta * times[1] + row.Gamma * times[2]) * (1.0L / 3.0L);
    return result;
}

} // namespace loopsmith
