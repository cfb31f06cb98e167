// The page "Entwurf" without a window: every change of the checked buttons evaluates the
// rule silently (its picture, or the cross), and "Ermitteln" writes KR, and TN and TV where
// the controller type uses them, as the fields show them.
#include "design/LoopsmithDesignRule.h"
#include "page/TextPage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace loopsmith {
namespace {

class PageDesign : public ::testing::Test {
protected:
    // The design page brought up to date at every change of the buttons, as the window
    // does; the silent evaluation kept.
    PageDesign() {
        Model.OnDesignChanged = [this] { Silent = Model.UpdateDesignPage().Result; };
    }

    // The characteristics of the inflection tangent, typed in as a user would.
    void TypeTangent(const char* ks, const char* tu, const char* tg) {
        Model.EnterText(TPageField::KSEdit, ks);
        Model.EnterText(TPageField::TuEdit, tu);
        Model.EnterText(TPageField::TgEdit, tg);
    }
    // A click on a radio button of "Entwurf".
    void Choose(const std::function<void(TDesignPageState&)>& change) {
        TDesignPageState choice = Model.DesignPageState();
        change(choice);
        Model.ChooseDesign(choice);
    }
    void ChooseController(TControllerType controller) {
        Choose([controller](TDesignPageState& c) { c.Controller = controller; });
    }
    // The picture the window shows for the last silent evaluation: the cross without a rule.
    int ShownPicture() const { return Silent.Succeeded() ? Silent.Picture : 0; }
    // "Ermitteln": the parameters written, and no message.
    void Ermitteln() {
        const TDesignResult result = Model.DetermineControllerParameters();
        EXPECT_FALSE(DesignMessage(result).has_value()) << DesignMessage(result)->Text;
    }
    std::string Texts() const {
        return Page.Fields.Text(TPageField::KREdit) + " " + Page.Fields.Text(TPageField::TNEdit) + " " +
               Page.Fields.Text(TPageField::TVEdit);
    }

    TTextPage Page;
    TLoopsmithPage& Model = Page.Page;
    TDesignResult Silent;
};

TEST_F(PageDesign, ErmittelnWritesTheRuleParameters) {
    TypeTangent("2", "1", "10");
    Model.CheckProcessType(TProcessType::SelfRegulating);
    ChooseController(ctPID);
    // "Chien, Hrones und Reswick", set point, 20 % overshoot, PID: KR = 0.95·10/(2·1).
    ASSERT_TRUE(Silent.Succeeded());
    EXPECT_EQ(ShownPicture(), 18);
    EXPECT_EQ(Texts(), "0.00 0.00 0.00") << "a silent evaluation writes no field";
    Ermitteln();
    EXPECT_EQ(Texts(), "4.75 13.5 0.47");

    // PI: 0.7·10/2 with TN = 2.3·Tu; TV is disabled and keeps what it shows, here a
    // value typed by hand rather than the stored FTV.
    Model.EnterText(TPageField::TVEdit, "7");
    Choose([](TDesignPageState& c) { c.SetPointCriterion = false; });
    ChooseController(ctPI);
    EXPECT_EQ(ShownPicture(), 13);
    Ermitteln();
    EXPECT_EQ(Texts(), "3.5 2.3 7");

    // P: only KR; the reset time stays.
    Model.EnterText(TPageField::TNEdit, "8");
    Choose([](TDesignPageState& c) { c.OvershootCriterion = false; });
    ChooseController(ctP);
    EXPECT_EQ(ShownPicture(), 11);
    Ermitteln();
    EXPECT_EQ(Texts(), "1.5 8 7");
}

TEST_F(PageDesign, TakahashiReadsTheSampleTime) {
    TypeTangent("1", "1", "10");
    Model.CheckProcessType(TProcessType::SelfRegulating);
    ChooseController(ctPID);
    Choose([](TDesignPageState& c) { c.Method = TDesignMethod::Takahashi; });
    EXPECT_EQ(ShownPicture(), 54);
    Ermitteln();
    // KR = 1.2·10/1.1, TN = 2·1.05²/1.1, TV = 0.5·1.1.
    EXPECT_EQ(Texts(), "10.91 2.005 0.55");
    Model.EnterText(TPageField::TEdit, "0.2");
    Ermitteln();
    // KR = 1.2·10/1.2, TN = 2·1.1²/1.2, TV = 0.5·1.2.
    EXPECT_EQ(Texts(), "10 2.017 0.6");
}

TEST_F(PageDesign, OscillationTestServesAnUnknownProcess) {
    Model.EnterText(TPageField::KRkritEdit, "10");
    Model.EnterText(TPageField::TPkritEdit, "2");
    Choose([](TDesignPageState& c) { c.Method = TDesignMethod::ZieglerNicholsCritical; });
    ChooseController(ctPID);
    EXPECT_EQ(Model.CheckedProcessType(), TProcessType::Unknown);
    EXPECT_TRUE(Silent.Succeeded());
    EXPECT_EQ(ShownPicture(), 42);
    Ermitteln();
    EXPECT_EQ(Texts(), "6 1 0.24");
}

} // namespace
} // namespace loopsmith
