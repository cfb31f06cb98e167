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
    for (const auto& c : cases) EXPECT_EQ(DesignClipboardText(c.Type, "4.75", "13.5", "0.00"), c.Expected) << int(c.Type);
}

TEST(DesignClipboardText, TakesTheDisplayedTextsAsTheyStand) {
    EXPECT_EQ(DesignClipboardText(ctPI, "1.235E4", "", "  7 "), "1\r\n1\r\n0\r\n1.235E4\r\n\r\n  7 \r\n");
}

} // namespace
} // namespace loopsmith
