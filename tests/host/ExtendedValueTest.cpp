#include "host/ExtendedValue.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace loopsmith {
namespace {

using Bytes = std::array<unsigned char, 10>;

TEST(ExtendedValue, DecodesTheX87Layout) {
    struct Case {
        Bytes bytes;
        long double value;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, 1.0L},
        {{0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xBF}, -1.5L},
        {{0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0x40}, 2.5L},
        {{0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x00}, 0.0L},
        // the smallest denormal
        {{1, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x00}, std::ldexp(1.0L, -16445)},
        // 0.1 rounded to 64 significant bits: 0xCCCCCCCCCCCCCCCD * 2^(0x3FFB - 16383 - 63)
        {{0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}, 0.1L},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeExtended(c.bytes.data()), c.value);
}

TEST(ExtendedValue, SpecialValues) {
    const Bytes infinity = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF};
    EXPECT_TRUE(std::isinf(DecodeExtended(infinity.data())));
    EXPECT_LT(DecodeExtended(infinity.data()), 0.0L);
    const Bytes nan = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F};
    EXPECT_TRUE(std::isnan(DecodeExtended(nan.data())));
    const Bytes unnormal = {0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F};
    EXPECT_TRUE(std::isnan(DecodeExtended(unnormal.data())));
}

} // namespace
} // namespace loopsmith
