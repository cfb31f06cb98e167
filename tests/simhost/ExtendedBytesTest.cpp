// The extended encoder against known bit patterns of the x87 format.
#include "simhost/ExtendedBytes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <limits>

namespace simhost {
namespace {

struct TKnownPattern {
    long double Value;
    TExtendedBytes Bytes;
};

void PrintTo(const TKnownPattern& c, std::ostream* os) {
    char text[40];
    std::snprintf(text, sizeof text, "%.21Lg", c.Value);
    *os << text;
}

class ExtendedBytesKnown : public testing::TestWithParam<TKnownPattern> {};

TEST_P(ExtendedBytesKnown, EncodesTheKnownBytes) {
    EXPECT_EQ(EncodeExtended(GetParam().Value), GetParam().Bytes) << static_cast<double>(GetParam().Value);
}

// Patterns from the format's definition: bytes 0-7 significand with explicit integer bit,
// bytes 8-9 sign and exponent biased by 16383, little-endian.
INSTANTIATE_TEST_SUITE_P(
    Patterns, ExtendedBytesKnown,
    testing::Values(
        TKnownPattern{1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
        TKnownPattern{-1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF}},
        TKnownPattern{2.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x40}},
        TKnownPattern{-2.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
        TKnownPattern{2.5L, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0x40}},
        TKnownPattern{0.5L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}},
        TKnownPattern{3.0L, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40}},
        TKnownPattern{1000.0L, {0, 0, 0, 0, 0, 0, 0, 0xFA, 0x08, 0x40}},
        // 0.1 = 0xC.CCC...CCD * 2^-7 rounded to nearest.
        TKnownPattern{0.1L, {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
        TKnownPattern{0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, TKnownPattern{-0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
        TKnownPattern{LDBL_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F}},
        TKnownPattern{LDBL_MIN, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}},
        TKnownPattern{LDBL_TRUE_MIN, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        TKnownPattern{LDBL_MIN / 2.0L, {0, 0, 0, 0, 0, 0, 0, 0x40, 0x00, 0x00}},
        TKnownPattern{std::numeric_limits<long double>::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
        TKnownPattern{-std::numeric_limits<long double>::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}},
        TKnownPattern{std::numeric_limits<long double>::quiet_NaN(), {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}}));

// On x86-64 the compiler's long double is this very format, so its first ten bytes are a
// second, independent source for values that are tedious to write out by hand.
TEST(ExtendedBytes, MatchesTheProcessorsOwnFormat) {
    static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended long double expected");
    const long double values[] = {3.141592653589793238462643383279L,
                                  -1.0e-300L,
                                  6.02214076e23L,
                                  1.0e4000L,
                                  -7.5e-4940L,
                                  123456789.125L,
                                  0.2L,
                                  1.0L / 3.0L};
    for (long double value : values) {
        unsigned char memory[sizeof(long double)];
        std::memcpy(memory, &value, sizeof value);
        const TExtendedBytes encoded = EncodeExtended(value);
        EXPECT_EQ(std::memcmp(encoded.data(), memory, ExtendedBytesSize), 0) << static_cast<double>(value);
    }
}

TEST(ExtendedBytes, InputVectorHoldsTheThreeInputsInOrder) {
    const TInputVector vector = EncodeInputVector(1.0L, -2.0L, 5.0L);
    const TExtendedBytes one{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    const TExtendedBytes minusTwo{0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0};
    const TExtendedBytes five{0, 0, 0, 0, 0, 0, 0, 0xA0, 0x01, 0x40};
    EXPECT_TRUE(std::equal(one.begin(), one.end(), vector.begin()));
    EXPECT_TRUE(std::equal(minusTwo.begin(), minusTwo.end(), vector.begin() + 10));
    EXPECT_TRUE(std::equal(five.begin(), five.end(), vector.begin() + 20));
}

} // namespace
} // namespace simhost
