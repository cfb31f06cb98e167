#include "common/ZXNumericField.h"

#include "common/ZXConfig.h"
#include "common/ZXString.h"
#include "tests/common/CapturingServices.h"

#include <gtest/gtest.h>
#include <string>

namespace zx {
namespace {

TEST(ZXNumericField, CreationValues) {
    const TRealField real;
    EXPECT_EQ(real.MinValue, 0.0L);
    EXPECT_EQ(real.MaxValue, 0.0L);
    EXPECT_TRUE(real.IsZeroAllowed);
    EXPECT_EQ(real.Format, "%16.10g");
    EXPECT_TRUE(real.NoBlanks);
    EXPECT_EQ(real.LastValidValue, 0.0L);
    const TIntegerField integer;
    EXPECT_EQ(integer.Format, "%3d");
    EXPECT_EQ(integer.LastValidValue, 0);
}

TEST(ZXNumericField, RangeIsActiveUnlessBothLimitsAreZero) {
    struct Case {
        long double min, max;
        bool active;
    };
    const Case cases[] = {{0, 0, false}, {0, 1e30L, true}, {-1, 0, true}, {5, 5, true}};
    for (const auto& c : cases) {
        TRealField field;
        field.MinValue = c.min;
        field.MaxValue = c.max;
        EXPECT_EQ(field.RangeActive(), c.active) << static_cast<double>(c.min) << " " << static_cast<double>(c.max);
    }
}

struct CheckCase {
    long double min, max;
    bool zeroAllowed;
    const char* text;
    int code;
};

TEST(ZXNumericField, CheckTextCodes) {
    const CheckCase cases[] = {
        // The analysis fields: 0 … 1e30.
        {0, 1e30L, true, "5", ValueValid},
        {0, 1e30L, true, "-1", ValueBelowMin},
        {0, 1e30L, true, "1e31", ValueAboveMax},
        {0, 1e30L, true, "1e999", ValueAboveMax},
        {0, 1e30L, true, "", ValueNotANumber},
        {0, 1e30L, true, "abc", ValueNotANumber},
        {0, 1e30L, true, "-", ValueNotANumber},
        {0, 1e30L, true, ".", ValueNotANumber},
        {0, 1e30L, true, "1e5000", ValueNotANumber},
        // Without a range every number passes.
        {0, 0, true, "-1e999", ValueValid},
        {0, 0, true, "  12.5", ValueValid},
        // Limits swapped: above the maximum and below the minimum, the later test wins.
        {10, 5, true, "7", ValueBelowMin},
        {10, 5, true, "11", ValueAboveMax},
        // The zero rule applies only to an otherwise valid value.
        {0, 0, false, "0", ValueZeroNotAllowed},
        {0, 0, false, "-0.0", ValueZeroNotAllowed},
        {0, 0, false, "0.001", ValueValid},
        {1, 10, false, "0", ValueBelowMin},
        {-1, 10, false, "0E5", ValueZeroNotAllowed},
    };
    for (const auto& c : cases) {
        TRealField field;
        field.MinValue = c.min;
        field.MaxValue = c.max;
        field.IsZeroAllowed = c.zeroAllowed;
        EXPECT_EQ(field.CheckText(c.text), c.code) << '"' << c.text << '"';
    }
}

TEST(ZXNumericField, IntegerFieldChecksItsTextAsARealNumber) {
    TIntegerField field;
    field.MinValue = 0;
    field.MaxValue = 10;
    EXPECT_EQ(field.CheckText("1.5"), ValueValid);
    EXPECT_EQ(field.CheckText("1e3"), ValueAboveMax);
    EXPECT_EQ(field.CheckText("-0.5"), ValueBelowMin);
}

TEST(ZXNumericField, ReadingFallsBackToTheLastValidValue) {
    TRealField field;
    field.LastValidValue = 2.5L;
    EXPECT_EQ(field.ReadValue("abc"), 2.5L);
    EXPECT_EQ(field.ReadValue("3.5"), 3.5L);
    EXPECT_EQ(field.LastValidValue, 3.5L);
    field.MinValue = 0;
    field.MaxValue = 10;
    EXPECT_EQ(field.ReadValue("11"), 3.5L);
    EXPECT_EQ(field.ReadValue("10"), 10.0L);
    // Reading does not apply the zero rule.
    field.IsZeroAllowed = false;
    EXPECT_EQ(field.ReadValue("0"), 0.0L);
}

TEST(ZXNumericField, IntegerReadingNeedsAnIntegerText) {
    TIntegerField field;
    field.LastValidValue = 7;
    EXPECT_EQ(field.ReadValue("1.5"), 7);
    EXPECT_EQ(field.ReadValue("2147483648"), 7);
    EXPECT_EQ(field.ReadValue(" -42"), -42);
    field.MinValue = 1;
    field.MaxValue = 9;
    EXPECT_EQ(field.ReadValue("10"), -42);
}

class ZXNumericFieldTexts : public ::testing::Test {
protected:
    void SetUp() override { ZXOptions = TZXOptions{}; }
    void TearDown() override {
        ZXOptions = FSavedOptions;
        SetStringCatalogue(std::nullopt);
    }
    test::CapturingMessageBoxes Boxes;

private:
    TZXOptions FSavedOptions = ZXOptions;
};

TEST_F(ZXNumericFieldTexts, WritingFormatsAndStores) {
    TRealField field;
    field.Format = "%12.4g";
    field.MinValue = 0;
    field.MaxValue = 1;
    struct Case {
        long double value;
        const char* text;
    };
    for (const Case& c : {Case{4.75L, "4.75"}, Case{12345.6L, "1.235E4"}, Case{0.0L, "0"}}) {
        EXPECT_EQ(field.WriteValue(c.value), c.text);
        // Stored even outside the range: writing is not checked.
        EXPECT_EQ(field.LastValidValue, c.value);
    }
    field.NoBlanks = false;
    EXPECT_EQ(field.WriteValue(4.75L), "        4.75");
}

TEST_F(ZXNumericFieldTexts, DefaultFormatWordSelectsTheFamilyFormat) {
    TRealField field;
    EXPECT_EQ(field.WriteValue(1.0L / 3.0L), "0.3333333333");
    for (const char* word : {"DEFAULT", "default", "Default"}) {
        field.Format = word;
        EXPECT_EQ(field.WriteValue(1.0L / 3.0L), "0.333333333333") << word;
    }
    ZXOptions.DefaultFloatNotation = 1;
    EXPECT_EQ(field.WriteValue(1234.5L), "1.23450000000E+003");
    field.Format = "DEFAULTS";
    EXPECT_EQ(field.WriteValue(1.0L), "DEFAULTS");
}

TEST_F(ZXNumericFieldTexts, IntegerWritingUsesItsFormatOnly) {
    TIntegerField field;
    EXPECT_EQ(field.WriteValue(5), "5");
    field.NoBlanks = false;
    EXPECT_EQ(field.WriteValue(5), "  5");
    EXPECT_EQ(field.WriteValue(-2147483647 - 1), "-2147483648");
    // The family format is for real fields; an integer field shows the word.
    field.Format = "DEFAULT";
    EXPECT_EQ(field.WriteValue(5), "DEFAULT");
}

TEST(ZXNumericField, ValidateKeepsTheLastValueOnFailure) {
    TRealField field;
    field.MinValue = 0;
    field.MaxValue = 1e30L;
    field.LastValidValue = 4.0L;
    EXPECT_EQ(field.Validate("-1"), ValueBelowMin);
    EXPECT_EQ(field.LastValidValue, 4.0L);
    EXPECT_EQ(field.Validate("6.5"), ValueValid);
    EXPECT_EQ(field.LastValidValue, 6.5L);

    TIntegerField integer;
    integer.LastValidValue = 3;
    // Valid as a number, but not an integer text: the value stays.
    EXPECT_EQ(integer.Validate("1.5"), ValueValid);
    EXPECT_EQ(integer.LastValidValue, 3);
}

TEST(ZXNumericField, KeyFilter) {
    for (char32_t c : std::u32string(U"\b+-0123456789")) {
        EXPECT_TRUE(TIntegerField::IsValidChar(c)) << static_cast<int>(c);
        EXPECT_TRUE(TRealField::IsValidChar(c)) << static_cast<int>(c);
    }
    // The decimal comma of a German keyboard counts as the point, in real fields only.
    for (char32_t c : std::u32string(U".,eE")) {
        EXPECT_FALSE(TIntegerField::IsValidChar(c)) << static_cast<int>(c);
        EXPECT_TRUE(TRealField::IsValidChar(c)) << static_cast<int>(c);
    }
    // Letters, blanks, carriage return and the clipboard control characters.
    for (char32_t c : std::u32string(U"aAxZ; \r\t\x03\x16\x18\x1a\x7f\u00e4")) {
        EXPECT_FALSE(TIntegerField::IsValidChar(c)) << static_cast<int>(c);
        EXPECT_FALSE(TRealField::IsValidChar(c)) << static_cast<int>(c);
    }
}

TEST(ZXNumericField, EnteredTextTurnsTheDecimalCommaIntoThePointInRealFieldsOnly) {
    const struct {
        const char* Entered;
        const char* Real;
    } cases[] = {
        {"0,5", "0.5"}, {",5", ".5"},           {"-1,25E-3", "-1.25E-3"},
        {"1.5", "1.5"}, {"1,234,5", "1.234.5"}, // no thousands separator: the text stays unparsable
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TRealField::EnteredText(c.Entered), c.Real) << c.Entered;
        EXPECT_EQ(TIntegerField::EnteredText(c.Entered), c.Entered) << c.Entered;
    }
    // What the real field keeps reads as the number the user meant.
    TRealField real;
    EXPECT_EQ(real.ReadValue(TRealField::EnteredText("0,5")), 0.5L);
    EXPECT_EQ(real.CheckText(TRealField::EnteredText("1,234,5")), ValueNotANumber);
    TIntegerField integer;
    EXPECT_EQ(integer.CheckText(TIntegerField::EnteredText("2,5")), ValueNotANumber);
}

TEST_F(ZXNumericFieldTexts, ValueErrorsWithoutCatalogue) {
    const char* texts[] = {"Falsches Zahlenformat", "Zahlenwert zu groß", "Zahlenwert zu klein",
                           "Zahlenwert 0 nicht erlaubt"};
    for (int code = 1; code <= 4; ++code) ShowValueError(code);
    ASSERT_EQ(Boxes.Shown.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Boxes.Shown[i].Text, texts[i]);
        EXPECT_EQ(Boxes.Shown[i].Caption, "Fehler");
        EXPECT_EQ(Boxes.Shown[i].Icon, TMsgIcon::Warning);
        EXPECT_TRUE(Boxes.Shown[i].TaskModal);
        EXPECT_EQ(Boxes.Shown[i].Owner, nullptr);
    }
    for (int code : {0, 5, -1, 32521}) ShowValueError(code);
    EXPECT_EQ(Boxes.Shown.size(), 4u);
}

