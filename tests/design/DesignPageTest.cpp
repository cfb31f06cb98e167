// The enabled states of the design page and the clipboard text of "In Zwischenablage".
#include "design/LoopsmithDesignPage.h"
#include "design/LoopsmithDesignRule.h"

#include <gtest/gtest.h>

#include <array>

namespace loopsmith {
namespace {

using M = TDesignMethod;
using PT = TProcessType;
using MethodFlags = std::array<bool, DesignMethodCount>;

TEST(DesignPageEnabling, AtCreation) {
    const TDesignPageState start;
    const TDesignPageEnabling e = DesignPageEnabling(start);
    EXPECT_EQ(e.MethodRB, (MethodFlags{false, false, false, false, false, true, false, false, false}));
    EXPECT_TRUE(e.ChienHronesReswickCriteria) << "Method1RB is checked, though disabled";
    EXPECT_FALSE(e.TSumCriteria);
    EXPECT_FALSE(e.TEdit);
    EXPECT_TRUE(e.KREdit);
    EXPECT_TRUE(e.TNEdit);
    EXPECT_FALSE(e.TVEdit);
    // The silent evaluation that follows: picture 0, "Ermitteln" disabled, no message.
    const TDesignResult result = EvaluateDesignRule(start, TCharacteristics{});
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.Picture, 0);
    EXPECT_FALSE(DesignMessage(result).has_value());
}

TEST(DesignPageEnabling, MethodsFollowTheProcessType) {
    const struct {
        PT Process;
        MethodFlags Enabled;
    } cases[] = {
        {PT::SelfRegulating, {true, true, true, true, true, true, true, true, true}},
        {PT::Integrating, {true, false, true, false, false, true, false, false, false}},
        {PT::Unknown, {false, false, false, false, false, true, false, false, false}},
    };
    for (const auto& c : cases) {
        TDesignPageState page;
        page.Process = c.Process;
        EXPECT_EQ(DesignPageEnabling(page).MethodRB, c.Enabled) << static_cast<int>(c.Process);
    }
}

TEST(DesignPageEnabling, ResultFieldsFollowTheControllerType) {
    const struct {
        TControllerType Type;
        bool TN, TV;
    } cases[] = {{ctP, false, false}, {ctPI, true, false}, {ctPD, false, true}, {ctPID, true, true}};
    for (const auto& c : cases) {
        TDesignPageState page;
        page.Controller = c.Type;
        const TDesignPageEnabling e = DesignPageEnabling(page);
        EXPECT_EQ(e.TNEdit, c.TN) << int(c.Type);
        EXPECT_EQ(e.TVEdit, c.TV) << int(c.Type);
        EXPECT_TRUE(e.KREdit);
    }
}

TEST(DesignPageEnabling, CriteriaAndSampleTimeFollowTheCheckedMethod) {
    for (int i = 1; i <= DesignMethodCount; ++i) {
        TDesignPageState page;
        page.Process = PT::Unknown; // the criteria ignore whether the method is usable
        page.Method = static_cast<M>(i);
        const TDesignPageEnabling e = DesignPageEnabling(page);
        EXPECT_EQ(e.ChienHronesReswickCriteria, i == 1) << i;
        EXPECT_EQ(e.TSumCriteria, i == 7) << i;
        EXPECT_EQ(e.TEdit, i == 8) << i;
    }
}

TEST(DesignPageEnabling, SwitchingToUnknownDisablesTheCheckedMethod) {
    TCharacteristics values;
    values.KS = 2.0L;
    values.Tu = 1.0L;
    values.Tg = 10.0L;
    TDesignPageState page;
    page.Method = M::Oppelt;
    page.Process = PT::SelfRegulating;
    EXPECT_TRUE(DesignPageEnabling(page).MethodRB[1]);
    EXPECT_TRUE(EvaluateDesignRule(page, values).Succeeded());

    page.Process = PT::Unknown;
    EXPECT_FALSE(DesignPageEnabling(page).MethodRB[1]);
    const TDesignResult result = EvaluateDesignRule(page, values);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.Picture, 0);
}

