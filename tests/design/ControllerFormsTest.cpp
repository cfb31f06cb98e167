// The controller forms against conversions worked by hand.
#include "design/ControllerForms.h"

#include <gtest/gtest.h>

namespace loopsmith {
namespace {

void ExpectForm(const TIdealForm& actual, const TIdealForm& expected, const char* what) {
    EXPECT_NEAR(actual.KR, expected.KR, 1e-12 * expected.KR) << what;
    EXPECT_NEAR(actual.TN, expected.TN, 1e-12 * expected.TN) << what;
    EXPECT_NEAR(actual.TV, expected.TV, 1e-12 * (1.0 + expected.TV)) << what;
}

// KR = 2, TN = 10, TV = 1.6: TV/TN = 0.16, r = √(1 − 0.64) = 0.6, series KR' = 2·1.6/2 = 1.6,
// TN' = 10·1.6/2 = 8, TV' = 10·0.4/2 = 2; back: 1.6·(1 + 2/8) = 2, 8 + 2 = 10, 16/10 = 1.6.
TEST(ControllerForms, SeriesAndIdealConvertBothWays) {
    const auto series = SeriesFromIdeal({2.0, 10.0, 1.6});
    ASSERT_TRUE(series.has_value());
    ExpectForm(*series, {1.6, 8.0, 2.0}, "series of 2, 10, 1.6");
    ExpectForm(IdealFromSeries(*series), {2.0, 10.0, 1.6}, "ideal of the series");
    // TN = 4·TV exactly: r = 0, both zeros at −1/(TN/2): KR' = KR/2, TN' = TV' = TN/2.
    ExpectForm(*SeriesFromIdeal({3.0, 8.0, 2.0}), {1.5, 4.0, 4.0}, "TN = 4 TV");
    // Complex zeros: no series form.
    EXPECT_FALSE(SeriesFromIdeal({3.0, 7.9, 2.0}).has_value());
    // PI and PD are the same in both forms.
    ExpectForm(*SeriesFromIdeal({3.0, 7.0, 0.0}), {3.0, 7.0, 0.0}, "PI");
    ExpectForm(IdealFromSeries({3.0, 0.0, 2.0}), {3.0, 0.0, 2.0}, "PD");
}

// KR 4, TN 120 s, TV 30 s, N 10, spans 0…200 °C in, 0…100 % out: KP 4, KI 1/30, KD 120;
// KR in %/% = 4·200/100 = 8, XP = 12.5 %; TN 2 min, TV 0.5 min, 0.5 repeats a minute, Tf 3 s.
TEST(ControllerForms, UnitsOfControllerManuals) {
    const TControllerForms forms = ControllerFormsOf({4.0, 120.0, 30.0}, 10.0, {200.0, 100.0});
    EXPECT_DOUBLE_EQ(forms.Parallel.KP, 4.0);
    EXPECT_DOUBLE_EQ(forms.Parallel.KI, 4.0 / 120.0);
    EXPECT_DOUBLE_EQ(forms.Parallel.KD, 120.0);
    ASSERT_TRUE(forms.XPPercent && forms.TNMinutes && forms.TVMinutes && forms.RepeatsPerMinute && forms.Tf);
    EXPECT_DOUBLE_EQ(*forms.XPPercent, 12.5);
    EXPECT_DOUBLE_EQ(*forms.TNMinutes, 2.0);
    EXPECT_DOUBLE_EQ(*forms.TVMinutes, 0.5);
    EXPECT_DOUBLE_EQ(*forms.RepeatsPerMinute, 0.5);
    EXPECT_DOUBLE_EQ(*forms.Tf, 3.0);
    ASSERT_TRUE(forms.Series.has_value()); // 120 ≥ 4·30: r = 0, KR' 2, TN' = TV' = 60
    ExpectForm(*forms.Series, {2.0, 60.0, 60.0}, "series");

    // Without spans the band is 100/KR; a PI has no derivative figures.
    const TControllerForms pi = ControllerFormsOf({0.5, 30.0, 0.0}, 10.0);
    EXPECT_DOUBLE_EQ(*pi.XPPercent, 200.0);
    EXPECT_DOUBLE_EQ(*pi.RepeatsPerMinute, 2.0);
    EXPECT_FALSE(pi.TVMinutes.has_value());
    EXPECT_FALSE(pi.Tf.has_value());
    EXPECT_DOUBLE_EQ(pi.Parallel.KD, 0.0);
    // A P controller: no integral figures, no KI.
    const TControllerForms p = ControllerFormsOf({2.0, 0.0, 0.0}, 10.0, {50.0, {}});
    EXPECT_DOUBLE_EQ(*p.XPPercent, 50.0); // one span alone does not scale
    EXPECT_FALSE(p.TNMinutes.has_value());
    EXPECT_DOUBLE_EQ(p.Parallel.KI, 0.0);
}

// The lines of the small table and of the clipboard, for the PID above and for a PI without
// a series form of its own beyond the ideal.
TEST(ControllerForms, LinesOfTheTableAndTheClipboard) {
    const TControllerForms pid = ControllerFormsOf({4.0, 120.0, 30.0}, 10.0, {200.0, 100.0});
    EXPECT_EQ(ControllerFormsText(pid), "Ideal KR, TN, TV\t4\t120\t30\r\n"
                                        "Parallel KP, KI, KD\t4\t0.03333\t120\r\n"
                                        "Seriell KR', TN', TV'\t2\t60\t60\r\n"
                                        "Proportionalband XP/%\t12.5\r\n"
                                        "TN, TV/min\t2\t0.5\r\n"
                                        "Wiederholungen/min\t0.5\r\n"
                                        "Filterzeit Tf = TV/N\t3\r\n");
    const auto complex = ControllerFormsLines(ControllerFormsOf({4.0, 100.0, 30.0}, 10.0));
    EXPECT_EQ(complex[2], (std::vector<std::string>{"Seriell (nur für TN ≥ 4·TV)", "–", "–", "–"}));
    const auto pi = ControllerFormsLines(ControllerFormsOf({0.5, 30.0, 0.0}, 10.0));
    EXPECT_EQ(pi[4], (std::vector<std::string>{"TN, TV/min", "0.5", "–"}));
    EXPECT_EQ(pi[6], (std::vector<std::string>{"Filterzeit Tf = TV/N", "–"}));
}

} // namespace
} // namespace loopsmith
