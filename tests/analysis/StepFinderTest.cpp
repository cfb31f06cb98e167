#include "analysis/StepFinder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace loopsmith {
namespace {

// Values in order, out of order, of even and odd count and with ties: the median is the
// middle value, or the mean of the middle two.
TEST(StepFinderMedian, OrderedAndUnorderedValuesGiveTheMiddle) {
    struct Case {
        std::vector<double> values;
        double median;
    };
    const Case cases[] = {
        {{1.0}, 1.0},
        {{1.0, 2.0}, 1.5},
        {{2.0, 1.0}, 1.5},
        {{1.0, 2.0, 3.0}, 2.0},
        {{3.0, 1.0, 2.0}, 2.0},
        {{1.0, 1.0, 2.0, 5.0}, 1.5},
        {{5.0, 2.0, 1.0, 1.0}, 1.5},
        {{4.0, 4.0, 4.0, 4.0}, 4.0},
        {{-3.0, -1.0, 0.0, 0.5, 7.0, 9.0}, 0.25},
        {{0.1, 0.2, 0.3, 0.4, 0.5, 0.1}, 0.25},
    };
    for (const Case& c : cases) EXPECT_EQ(MedianOf(c.values), c.median) << c.values.size() << " values";
    EXPECT_TRUE(std::isnan(MedianOf({})));
}

std::vector<float> Levels(std::size_t n, std::vector<std::pair<std::size_t, float>> changes) {
    std::vector<float> values(n, 0.0f);
    float level = 0.0f;
    std::size_t next = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (next < changes.size() && changes[next].first == i) level = changes[next++].second;
        values[i] = level;
    }
    return values;
}

struct TListingCase {
    const char* What;
    std::vector<float> Values;
    std::vector<std::size_t> Indices;
};

TEST(StepFinder, ListsTheJumpsThatStayAndNoGlitchOrRamp) {
    std::vector<float> glitches = Levels(200, {{0, 10.0f}, {100, 30.0f}});
    glitches[40] = 0.0f;                   // one sample
    glitches[150] = glitches[151] = 90.0f; // two samples
    std::vector<float> ramp(200, 0.0f);
    for (std::size_t i = 0; i < 200; ++i)
        ramp[i] = i < 80 ? 0.0f : i < 100 ? 5.0f * static_cast<float>(i - 80) : 100.0f;
    std::vector<float> slow = Levels(300, {{0, 0.0f}, {100, 40.0f}});
    slow[98] = 13.0f; // made in three samples
    slow[99] = 27.0f;
    std::vector<float> noisy(400);
    for (std::size_t i = 0; i < noisy.size(); ++i)
        noisy[i] = (i >= 250 ? 5.0f : 2.0f) + 0.1f * static_cast<float>(std::sin(1.7 * static_cast<double>(i * i)));
    const TListingCase cases[] = {
        {"levels", Levels(300, {{0, 0.0f}, {50, 150.0f}, {150, 10.0f}, {250, 150.0f}}), {50, 150, 250}},
        {"glitches", glitches, {100}},
        {"ramp", ramp, {}},
        {"three-sample transition", slow, {98}},
        {"noisy levels", noisy, {250}},
        {"constant", std::vector<float>(100, 7.0f), {}},
        {"held two samples at the end", Levels(100, {{0, 1.0f}, {98, 3.0f}}), {}},
    };
    for (const TListingCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TStepListing listing = ListSteps(c.Values);
        ASSERT_EQ(listing.Steps.size(), c.Indices.size());
        for (std::size_t k = 0; k < c.Indices.size(); ++k) EXPECT_EQ(listing.Steps[k].Index, c.Indices[k]);
    }
}

TEST(StepFinder, TheLevelsAreRobustToGlitches) {
    std::vector<float> values = Levels(200, {{0, 10.0f}, {100, 30.0f}});
    values[20] = values[60] = 1000.0f;
    values[160] = -500.0f;
    const TStepListing listing = ListSteps(values);
    ASSERT_EQ(listing.Steps.size(), 1u);
    EXPECT_FLOAT_EQ(listing.Steps[0].Before, 10.0);
    EXPECT_FLOAT_EQ(listing.Steps[0].After, 30.0);
}