TEST_F(ZXNumericFieldTexts, ValueErrorsWithCatalogue) {
    SetStringCatalogue(TStringCatalogue::Parse("1002\tAchtung\n1553\tkeine Zahl\n1554\tzu viel\n1555\tzu wenig\n"));
    for (int code = 1; code <= 4; ++code) ShowValueError(code);
    ASSERT_EQ(Boxes.Shown.size(), 4u);
    EXPECT_EQ(Boxes.Shown[0].Text, "keine Zahl");
    EXPECT_EQ(Boxes.Shown[1].Text, "zu viel");
    EXPECT_EQ(Boxes.Shown[2].Text, "zu wenig");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Boxes.Shown[i].Caption, "Achtung");
        EXPECT_FALSE(Boxes.Shown[i].TaskModal);
    }
    // The catalogue lacks 1556.
    EXPECT_EQ(Boxes.Shown[3].Text, "String-Resource nicht gefunden!");
    EXPECT_EQ(Boxes.Shown[3].Caption, "Fehler");
    EXPECT_EQ(Boxes.Shown[3].Icon, TMsgIcon::Warning);
}

// A value refused by a limit or the zero rule comes with the range; a text that is no
// number does not, and neither does a box without a range to give.
TEST_F(ZXNumericFieldTexts, ValueErrorsSayTheRange) {
    const std::string range = "Zulässiger Wertebereich:\nvon: 1\nbis: 1000\n(Wert 0 nicht erlaubt)";
    for (int code = 1; code <= 4; ++code) ShowValueError(code, range);
    ShowValueError(3, "");
    ASSERT_EQ(Boxes.Shown.size(), 5u);
    EXPECT_EQ(Boxes.Shown[0].Text, "Falsches Zahlenformat");
    EXPECT_EQ(Boxes.Shown[1].Text, "Zahlenwert zu groß\n\n" + range);
    EXPECT_EQ(Boxes.Shown[2].Text, "Zahlenwert zu klein\n\n" + range);
    EXPECT_EQ(Boxes.Shown[3].Text, "Zahlenwert 0 nicht erlaubt\n\n" + range);
    EXPECT_EQ(Boxes.Shown[4].Text, "Zahlenwert zu klein");
    EXPECT_TRUE(Boxes.Shown[2].TaskModal);

    SetStringCatalogue(TStringCatalogue::Parse("1002\tAchtung\n1555\tzu wenig\n"));
    ShowValueError(3, range);
    ShowValueError(4, range); // the catalogue lacks 1556: its own fallback box
    ASSERT_EQ(Boxes.Shown.size(), 7u);
    EXPECT_EQ(Boxes.Shown[5].Text, "zu wenig\n\n" + range);
    EXPECT_EQ(Boxes.Shown[5].Caption, "Achtung");
    EXPECT_FALSE(Boxes.Shown[5].TaskModal);
    EXPECT_EQ(Boxes.Shown[6].Text, "String-Resource nicht gefunden!");
}

