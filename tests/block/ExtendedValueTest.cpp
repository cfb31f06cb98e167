#include "block/ExtendedValue.h"

#include <algorithm>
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
        {{1, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x00}, std::ldexp(1.0L, -16445)}, // smallest denormal
        // 0.1 rounded to 64 significant bits
        {{0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}, 0.1L},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeExtended(c.bytes.data()), c.value);
        std::array<unsigned char, 16> followed;
        followed.fill(0xEE);
        std::copy(c.bytes.begin(), c.bytes.end(), followed.begin());
        EXPECT_EQ(DecodeExtendedFollowed(followed.data()), c.value);
    }
}

TEST(ExtendedValue, InvalidOperandsBehaveAsNaN) {
    const Bytes infinity = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF};
    EXPECT_TRUE(std::isinf(DecodeExtended(infinity.data())));
    EXPECT_LT(DecodeExtended(infinity.data()), 0.0L);
    const Bytes nan = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F};
    // An unnormal: integer bit clear with a nonzero exponent.
    const Bytes unnormal = {0, 0, 0, 0, 0, 0, 0, 0x40, 0x00, 0x40};
    for (const Bytes& invalid : {nan, unnormal}) {
        EXPECT_TRUE(std::isnan(static_cast<float>(DecodeExtended(invalid.data()))));
        EXPECT_FALSE(DecodeExtended(invalid.data()) > 2.5L);
    }
}

} // namespace
} // namespace loopsmith
