// The shipped host models: each loads, gives a few thousand samples, and does what its
// comment promises.
#include "simhost/ProcessRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace simhost {
namespace {

THostModel Example(const std::string& file) {
    const THostModelResult result = LoadHostModel(std::string(EXAMPLES_DIR) + "/" + file);
    if (!result.Model) ADD_FAILURE() << file << ": " << result.Error;
    return result.Model.value_or(THostModel{});
}

TEST(Examples, LoadWithAFewThousandSamples) {
    const std::pair<const char*, std::size_t> examples[] = {{"pt3_gain2.model", 2001},
                                                            {"pt1_dead_time.model", 2001},
                                                            {"integrating.model", 2001},
                                                            {"oscillating_loop.model", 4001},
                                                            {"pt2_enable.model", 3001}};
    for (const auto& [file, samples] : examples) {
        const THostModel model = Example(file);
        EXPECT_FALSE(model.Name.empty()) << file;
        EXPECT_EQ(SampleCount(model), samples) << file;
    }
}

TEST(Examples, DeadTimeExampleStartsInItsSteadyStateAndRisesAfterStepAndDeadTime) {
    TProcessRun run(Example("pt1_dead_time.model"));
    THostSample s;
    while (run.Next(s)) {
        // K = 1.5, T1 = 4, Tt = 2, input 10 -> 12 at t = 2: output 15 -> 18 from t = 4 on.
        const long double since = s.Time - 4.0L;
        const long double expected = 15.0L + (since > 0.0L ? 3.0L * (1.0L - std::exp(-since / 4.0L)) : 0.0L);
        ASSERT_NEAR(s.ProcessOutput, expected, 1e-11L) << s.Time;
        ASSERT_EQ(s.ProcessInput, s.Time >= 2.0L - 1e-9L ? 12.0L : 10.0L) << s.Time;
    }
}

TEST(Examples, EnableExampleOpensTheRecordingAtFiveSeconds) {
    TProcessRun run(Example("pt2_enable.model"));
    THostSample s;
    std::size_t enabled = 0;
    while (run.Next(s)) {
        EXPECT_EQ(s.Enable, s.Time >= 5.0L - 1e-9L ? 5.0L : 0.0L) << s.Time;
        enabled += s.Enable > 2.5L;
    }
    EXPECT_EQ(enabled, 2501u);
}

} // namespace
} // namespace simhost
