#include "common/ZXFault.h"

#include <gtest/gtest.h>
#include <limits>

namespace zx {
namespace {

TEST(ZXFault, DivisionRaisesTheProcessorsFaults) {
    EXPECT_EQ(Div(1.0L, 4.0L), 0.25L);
    EXPECT_THROW(Div(1.0L, 0.0L), EZeroDivide);
    EXPECT_THROW(Div(-1.0L, 0.0L), EZeroDivide);
    EXPECT_THROW(Div(0.0L, 0.0L), EInvalidOp);
    EXPECT_THROW(Div(std::numeric_limits<long double>::quiet_NaN(), 1.0L), EInvalidOp);
    EXPECT_THROW(Div(std::numeric_limits<long double>::max(), 0.5L), EOverflow);
    // Infinite operands: over a finite divisor an overflow, over infinity invalid, and a
    // finite number over infinity the 0 it is.
    const long double infinity = std::numeric_limits<long double>::infinity();
    EXPECT_THROW(Div(infinity, 2.0L), EOverflow);
    EXPECT_THROW(Div(infinity, -infinity), EInvalidOp);
    EXPECT_THROW(Div(1.0L, std::numeric_limits<long double>::quiet_NaN()), EInvalidOp);
    EXPECT_EQ(Div(3.0L, infinity), 0.0L);
    EXPECT_THROW(Div(infinity, 0.0L), EZeroDivide);
}

TEST(ZXFault, ElementaryFunctionsRejectTheirInvalidArguments) {
    EXPECT_EQ(Sqrt(9.0L), 3.0L);
    EXPECT_THROW(Sqrt(-1.0L), EInvalidOp);
    EXPECT_THROW(Ln(0.0L), EZeroDivide);
    EXPECT_THROW(Ln(-1.0L), EInvalidOp);
    EXPECT_THROW(Exp(1.0e6L), EOverflow);
    EXPECT_EQ(Exp(0.0L), 1.0L);
}

// One term for one thing: the design page's box says "Fließkommafehler", so the faults do too.
TEST(ZXFault, FaultsCarryTheirGermanText) {
    EXPECT_STREQ(EZeroDivide().what(), "Fließkommadivision durch Null");
    EXPECT_STREQ(EInvalidOp().what(), "Ungültige Fließkommaoperation");
    EXPECT_STREQ(EOverflow().what(), "Fließkommaüberlauf");
}

} // namespace
} // namespace zx
