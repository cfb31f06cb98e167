#include "signals/ZXSignalSet.h"

#include <gtest/gtest.h>

namespace zx {
namespace {

struct Recording {
    TSingleList Time, In, Out;
    TSingleList TimeNorm, InNorm, OutNorm;
    explicit Recording(int samples, float dt) {
        for (int k = 0; k < samples; ++k) {
            Time.Add(static_cast<float>(k * static_cast<long double>(dt)));
            In.Add(k < 3 ? 0.0f : 1.0f);
            Out.Add(static_cast<float>(k));
        }
    }
    void Normalise(TNormalisation parameters) {
        NormaliseSignals(Time, In, Out, parameters, TimeNorm, InNorm, OutNorm);
    }
};

TEST(ZXSignalSet, WindowBoundsAreInclusiveAndSamplesAreShifted) {
    Recording r(11, 0.5f); // times 0, 0.5, …, 5
    r.Normalise({1.0L, 3.0L, 1.0L, 2.0L});
    ASSERT_EQ(r.TimeNorm.Count(), 5); // 1, 1.5, 2, 2.5, 3
    EXPECT_EQ(r.TimeNorm.Value(0), 0.0f);
    EXPECT_EQ(r.TimeNorm.Value(4), 2.0f);
    EXPECT_EQ(r.InNorm.Value(0), -1.0f); // u[2] = 0 minus 1
    EXPECT_EQ(r.InNorm.Value(1), 0.0f);  // u[3] = 1 minus 1
    EXPECT_EQ(r.OutNorm.Value(0), 0.0f); // y[2] = 2 minus 2
    EXPECT_EQ(r.OutNorm.Value(4), 4.0f); // y[6] = 6 minus 2
}

TEST(ZXSignalSet, EmptyWindowsGiveEmptyLists) {
    Recording r(11, 0.5f);
    r.Normalise({0.0L, 5.0L, 0.0L, 0.0L});
    ASSERT_EQ(r.TimeNorm.Count(), 11);
    for (TNormalisation empty : {TNormalisation{3.0L, 1.0L, 0, 0}, TNormalisation{6.0L, 9.0L, 0, 0}}) {
        r.Normalise(empty);
        EXPECT_EQ(r.TimeNorm.Count(), 0);
        EXPECT_EQ(r.InNorm.Count(), 0);
        EXPECT_EQ(r.OutNorm.Count(), 0);
    }
}

TEST(ZXSignalSet, DifferencesAreFormedInExtendedPrecision) {
    TSingleList time, in, out, tn, un, yn;
    time.Add(0.0f);
    in.Add(1.0f);
    out.Add(0.1f);
    NormaliseSignals(time, in, out, {0.0L, 1.0L, 0.1L, 0.1L}, tn, un, yn);
    EXPECT_EQ(un.Value(0), static_cast<float>(1.0L - 0.1L));
    // The single 0.1 minus the extended 0.1 is tiny, not zero.
    EXPECT_EQ(yn.Value(0), static_cast<float>(static_cast<long double>(0.1f) - 0.1L));
    EXPECT_NE(yn.Value(0), 0.0f);
}

TEST(ZXSignalSet, QuotientIsNoneWhereTheDivisionFaults) {
    EXPECT_EQ(QuotientOrNone(1.0L, 2.0L), 0.5L);
    EXPECT_EQ(QuotientOrNone(-3.0L, 1.5L), -2.0L);
    EXPECT_EQ(QuotientOrNone(1.0L, 0.0L), std::nullopt);
    EXPECT_EQ(QuotientOrNone(0.0L, 0.0L), std::nullopt);
}

} // namespace
} // namespace zx
