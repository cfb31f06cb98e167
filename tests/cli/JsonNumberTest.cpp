// The JSON writer's numbers: a figure reads back as the same double, a value of the record's
// single-precision samples as the same sample in its shortest form, and nothing that is not
// finite is ever written as a number.
#include "cli/Json.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace loopsmith::cli {
namespace {

TEST(JsonNumberTest, SamplesAndFiguresInTheirShortestForm) {
    const struct {
        std::optional<double> Value;
        std::string Sample, Figure;
    } cases[] = {
        {static_cast<double>(30.036f), "30.036", "30.035999298095703"},
        {static_cast<double>(1199.38f), "1199.38", "1199.3800048828125"},
        {0.1, "0.1", "0.1"}, // not a float: written as the double it is
        {60.0, "60", "60"},
        {-0.0, "-0", "-0"},
        {std::numeric_limits<double>::quiet_NaN(), "null", "null"},
        {std::numeric_limits<double>::infinity(), "null", "null"},
        {std::nullopt, "null", "null"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonSample(c.Value), c.Sample);
        EXPECT_EQ(JsonFigure(c.Value), c.Figure);
    }
}

} // namespace
} // namespace loopsmith::cli
