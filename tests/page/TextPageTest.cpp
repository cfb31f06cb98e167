// The page's field texts behave as the window's fields do: writes show the value in the
// field's format and read back from the text, change handlers fire only for a real change,
// and a typed text is checked as the field checks it when the focus leaves.
#include "common/ZXNumericField.h"
#include "page/TextPage.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace loopsmith {
namespace {

TEST(PageFieldTexts, WritesShowTheFormatAndReadBackTheDisplayedNumber) {
    TPageFieldTexts fields;
    fields.SetRealValue(TPageField::TuEdit, 1.234567L);
    EXPECT_EQ(fields.Text(TPageField::TuEdit), "1.235");
    EXPECT_EQ(fields.RealValue(TPageField::TuEdit), 1.235L);
    fields.SetRealValue(TPageField::InOffsetEdit, 12.34567L);
    EXPECT_EQ(fields.Text(TPageField::InOffsetEdit), "12.3");
    fields.SetIntegerValue(TPageField::nEdit, 4);
    EXPECT_EQ(fields.Text(TPageField::nEdit), "4");
    // A text that does not parse reads as the last accepted value.
    fields.SetText(TPageField::TuEdit, "***");
    EXPECT_EQ(fields.RealValue(TPageField::TuEdit), 1.235L);
    EXPECT_EQ(fields.Text(TPageField::TEdit), "0.1");
}

TEST(PageFieldTexts, HandlersFireOnlyForARealChange) {
    TLoopsmithPage page;
    TPageFieldTexts& fields = page.Fields();
    int typeChanges = 0;
    page.OnDesignChanged = [&] { ++typeChanges; };
    // An end value entered gives KS anew; a write of the same text, or of another field,
    // leaves KS as it stands.
    page.EnterValue(TPageField::InEdit, 2.0L);
    page.EnterValue(TPageField::OutEdit, 5.0L);
    EXPECT_EQ(fields.Text(TPageField::KSEdit), "2.5");
    fields.SetRealValue(TPageField::KSEdit, 1.0L);
    page.EnterValue(TPageField::OutEdit, 5.0L); // the same text
    EXPECT_EQ(fields.Text(TPageField::KSEdit), "1");
    fields.SetRealValue(TPageField::InEdit, 4.0L); // the store alone fires nothing back
    EXPECT_EQ(fields.Text(TPageField::KSEdit), "1");
    page.CheckProcessType(TProcessType::Unknown); // already checked
    EXPECT_EQ(typeChanges, 0);
    page.CheckProcessType(TProcessType::Integrating);
    EXPECT_EQ(typeChanges, 1);
    EXPECT_EQ(page.DesignPageState().Process, TProcessType::Integrating);
    // The design buttons alike; a choice keeps the checked process type.
    TDesignPageState choice = page.DesignPageState();
    page.ChooseDesign(choice);
    EXPECT_EQ(typeChanges, 1);
    choice.Process = TProcessType::SelfRegulating;
    choice.Controller = ctPID;
    page.ChooseDesign(choice);
    EXPECT_EQ(typeChanges, 2);
    EXPECT_EQ(page.DesignPageState().Controller, ctPID);
    EXPECT_EQ(page.DesignPageState().Process, TProcessType::Integrating);
}

// Whatever shows the fields learns of every write, the page's own and the user's, also of a
// text a field already shows (what stands beside a field may follow other state); a refused
// typed text is told as typed and as shown again.
TEST(PageFieldTexts, EveryWriteIsTold) {
    TLoopsmithPage page;
    std::vector<std::pair<TPageField, std::string>> told;
    page.OnFieldChanged = [&](TPageField field, TFieldChange change) {
        told.emplace_back(field, change == TFieldChange::Text ? page.Fields().Text(field) : "enabled");
    };
    using F = TPageField;
    page.EnterText(F::InEdit, "2");
    page.EnterText(F::OutEdit, "3");
    page.Fields().SetText(F::OutEdit, "3");
    page.Fields().SetEnabled(F::TgEdit, false);
    EXPECT_EQ(page.TypeText(F::KRkritEdit, "-1"), zx::ValueBelowMin);
    const std::vector<std::pair<TPageField, std::string>> expected = {
        {F::InEdit, "2"},  {F::KSEdit, "0"},       {F::OutEdit, "3"},     {F::KSEdit, "1.5"},
        {F::OutEdit, "3"}, {F::TgEdit, "enabled"}, {F::KRkritEdit, "-1"}, {F::KRkritEdit, "0"}};
    EXPECT_EQ(told, expected);
}

TEST(TextPage, EndValuesGiveTheGainAsDisplayed) {
    TTextPage page;
    page.Page.EnterValue(TPageField::InEdit, 3.0L);
    page.Page.EnterValue(TPageField::OutEdit, 1.0L);
    EXPECT_EQ(page.Fields.Text(TPageField::KSEdit), "0.3333");
    // With In∞ = 0 the quotient faults and KS keeps its value.
    page.Page.EnterValue(TPageField::InEdit, 0.0L);
    EXPECT_EQ(page.Fields.Text(TPageField::KSEdit), "0.3333");
}

TEST(TextPage, TypedTextIsCheckedAsTheFieldChecksIt) {
    TTextPage page;
    struct TCase {
        const char* Text;
        int Code;
        const char* Shown;
    };
    const TCase cases[] = {
        {"2.5", zx::ValueValid, "2.5"},
        {"-1", zx::ValueBelowMin, "2.5"},
        {"zwei", zx::ValueNotANumber, "2.5"},
        {"1e31", zx::ValueAboveMax, "2.5"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(page.Fields.TypeText(TPageField::KRkritEdit, c.Text), c.Code);
        EXPECT_EQ(page.Fields.Text(TPageField::KRkritEdit), c.Shown);
    }
}

TEST(TextPage, ANewPageHasTheDesignPageOfANewWindow) {
    TTextPage page;
    // PI is checked: TN is used, TV is not; only the sampled controller reads T.
    EXPECT_TRUE(page.Fields.IsEnabled(TPageField::TNEdit));
    EXPECT_FALSE(page.Fields.IsEnabled(TPageField::TVEdit));
    EXPECT_FALSE(page.Fields.IsEnabled(TPageField::TEdit));
}

} // namespace
} // namespace loopsmith
