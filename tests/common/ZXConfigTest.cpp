#include "common/ZXConfig.h"

#include <gtest/gtest.h>
#include <map>

namespace zx {
namespace {

class FakeSettings : public ISettingsReader {
public:
    explicit FakeSettings(std::map<std::string, std::string> values) : FValues(std::move(values)) {}
    std::optional<std::string> ReadString(std::string_view name) const override {
        auto it = FValues.find(std::string(name));
        if (it == FValues.end()) return std::nullopt;
        return it->second;
    }

private:
    std::map<std::string, std::string> FValues;
};

class ZXConfigTest : public ::testing::Test {
protected:
    void TearDown() override { LoadOptions(nullptr, "/tmp/"); }
};

TEST_F(ZXConfigTest, WithoutSettingsEveryFieldHasItsDefault) {
    LoadOptions(nullptr, "/var/tmp/");
    const TZXOptions& o = ZXOptions;
    EXPECT_FALSE(o.AutoInfoOpen);
    EXPECT_TRUE(o.AutoInfoSave);
    EXPECT_EQ(o.DefaultUser, "");
    EXPECT_EQ(o.DefaultDepartment, "");
    EXPECT_EQ(o.TempPath, "/var/tmp/");
    EXPECT_EQ(o.DefaultLineWidth, 2);
    EXPECT_EQ(o.DefaultGridMode, 0);
    EXPECT_EQ(o.DefaultFloatWidth, 16);
    EXPECT_EQ(o.DefaultFloatPrecision, 12);
    EXPECT_EQ(o.DefaultFloatNotation, 0);
    EXPECT_TRUE(o.TooltipHelp);
    EXPECT_FALSE(o.CreateBakFiles);
    // Red in the low byte: colour 1 is blue (0, 0, 255), colour 6 red (255, 0, 0).
    EXPECT_EQ(o.DefaultColors[0], 0x000000u);
    EXPECT_EQ(o.DefaultColors[1], 0xFF0000u);
    EXPECT_EQ(o.DefaultColors[6], 0x0000FFu);
    EXPECT_EQ(o.DefaultColors[9], 0x800000u);
    EXPECT_EQ(o.DefaultColors[14], 0xC0C0C0u);
}

TEST_F(ZXConfigTest, NumbersFollowTheHexAndLowByteRules) {
    const FakeSettings settings({
        {"Default Float Width", "0x14"},
        {"Default Line Width", "300"},
        {"Default Grid Mode", "abc"},
        {"Default Float Precision", "0x"},
        {"Auto Info Save", "0"},
        {"Tooltip Help", "-1"},
        {"Auto Info Open", "7"},
        {"Default Color 3", "0X1234567"},
        {"Default User", "Erika Muster"},
        {"Temp Path", "/data/tmp/"},
    });
    LoadOptions(&settings, "/tmp/");
    const TZXOptions& o = ZXOptions;
    EXPECT_EQ(o.DefaultFloatWidth, 20);
    EXPECT_EQ(o.DefaultLineWidth, 44);
    EXPECT_EQ(o.DefaultGridMode, 0) << "a text that does not convert gives the default";
    EXPECT_EQ(o.DefaultFloatPrecision, 12) << "\"0x\" is too short to be hexadecimal and is no decimal number";
    EXPECT_FALSE(o.AutoInfoSave);
    EXPECT_TRUE(o.TooltipHelp);
    EXPECT_TRUE(o.AutoInfoOpen);
    EXPECT_EQ(o.DefaultColors[3], 0x1234567u);
    EXPECT_EQ(o.DefaultUser, "Erika Muster");
    EXPECT_EQ(o.TempPath, "/data/tmp/");
}

TEST_F(ZXConfigTest, SettingsNumberParsing) {
    EXPECT_EQ(ParseSettingsNumber("0x14"), 20);
    EXPECT_EQ(ParseSettingsNumber("0XfF"), 255);
    EXPECT_EQ(ParseSettingsNumber("014"), 14);
    EXPECT_EQ(ParseSettingsNumber("-3"), -3);
    EXPECT_EQ(ParseSettingsNumber(""), std::nullopt);
    EXPECT_EQ(ParseSettingsNumber("1 "), std::nullopt);
    EXPECT_EQ(ParseSettingsNumber("0x1g"), std::nullopt);
}

// A number beyond 32 bits is invalid like any text that does not convert, never taken
// modulo 2^32 (4294967316 = 2^32 + 20 would pass for 20).
TEST_F(ZXConfigTest, NumbersBeyondThirtyTwoBitsAreRefused) {
    const struct {
        const char* Text;
        std::optional<std::int64_t> Value;
    } cases[] = {
        {"4294967295", 4294967295},   {"4294967296", std::nullopt},  {"4294967316", std::nullopt},
        {"0xFFFFFFFF", 0xFFFFFFFF},   {"0x100000000", std::nullopt}, {"0x1000000000000014", std::nullopt},
        {"-2147483648", -2147483648}, {"-2147483649", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseSettingsNumber(c.Text), c.Value) << c.Text;

    const FakeSettings settings({{"Default Float Width", "4294967316"}, {"Default Color 2", "0x1FF000000"}});
    LoadOptions(&settings, "/tmp/");
    EXPECT_EQ(ZXOptions.DefaultFloatWidth, 16) << "the default is kept";
    EXPECT_EQ(ZXOptions.DefaultColors[2], TZXOptions{}.DefaultColors[2]);
}

} // namespace
} // namespace zx