TEST_F(ZXNumericFieldTexts, RangeBoxWithoutCatalogue) {
    int window = 0;
    TRealField real;
    real.MinValue = 0;
    real.MaxValue = 1e30L;
    TMessageBoxRequest box = real.RangeBox(&window);
    EXPECT_EQ(box.Text, "Zulässiger Wertebereich:\nvon: 0\nbis: 1E30");
    EXPECT_EQ(box.Caption, "Zulässiger Wertebereich");
    EXPECT_EQ(box.Icon, TMsgIcon::Warning);
    EXPECT_TRUE(box.TaskModal);
    EXPECT_EQ(box.Owner, nullptr);

    real.MinValue = 0.5L;
    real.MaxValue = 1234567.891L;
    EXPECT_EQ(real.RangeBox(nullptr).Text, "Zulässiger Wertebereich:\nvon: 0.5\nbis: 1234567.891");

    TRealField free;
    EXPECT_EQ(free.RangeBox(nullptr).Text, "Zulässiger Wertebereich:\nkeine Einschränkungen");
    free.IsZeroAllowed = false;
    EXPECT_EQ(free.RangeBox(nullptr).Text, "Zulässiger Wertebereich:\nkeine Einschränkungen\n(Wert 0 nicht erlaubt)");

    TIntegerField integer;
    integer.MinValue = -5;
    integer.MaxValue = 100;
    integer.IsZeroAllowed = false;
    EXPECT_EQ(integer.RangeBox(nullptr).Text, "Zulässiger Wertebereich:\nvon: -5\nbis: 100\n(Wert 0 nicht erlaubt)");
}

