#include "common/ZXString.h"

#include "tests/common/CapturingServices.h"

#include <gtest/gtest.h>

namespace zx {
namespace {

class ZXStringTest : public ::testing::Test {
protected:
    void TearDown() override { SetStringCatalogue(std::nullopt); }
    test::CapturingMessageBoxes Boxes;
};

TEST_F(ZXStringTest, CatalogueSkipsBrokenLinesAndCutsLongTexts) {
    const std::string longText(300, 'x');
    const auto catalogue = TStringCatalogue::Parse("# comment\n"
                                                   "1002\tFehler\r\n"
                                                   "1553=Falsches Zahlenformat\n"
                                                   "no id here\n"
                                                   "=empty id\n"
                                                   "12x\tbroken id\n"
                                                   "1011\tZulässiger Wertebereich\n"
                                                   "2000\t" +
                                                   longText + "\n");
    EXPECT_EQ(catalogue.Find(1002), "Fehler");
    EXPECT_EQ(catalogue.Find(1553), "Falsches Zahlenformat");
    EXPECT_EQ(catalogue.Find(1011), "Zulässiger Wertebereich");
    EXPECT_FALSE(catalogue.Find(12).has_value());
    EXPECT_EQ(catalogue.Find(2000)->size(), MaxTextLength);
}

TEST_F(ZXStringTest, CutCountsCharactersNotBytes) {
    EXPECT_EQ(CutToCharacters("äöü", 2), "äö");
    EXPECT_EQ(CutToCharacters("abc", 5), "abc");
}

TEST_F(ZXStringTest, WithoutCatalogueTextsAreEmptyAndBoxesFallBack) {
    SetStringCatalogue(std::nullopt);
    EXPECT_FALSE(ZXStringLib());
    EXPECT_EQ(LoadText(1002), "");
    MessageBoxByIds(1553, 1002, TMsgIcon::Warning);
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "String-Resource nicht gefunden!");
    EXPECT_EQ(Boxes.Shown[0].Caption, "Fehler");
    EXPECT_EQ(Boxes.Shown[0].Icon, TMsgIcon::Warning);
}

TEST_F(ZXStringTest, BoxUsesBothTextsOrFallsBackWhenOneIsMissing) {
    SetStringCatalogue(TStringCatalogue::Parse("1002\tFehler\n1553\tFalsches Zahlenformat\n"));
    EXPECT_TRUE(ZXStringLib());
    MessageBoxByIds(1553, 1002, TMsgIcon::Warning);
    MessageBoxByIds(9999, 1002, TMsgIcon::Error);
    ASSERT_EQ(Boxes.Shown.size(), 2u);
    EXPECT_EQ(Boxes.Shown[0].Text, "Falsches Zahlenformat");
    EXPECT_EQ(Boxes.Shown[0].Caption, "Fehler");
    EXPECT_EQ(Boxes.Shown[1].Text, "String-Resource nicht gefunden!");
    EXPECT_EQ(Boxes.Shown[1].Icon, TMsgIcon::Error);
}

TEST_F(ZXStringTest, MissingCatalogueFileLoadsNothing) {
    EXPECT_FALSE(TStringCatalogue::Load("/nonexistent/ZXSTRING6.txt").has_value());
}

} // namespace
} // namespace zx
