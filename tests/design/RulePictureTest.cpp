// The rule pictures as the window loads them from the resources of the library.
#include "design/LoopsmithRuleFormula.h"
#include "design/pictures/LoopsmithRulePicture.h"

#include <gtest/gtest.h>

#include <QColor>

#include <string>
#include <vector>

namespace loopsmith {
namespace {

bool IsRed(const QImage& image, int x, int y) {
    return image.pixel(x, y) == qRgb(255, 0, 0);
}
bool IsWhite(const QImage& image, int x, int y) {
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

TEST(RulePicture, PictureZeroIsTheRedCross) {
    const QImage cross = LoadRulePicture(0);
    ASSERT_FALSE(cross.isNull());
    EXPECT_EQ(cross.size(), QSize(136, 96));
    EXPECT_EQ(cross.format(), QImage::Format_Indexed8);
    EXPECT_LE(cross.colorCount(), 16);
    for (QPoint corner : {QPoint(0, 0), QPoint(135, 95), QPoint(135, 0), QPoint(0, 95)})
        EXPECT_TRUE(IsRed(cross, corner.x(), corner.y())) << corner.x() << "," << corner.y();
    EXPECT_TRUE(IsRed(cross, 68, 48));
    for (QPoint blank : {QPoint(68, 2), QPoint(68, 93), QPoint(2, 48), QPoint(133, 48)})
        EXPECT_TRUE(IsWhite(cross, blank.x(), blank.y())) << blank.x() << "," << blank.y();
}

TEST(RulePicture, EveryRulePictureIsMonochromeAndWithinTheSizeLimits) {
    for (int n = 1; n <= 71; ++n) {
        const QImage picture = LoadRulePicture(n);
        ASSERT_FALSE(picture.isNull()) << n;
        EXPECT_EQ(picture.depth(), 1) << n;
        EXPECT_GE(picture.width(), 66) << n;
        EXPECT_LE(picture.width(), 127) << n;
        EXPECT_GE(picture.height(), 25) << n;
        EXPECT_LE(picture.height(), 99) << n;
        int black = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) black += picture.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
        // Text on a white ground: some ink, and far more paper than ink.
        EXPECT_GT(black, 50) << n;
        EXPECT_LT(black, picture.width() * picture.height() / 3) << n;
        EXPECT_TRUE(IsWhite(picture, 0, 0)) << n;
    }
}

// Several rules share their formulas (the P rules on the inflection tangent, for instance):
// two pictures must look the same exactly when their formula lines are the same.
TEST(RulePicture, PicturesDifferExactlyWhereTheFormulasDiffer) {
    std::vector<QImage> pictures;
    std::vector<std::vector<std::string>> texts;
    for (int n = 0; n <= 71; ++n) {
        pictures.push_back(LoadRulePicture(n));
        texts.emplace_back();
        if (const TRuleRow* row = RuleForPicture(n))
            for (const TFormula& line : RuleFormulaLines(*row)) texts.back().push_back(FormulaText(line));
    }
    for (int a = 0; a < 72; ++a)
        for (int b = a + 1; b < 72; ++b)
            EXPECT_EQ(pictures[a] == pictures[b], texts[a] == texts[b]) << a << " and " << b;
}

// The window shows what this loads (its tests compare the shown picture with it), so a
// number without a picture shows the cross there too.
TEST(RulePicture, UnknownNumbersFallBackToPictureZero) {
    const QImage cross = LoadRulePicture(0);
    ASSERT_NE(LoadRulePicture(18), cross);
    EXPECT_EQ(LoadRulePicture(72), cross);
    EXPECT_EQ(LoadRulePicture(-1), cross);
    EXPECT_EQ(LoadRulePicture(1000000), cross);
}

} // namespace
} // namespace loopsmith