TEST_F(ZXNumericFieldTexts, RangeBoxWithCatalogue) {
    SetStringCatalogue(TStringCatalogue::Parse("1011\tBereich\n1316\tMIN=\n1317\tMAX=\n1551\tfrei\n1552\tnicht 0\n"));
    int window = 0;
    TRealField real;
    real.MinValue = -1;
    real.MaxValue = 1e30L;
    real.IsZeroAllowed = false;
    const TMessageBoxRequest box = real.RangeBox(&window);
    EXPECT_EQ(box.Text, "Bereich:\nMIN=-1\nMAX=1E30\nnicht 0");
    EXPECT_EQ(box.Caption, "Bereich");
    EXPECT_EQ(box.Icon, TMsgIcon::Warning);
    EXPECT_FALSE(box.TaskModal);
    EXPECT_EQ(box.Owner, &window);

    TIntegerField free;
    EXPECT_EQ(free.RangeBox(nullptr).Text, "Bereich:\nfrei");
}

// An entry that is there but empty would give an empty box: the texts that have a built-in
// equivalent take it instead, whichever of them is empty.
TEST_F(ZXNumericFieldTexts, EmptyCatalogueEntriesGiveTheBuiltInTexts) {
    const struct {
        const char* Catalogue;
        const char* RangeText;
        const char* ErrorText;
        const char* ErrorCaption;
    } cases[] = {
        {"1011=\n1316=\n1317=\n1002=\n1553=\n", "Zulässiger Wertebereich:\nvon: -1\nbis: 2", "Falsches Zahlenformat",
         "Fehler"},
        {"1011\tBereich\n1316=\n1317\tMAX=\n1002\tAchtung\n1553=\n", "Bereich:\nvon: -1\nMAX=2",
         "Falsches Zahlenformat", "Fehler"},
        {"1011\tBereich\n1316\tMIN=\n1317\tMAX=\n1002=\n1553\tkeine Zahl\n", "Bereich:\nMIN=-1\nMAX=2",
         "Falsches Zahlenformat", "Fehler"},
    };
    for (const auto& c : cases) {
        SetStringCatalogue(TStringCatalogue::Parse(c.Catalogue));
        TIntegerField field;
        field.MinValue = -1;
        field.MaxValue = 2;
        EXPECT_EQ(field.RangeBox(nullptr).Text, c.RangeText) << c.Catalogue;
        Boxes.Shown.clear();
        ShowValueError(ValueNotANumber);
        ASSERT_EQ(Boxes.Shown.size(), 1u);
        EXPECT_EQ(Boxes.Shown[0].Text, c.ErrorText) << c.Catalogue;
        EXPECT_EQ(Boxes.Shown[0].Caption, c.ErrorCaption) << c.Catalogue;
    }
    // The box by ids itself has no built-in text: an empty one is a missing one.
    SetStringCatalogue(TStringCatalogue::Parse("1\tText\n2=\n"));
    Boxes.Shown.clear();
    MessageBoxByIds(1, 2, TMsgIcon::Information);
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "String-Resource nicht gefunden!");
}

} // namespace
} // namespace zx
