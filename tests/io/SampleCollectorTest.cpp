#include "io/SampleCollector.h"

#include "SameMeasuredData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace loopsmith {
namespace {

static_assert(MaxMeasuredSamples == 2147483647u);

TEST(SampleCollector, RefusesMoreSamplesThanTheListsCanCount) {
    TSampleCollector collector(1, 2, 3, false, 1.0, 3);
    EXPECT_TRUE(collector.AddRow(2, 0.0, 0.0, 0.0));
    EXPECT_TRUE(collector.AddRow(3, 1.0, 0.0, 0.0));
    EXPECT_TRUE(collector.AddRow(4, 2.0, 0.0, 0.0));
    // A merged row adds no sample.
    EXPECT_TRUE(collector.AddRow(5, 2.0, 1.0, 0.0));
    EXPECT_FALSE(collector.AddRow(6, 3.0, 0.0, 0.0));
    EXPECT_EQ(collector.Error().Text, "Zeile 6: Mehr als 3 Messwerte; so viele Werte kann der Baustein nicht halten.");
}

// Two times of the file that single precision makes equal would merge two distinct rows.
TEST(SampleCollector, TimesThatOnlySinglePrecisionMakesEqualAreRefused) {
    TSampleCollector collector(1, 2, 3, false);
    EXPECT_TRUE(collector.AddRow(1, 0.0, 0.0, 0.0));
    EXPECT_TRUE(collector.AddRow(2, 1.0, 0.0, 0.0));
    EXPECT_TRUE(collector.AddRow(3, 1.00000001, 5.0, 6.0));
    EXPECT_TRUE(collector.AddRow(4, 2.0, 5.0, 7.0));
    EXPECT_EQ(collector.Finish().Error.Line, 3u);
}

TEST(SampleCollector, ASignalWithoutColumnIsMarkedMissing) {
    TSampleCollector collector(1, 0, 2, false);
    EXPECT_TRUE(collector.AddRow(1, 0.0, 0.0, 3.0));
    EXPECT_TRUE(collector.AddRow(2, 1.0, 0.0, 4.0));
    const TMeasuredDataResult result = collector.Finish();
    ASSERT_TRUE(result.Ok());
    EXPECT_FALSE(result.Data.HasInput);
    EXPECT_TRUE(result.Data.HasOutput);
    EXPECT_EQ(result.Data.Input, (std::vector<float>{0.0f, 0.0f}));
}

// A record of a thousand seconds at 1 ms, as the block itself records it, keeps its steps
// within a few per cent in single precision; ten thousand seconds at 1 ms do not.
TEST(SampleCollector, TheTimeResolutionOfSinglePrecisionIsCheckedAgainstTheSmallestStep) {
    for (const auto& [start, accepted] : {std::pair{1000.0, true}, std::pair{10000.0, false}}) {
        TSampleCollector collector(1, 2, 3, false);
        for (int k = 0; k < 1000; ++k) ASSERT_TRUE(collector.AddRow(k + 1, start + 0.001 * k, 0.0, 0.0));
        EXPECT_EQ(collector.Finish().Ok(), accepted) << start;
    }
}

struct TRow {
    double Time, Input, Output;
    bool Dropped = false;
};

// The rows of a file cut into shares, each read by a collector of its own and joined, give
// what one collector gives for all rows: samples merged across the seams (also through a
// share whose only sample merges, and past a share without samples), the counts and the
// smallest step over the seams, and the line of a time that decreases at a seam.
TEST(SampleCollector, SharesJoinedGiveWhatOneCollectorGives) {
    using TShares = std::vector<std::vector<TRow>>;
    const TShares cases[] = {
        {{{0, 0, 1}, {1, 0, 2}}, {{2, 1, 3}, {3, 1, 4}}},
        {{{0, 0, 1}, {1, 0, 2}}, {{1, 5, 6}, {2, 5, 7}}, {{2, 8, 9}}, {{2, 10, 11}, {2.5, 0, 0}}},
        {{{0, 0, 1}, {1, 0, 2, true}}, {{0, 0, 0, true}}, {}, {{1.0001, 3, 4}, {1.5, 3, 4}}},
        {{{0, 0, 1}, {1, 0, 2}}, {{0.5, 1, 1}, {2, 1, 1}}},
        {{{0, 0, 1}}, {{0, 9, 9}}},
    };
    for (const TShares& shares : cases) {
        TSampleCollector whole(1, 2, 3, false);
        std::uint64_t line = 0;
        bool wholeRefused = false;
        std::vector<TSampleCollector> parts;
        std::vector<std::uint64_t> lines;
        for (const std::vector<TRow>& share : shares) {
            parts.emplace_back(1, 2, 3, false);
            for (std::size_t k = 0; k < share.size(); ++k) {
                const TRow& row = share[k];
                ++line;
                if (row.Dropped) {
                    parts.back().DropRow();
                    if (!wholeRefused) whole.DropRow();
                    continue;
                }
                ASSERT_TRUE(parts.back().AddRow(k + 1, row.Time, row.Input, row.Output));
                if (!wholeRefused) wholeRefused = !whole.AddRow(line, row.Time, row.Input, row.Output);
            }
            lines.push_back(share.size());
        }
        TSampleCollector joined(1, 2, 3, false);
        joined.Reserve(1);
        std::vector<TSampleCollector::TJoinPlace> places(parts.size());
        std::uint64_t lineOffset = 0;
        bool joinRefused = false;
        for (std::size_t k = 0; k < parts.size() && !joinRefused; ++k) {
            joinRefused = !joined.Join(parts[k], lineOffset, places[k]);
            lineOffset += lines[k];
        }
        ASSERT_EQ(joinRefused, wholeRefused);
        if (wholeRefused) {
            EXPECT_EQ(joined.Error().Text, whole.Error().Text);
            EXPECT_EQ(joined.Error().Line, whole.Error().Line);
            continue;
        }
        joined.FitJoinedLists();
        for (std::size_t k = 0; k < parts.size(); ++k) joined.Place(parts[k], places[k]);
        for (std::size_t k = 0; k < parts.size(); ++k) joined.PlaceSeam(places[k]);
        test::ExpectSameResult(joined.Finish(), whole.Finish());
    }
}

// Rows handed over in batches are added as one by one: the usual ones in a run, and the
// first row, merged rows, a row beyond the limit of the lists, values beyond single
// precision and a decreasing time where they fall, wherever a batch starts or ends.
TEST(SampleCollector, RowsInBatchesGiveWhatRowsOneByOneGive) {
    struct TCase {
        const char* Name;
        std::size_t MaxSamples;
        bool TimeFromZero;
        std::vector<TSampleCollector::TRowValues> Rows;
    };
    std::vector<TSampleCollector::TRowValues> ramp;
    for (int k = 0; k < 40; ++k) ramp.push_back({100.0 + 0.25 * k, static_cast<double>(k % 3), 0.5 * k});
    const auto edited = [&ramp](std::size_t at, TSampleCollector::TRowValues row) {
        std::vector<TSampleCollector::TRowValues> rows = ramp;
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), row);
        return rows;
    };
    // Times that single precision rounds, the largest rounding in the middle of a batch, and
    // one step so small that the rounding is refused with the line of the largest.
    std::vector<TSampleCollector::TRowValues> fine;
    for (int k = 0; k < 40; ++k) fine.push_back({100.0 + 0.1 * k, 1.0, 2.0});
    fine.insert(fine.begin() + 20, {fine[19][0] + 2e-5, 1.0, 2.0});
    const TCase cases[] = {
        {"usual rows", MaxMeasuredSamples, false, ramp},
        {"from zero", MaxMeasuredSamples, true, ramp},
        {"merged row", MaxMeasuredSamples, false, edited(17, {104.0, 9.0, 9.0})},
        {"merged first row", MaxMeasuredSamples, false, edited(1, {100.0, 9.0, 9.0})},
        {"decreasing time", MaxMeasuredSamples, false, edited(23, {101.0, 0.0, 0.0})},
        {"input beyond single", MaxMeasuredSamples, false, edited(9, {102.3, 1e39, 0.0})},
        {"output beyond single", MaxMeasuredSamples, false, edited(30, {107.6, 0.0, -1e39})},
        {"time beyond single", MaxMeasuredSamples, false, edited(40, {1e40, 0.0, 0.0})},
        {"limit of the lists", 25, false, ramp},
        {"limit reached by a merge", 25, false, edited(25, {106.0, 1.0, 1.0})},
        {"decreasing after a merge", MaxMeasuredSamples, false, edited(6, {101.2500001, 0.0, 0.0})},
        {"steps finer than single precision", MaxMeasuredSamples, false, fine},
    };
    for (const TCase& c : cases) {
        for (const std::size_t batch : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{64}}) {
            SCOPED_TRACE(std::string(c.Name) + ", batches of " + std::to_string(batch));
            TSampleCollector single(1, 2, 3, c.TimeFromZero, 1.0, c.MaxSamples);
            TSampleCollector batched(1, 2, 3, c.TimeFromZero, 1.0, c.MaxSamples);
            bool singleAdded = true;
            for (std::size_t k = 0; k < c.Rows.size() && singleAdded; ++k)
                singleAdded = single.AddRow(k + 1, c.Rows[k][0], c.Rows[k][1], c.Rows[k][2]);
            bool batchAdded = true;
            for (std::size_t k = 0; k < c.Rows.size() && batchAdded; k += batch)
                batchAdded = batched.AddRows(k + 1, c.Rows.data() + k, std::min(batch, c.Rows.size() - k));
            ASSERT_EQ(batchAdded, singleAdded);
            if (!singleAdded) {
                EXPECT_EQ(batched.Error().Text, single.Error().Text);
                EXPECT_EQ(batched.Error().Line, single.Error().Line);
                EXPECT_EQ(batched.Error().Column, single.Error().Column);
                continue;
            }
            test::ExpectSameResult(batched.Finish(), single.Finish());
        }
    }
}

} // namespace
} // namespace loopsmith