// A run's record may hold samples that are no number; they have no say in the levels.
TEST(StepFinder, SamplesThatAreNoNumberHaveNoSay) {
    std::vector<float> values = Levels(200, {{0, 10.0f}, {100, 30.0f}});
    values[30] = std::numeric_limits<float>::quiet_NaN();
    values[150] = std::numeric_limits<float>::infinity();
    const TStepListing listing = ListSteps(values);
    ASSERT_EQ(listing.Steps.size(), 1u);
    EXPECT_EQ(listing.Steps[0].Index, 100u);
    EXPECT_FLOAT_EQ(listing.Steps[0].Before, 10.0);
    EXPECT_FLOAT_EQ(listing.Steps[0].After, 30.0);
    std::vector<float> time(200), output(200, std::numeric_limits<float>::quiet_NaN());
    for (std::size_t i = 0; i < 200; ++i) time[i] = static_cast<float>(i);
    const TStepFinding finding = FindStep(time, values, output);
    EXPECT_EQ(finding.Time, 100.0);
    EXPECT_EQ(finding.OutputBefore, 0.0);
    EXPECT_EQ(finding.Warnings.back(),
              "Die Aufzeichnung enthält Werte, die keine Zahlen sind; der Arbeitspunkt ist unsicher.");
}

std::vector<float> Times(std::size_t n, float dt) {
    std::vector<float> t(n);
    for (std::size_t i = 0; i < n; ++i) t[i] = dt * static_cast<float>(i);
    return t;
}

// The output of a unit lag of time constant lag to the input's course, sampled at dt.
std::vector<float> Lagged(const std::vector<float>& input, float dt, double gain, double lag, double level) {
    std::vector<float> y(input.size());
    double state = 0.0;
    const double a = std::exp(-dt / lag);
    const double start = input.front();
    for (std::size_t i = 0; i < input.size(); ++i) {
        state = a * state + (1.0 - a) * gain * (input[i] - start);
        y[i] = static_cast<float>(level + state);
    }
    return y;
}

TEST(StepFinder, ChoosesTheEarliestOfTheStepsWithinFivePerCentOfTheLargest) {
    const std::vector<float> time = Times(400, 1.0f);
    struct TCase {
        std::vector<float> Input;
        std::optional<std::size_t> Choice;
        std::size_t Chosen;
        double Start, End;
    } cases[] = {
        {Levels(400, {{0, 0.0f}, {50, 100.0f}, {150, 0.0f}, {250, 104.0f}}), std::nullopt, 0, 50.0, 149.0},
        {Levels(400, {{0, 0.0f}, {50, 90.0f}, {150, 0.0f}, {250, 104.0f}}), std::nullopt, 2, 250.0, 399.0},
        {Levels(400, {{0, 0.0f}, {50, 100.0f}, {150, 0.0f}, {250, 104.0f}}), 1, 1, 150.0, 249.0},
    };
    for (const TCase& c : cases) {
        const TStepFinding finding = FindStep(time, c.Input, Lagged(c.Input, 1.0f, 0.5, 10.0, 20.0), c.Choice);
        EXPECT_EQ(finding.Source, TStepSource::Found);
        ASSERT_EQ(finding.Steps.size(), 3u);
        EXPECT_EQ(finding.Chosen, c.Chosen);
        EXPECT_DOUBLE_EQ(finding.Time, c.Start);
        EXPECT_DOUBLE_EQ(finding.WindowEnd, c.End);
        EXPECT_TRUE(finding.Warnings.empty()) << finding.Warnings.front();
    }
}

TEST(StepFinder, AChoiceOutOfRangeTakesTheLargestAndSaysSo) {
    const std::vector<float> time = Times(200, 1.0f);
    const std::vector<float> input = Levels(200, {{0, 0.0f}, {50, 10.0f}});
    const TStepFinding finding = FindStep(time, input, Lagged(input, 1.0f, 1.0, 10.0, 0.0), 4);
    EXPECT_EQ(finding.Chosen, 0u);
    ASSERT_FALSE(finding.Warnings.empty());
    EXPECT_EQ(finding.Warnings.front(), "Sprung 5 gibt es nicht; es gibt 1, genommen wird der größte.");
}