TEST(DesignPageEnabling, OscillationTestServesEveryProcessType) {
    TCharacteristics values;
    values.KRkrit = 3.0L;
    values.Tkrit = 2.0L;
    for (PT process : {PT::SelfRegulating, PT::Integrating, PT::Unknown}) {
        TDesignPageState page;
        page.Process = process;
        page.Method = M::ZieglerNicholsCritical;
        EXPECT_TRUE(DesignPageEnabling(page).MethodRB[5]);
        const TDesignResult result = EvaluateDesignRule(page, values);
        EXPECT_TRUE(result.Succeeded());
        EXPECT_EQ(result.Picture, 41);
    }
}

TEST(DesignClipboardText, SixLinesWithCarriageReturnLineFeed) {
    const struct {
        TControllerType Type;
        const char* Expected;
    } cases[] = {
        {ctP, "1\r\n0\r\n0\r\n4.75\r\n13.5\r\n0.00\r\n"},
        {ctPI, "1\r\n1\r\n0\r\n4.75\r\n13.5\r\n0.00\r\n"},
        {ctPD, "1\r\n0\r\n1\r\n4.75\r\n13.5\r\n0.00\r\n"},
        {ctPID, "1\r\n1\r\n1\r\n4.75\r\n13.5\r\n0.00\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesignClipboardText(c.Type, "4.75", "13.5", "0.00"), c.Expected) << int(c.Type);
}

// The forms follow the six lines; worked by hand: KR 2.5, TN 25, TV 4 give KI = 2.5/25, KD =
// 2.5·4, r = √(1 − 16/25) = 0.6 so KR' = 2.5·0.8, TN' = 25·0.8, TV' = 25·0.2, XP = 100/2.5,
// 25/60 and 4/60 min, 60/25 repeats per minute, Tf = 4/10. A P has neither TN nor TV, whatever
// the fields hold; without a result there is nothing to convert.
TEST(DesignFormsClipboardText, TheResultInTheControllersFormsTabSeparated) {
    const struct {
        TControllerType Type;
        double KR;
        const char* Expected;
    } cases[] = {
        {ctPID, 2.5,
         "\r\nReglerformen\tPID\tN = 10\r\n"
         "Ideal KR, TN, TV\t2.5\t25\t4\r\n"
         "Parallel KP, KI, KD\t2.5\t0.1\t10\r\n"
         "Seriell KR', TN', TV'\t2\t20\t5\r\n"
         "Proportionalband XP/%\t40\r\n"
         "TN, TV/min\t0.4167\t0.06667\r\n"
         "Wiederholungen/min\t2.4\r\n"
         "Filterzeit Tf = TV/N\t0.4\r\n"},
        {ctP, 2.5,
         "\r\nReglerformen\tP\tN = 10\r\n"
         "Ideal KR, TN, TV\t2.5\t0\t0\r\n"
         "Parallel KP, KI, KD\t2.5\t0\t0\r\n"
         "Seriell KR', TN', TV'\t2.5\t0\t0\r\n"
         "Proportionalband XP/%\t40\r\n"
         "TN, TV/min\t–\t–\r\n"
         "Wiederholungen/min\t–\r\n"
         "Filterzeit Tf = TV/N\t–\r\n"},
        {ctPID, 0.0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesignFormsClipboardText(c.Type, c.KR, 25.0, 4.0, 10.0), c.Expected) << int(c.Type);
}

TEST(DesignClipboardText, TakesTheDisplayedTextsAsTheyStand) {
    EXPECT_EQ(DesignClipboardText(ctPI, "1.235E4", "", "  7 "), "1\r\n1\r\n0\r\n1.235E4\r\n\r\n  7 \r\n");
}

} // namespace
} // namespace loopsmith
