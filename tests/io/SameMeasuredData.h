// Two readings of the same rows must agree in everything they tell: samples, counts,
// warnings and the error with its line and column.
#pragma once

#include "io/MeasuredData.h"

#include <gtest/gtest.h>

namespace loopsmith::test {

inline void ExpectSameResult(const TMeasuredDataResult& result, const TMeasuredDataResult& expected) {
    EXPECT_EQ(result.Error.Text, expected.Error.Text);
    EXPECT_EQ(result.Error.Line, expected.Error.Line);
    EXPECT_EQ(result.Error.Column, expected.Error.Column);
    EXPECT_EQ(result.Data.Time, expected.Data.Time);
    EXPECT_EQ(result.Data.Input, expected.Data.Input);
    EXPECT_EQ(result.Data.Output, expected.Data.Output);
    EXPECT_EQ(result.Data.MergedRows, expected.Data.MergedRows);
    EXPECT_EQ(result.Data.DroppedRows, expected.Data.DroppedRows);
    EXPECT_EQ(result.Data.Warnings, expected.Data.Warnings);
}

} // namespace loopsmith::test