TEST(StepFinder, AnInputThatNeverChangesStartsTheRecordWithTheStep) {
    const std::vector<float> time = Times(300, 0.5f);
    const std::vector<float> input(300, 40.0f);
    std::vector<float> output = Lagged(Levels(300, {{0, 0.0f}, {1, 40.0f}}), 0.5f, 0.5, 20.0, 20.0);
    const TStepFinding finding = FindStep(time, input, output);
    EXPECT_EQ(finding.Source, TStepSource::RecordStart);
    EXPECT_EQ(finding.Steps.size(), 0u);
    EXPECT_DOUBLE_EQ(finding.Time, 0.0);
    EXPECT_DOUBLE_EQ(finding.InputBefore, 0.0);
    EXPECT_DOUBLE_EQ(finding.InputAfter, 40.0);
    EXPECT_NEAR(finding.OutputBefore, 20.0, 0.6);
    EXPECT_DOUBLE_EQ(finding.WindowEnd, 149.5);

    const TStepFinding zero = FindStep(time, std::vector<float>(300, 0.0f), output);
    ASSERT_FALSE(zero.Warnings.empty());
    EXPECT_EQ(zero.Warnings.back(), "Kein Sprung gefunden: das Eingangssignal ist überall 0.");
}

TEST(StepFinder, DirectionReverseActionAndTheFindingsLine) {
    const std::vector<float> time = Times(300, 1.0f);
    struct TCase {
        float Before, After;
        double Gain;
        bool Downward, Reverse;
        const char* Line;
    } cases[] = {
        {10.0f, 30.0f, 2.0, false, false,
         "Sprung 10 \xE2\x86\x92 30 bei t = 100 s, Fenster bis 299 s, Arbeitspunkt Eingang 10, Ausgang 5"},
        {30.0f, 10.0f, 2.0, true, false,
         "Sprung 30 \xE2\x86\x92 10 bei t = 100 s, Fenster bis 299 s, Arbeitspunkt Eingang 30, Ausgang 5; Sprung "
         "abw\xC3\xA4rts"},
        {10.0f, 30.0f, -2.0, false, true,
         "Sprung 10 \xE2\x86\x92 30 bei t = 100 s, Fenster bis 299 s, Arbeitspunkt Eingang 10, Ausgang 5; Strecke "
         "wirkt "
         "umgekehrt (Ausgang f\xC3\xA4llt, wenn der Eingang steigt)"},
    };
    for (const TCase& c : cases) {
        const std::vector<float> input = Levels(300, {{0, c.Before}, {100, c.After}});
        const TStepFinding finding = FindStep(time, input, Lagged(input, 1.0f, c.Gain, 15.0, 5.0));
        EXPECT_EQ(finding.Downward, c.Downward);
        EXPECT_EQ(finding.ReverseActing, c.Reverse);
        EXPECT_TRUE(finding.Settled);
        EXPECT_EQ(StepFindingText(finding), c.Line);
    }
}

} // namespace
} // namespace loopsmith

namespace loopsmith {
namespace {

// A logger of 0.1 °C resolution: before the step most readings are exactly 20.0, the rest a
// step of the resolution above or below. The median deviation is then 0, yet the output
// plainly moves; its noise is of the order of the readings' spread, not 0.
TEST(StepFinder, QuantisedReadingsBeforeTheStepStillHaveNoise) {
    std::vector<float> time, input, output;
    double sum = 0.0, squares = 0.0;
    for (int k = 0; k < 1200; ++k) {
        time.push_back(static_cast<float>(k));
        input.push_back(k < 600 ? 0.0f : 40.0f);
        const float reading = k % 10 == 3 ? 20.1f : k % 10 == 7 ? 19.9f : 20.0f;
        const double rise = k < 600 ? 0.0 : 45.0 * (1.0 - std::exp(-(k - 600) / 120.0));
        output.push_back(static_cast<float>(std::round((reading + rise) * 10.0) / 10.0));
        if (k < 600) {
            sum += reading;
            squares += static_cast<double>(reading) * reading;
        }
    }
    const double spread = std::sqrt(squares / 600.0 - (sum / 600.0) * (sum / 600.0));
    const TStepFinding finding = FindStep(time, input, output);
    EXPECT_NEAR(finding.Time, 600.0, 1.0);
    EXPECT_GT(finding.Noise, 0.5 * spread);
    EXPECT_LT(finding.Noise, 2.0 * spread);
}

} // namespace
} // namespace loopsmith
