#include "signals/ZXList.h"

#include "common/ZXFault.h"
#include "signals/ZXSampleBlock.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <numeric>
#include <vector>

namespace zx {
namespace {

void Fill(TSingleList& list, std::initializer_list<float> values) {
    for (float v : values) list.Add(v);
}

TEST(ZXListBounds, StartValuesAreTheSingleBitPatterns) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(NoMinimum), 0x7149F2CAu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(NoMaximum), 0xF149F2CAu);
}

TEST(ZXListBounds, MinimumAndMaximumFollowTheComparisonRules) {
    struct Case {
        std::initializer_list<float> values;
        float minimum;
        float maximum;
    };
    const Case cases[] = {
        {{}, 1.0e30f, -1.0e30f},
        {{5.0f}, 5.0f, 5.0f},
        {{3.0f, -2.0f, 7.5f, -2.0f}, -2.0f, 7.5f},
        // Values beyond the start values never replace them.
        {{2e30f, 3e30f}, 1.0e30f, 3e30f},
        {{-2e30f, -3e30f}, -3e30f, -1.0e30f},
    };
    for (const auto& c : cases) {
        TSingleList list;
        Fill(list, c.values);
        EXPECT_EQ(list.Minimum(), c.minimum);
        EXPECT_EQ(list.Maximum(), c.maximum);
    }
}

TEST(ZXListValue, IndexOutsideTheListRaisesTheListError) {
    TSingleList list;
    Fill(list, {1.0f, 2.0f});
    EXPECT_EQ(list.Value(1), 2.0f);
    for (int index : {-1, 2}) {
        try {
            (void)list.Value(index);
            FAIL() << "index " << index << " was accepted";
        } catch (const EListError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Der Index der Liste überschreitet das Maximum (" + std::to_string(index) + ")");
        }
    }
    EXPECT_EQ(list.Count(), 2);
}

TEST(ZXListValue, SamplesAreSinglePrecision) {
    TSingleList list;
    list.Add(static_cast<float>(0.1L));
    EXPECT_EQ(static_cast<double>(list.Value(0)), 0.100000001490116119384765625);
}

TEST(ZXListCopy, CopyFromReplacesTheOldSamples) {
    TSingleList source, target;
    Fill(source, {1.0f, 2.0f, 3.0f});
    Fill(target, {9.0f, 9.0f, 9.0f, 9.0f, 9.0f});
    target.CopyFrom(source);
    ASSERT_EQ(target.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(target.Value(i), source.Value(i));
    source.Clear();
    EXPECT_EQ(target.Count(), 3) << "the copy must not share samples with its source";
    target.CopyFrom(target);
    EXPECT_EQ(target.Count(), 3) << "copying a list onto itself keeps it";
}

TEST(ZXListCopy, CopiesStayIndependentWhicheverSideIsAppendedFirst) {
    for (bool sourceFirst : {true, false}) {
        TSingleList source, copy;
        Fill(source, {1.0f, 2.0f, 3.0f});
        copy.CopyFrom(source);
        if (sourceFirst) source.Add(7.0f);
        copy.Add(4.0f);
        if (!sourceFirst) source.Add(7.0f);
        const std::vector<float> expectedSource = {1, 2, 3, 7}, expectedCopy = {1, 2, 3, 4};
        EXPECT_EQ(std::vector<float>(source.Samples().begin(), source.Samples().end()), expectedSource);
        EXPECT_EQ(std::vector<float>(copy.Samples().begin(), copy.Samples().end()), expectedCopy);
    }
}

TEST(ZXListCopy, AppendingInBulkLeavesTheListsThatShareTheBlockAsTheyWere) {
    // Small lists and lists on mapped pages; appended by copy, and written into their room.
    for (const int count : {5, 400'000}) {
        SCOPED_TRACE(count);
        std::vector<float> samples(static_cast<std::size_t>(count));
        std::iota(samples.begin(), samples.end(), 0.0f);
        TSingleList source, copy;
        source.Append(samples);
        copy.CopyFrom(source);
        source.Append(std::span<const float>(samples).first(3));
        const std::span<float> room = copy.Room(4);
        ASSERT_EQ(room.size(), 4u);
        for (float& sample : room) sample = -1.0f;
        copy.Extend(2);
        copy.Append({});
        ASSERT_EQ(source.Count(), count + 3);
        ASSERT_EQ(copy.Count(), count + 2);
        EXPECT_EQ(source.Value(count - 1), static_cast<float>(count - 1));
        EXPECT_EQ(copy.Value(count - 1), static_cast<float>(count - 1));
        EXPECT_EQ(source.Value(count), 0.0f);
        EXPECT_EQ(source.Value(count + 2), 2.0f);
        EXPECT_EQ(copy.Value(count), -1.0f);
        EXPECT_EQ(copy.Value(count + 1), -1.0f);
    }
}

TEST(ZXSampleBlockTest, LargeBlocksLieOnLargePagesWithoutMuchRoomBeyond) {
    // The size asked, the size given: whole pages, and whole 2 MiB pages where that adds at
    // most an eighth. A block of 2 MiB or more starts on a 2 MiB boundary.
    constexpr std::size_t MiB = std::size_t{1} << 20;
    struct TCase {
        std::size_t Asked, Given;
    };
    for (const TCase& c : {TCase{MiB + 1, MiB + 4096}, TCase{3'960'000, 4 * MiB}, TCase{2 * MiB + 4096, 2 * MiB + 4096},
                           TCase{17 * MiB + 5, 18 * MiB}}) {
        SCOPED_TRACE(c.Asked);
        TSampleBlock block;
        block.Resize(c.Asked, 0);
        EXPECT_EQ(block.Size(), c.Given);
        if (c.Given >= 2 * MiB) { EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.Data()) % (2 * MiB), 0u); }
        // Every byte is there.
        static_cast<char*>(block.Data())[c.Given - 1] = 1;
    }
}

TEST(ZXListGrowth, LargeListsKeepEverySampleAcrossGrowthAndShrinking) {
    // Beyond a megabyte the samples move to mapped pages; growth and shrinking keep them.
    TSingleList list;
    constexpr int count = 3'000'000;
    for (int i = 0; i < count; ++i) list.Add(static_cast<float>(i));
    TSingleList copy;
    copy.CopyFrom(list);
    list.ShrinkToFit();
    for (int i = 0; i < count; i += 99'991) ASSERT_EQ(list.Value(i), static_cast<float>(i));
    EXPECT_EQ(list.Value(count - 1), static_cast<float>(count - 1));
    list.Clear();
    EXPECT_EQ(copy.Count(), count);
    EXPECT_EQ(copy.Value(count - 1), static_cast<float>(count - 1));
}

} // namespace
} // namespace zx
