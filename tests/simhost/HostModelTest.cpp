// The model file parser: a table of good files with the models they describe, and a
// table of faulty files with the German message and the line it names.
#include "simhost/HostModel.h"

#include "OneLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace simhost {
namespace {

using TCoefficients = std::vector<long double>;
using namespace std::string_view_literals;

const char* const RunLines = "step_size 0.01\nduration 10\n";

TEST(HostModel, ReadsEveryKey) {
    const THostModelResult result = ParseHostModel("# PT3 with gain 2\n"
                                                   "name   Strecke PT3, K = 2   # the comment is not part of the name\n"
                                                   "numerator   2\n"
                                                   "denominator 1 3 3 1\n"
                                                   "dead_time   0.5\n"
                                                   "p_controller 4\n"
                                                   "operating_point 1.5 -2\n"
                                                   "step_time   1\n"
                                                   "step_height -0.25\n"
                                                   "enable 0 0\n"
                                                   "enable 2.5 5\n"
                                                   "\t\n"
                                                   "step_size   0.01\n"
                                                   "duration    30\n");
    ASSERT_TRUE(result.Model) << result.Error;
    const THostModel& m = *result.Model;
    EXPECT_EQ(m.Name, "Strecke PT3, K = 2");
    EXPECT_EQ(m.Process.Numerator, (TCoefficients{2}));
    EXPECT_EQ(m.Process.Denominator, (TCoefficients{1, 3, 3, 1}));
    EXPECT_EQ(m.DeadTime, 0.5L);
    ASSERT_TRUE(m.ControllerGain);
    EXPECT_EQ(*m.ControllerGain, 4.0L);
    EXPECT_EQ(m.InputOperatingPoint, 1.5L);
    EXPECT_EQ(m.OutputOperatingPoint, -2.0L);
    EXPECT_EQ(m.StepTime, 1.0L);
    EXPECT_EQ(m.StepHeight, -0.25L);
    ASSERT_EQ(m.EnableSchedule.size(), 2u);
    EXPECT_EQ(m.EnableSchedule[1].Time, 2.5L);
    EXPECT_EQ(m.EnableSchedule[1].Value, 5.0L);
    EXPECT_EQ(m.StepSize, 0.01L);
    EXPECT_EQ(m.Duration, 30.0L);
    EXPECT_EQ(SampleCount(m), 3001u);
}

TEST(HostModel, DefaultsOfTheOptionalKeys) {
    const THostModelResult result = ParseHostModel(std::string("gain 3\r\n") + RunLines);
    ASSERT_TRUE(result.Model) << result.Error;
    const THostModel& m = *result.Model;
    EXPECT_TRUE(m.Name.empty());
    EXPECT_EQ(m.DeadTime, 0.0L);
    EXPECT_FALSE(m.ControllerGain);
    EXPECT_EQ(m.InputOperatingPoint, 0.0L);
    EXPECT_EQ(m.StepTime, 0.0L);
    EXPECT_EQ(m.StepHeight, 1.0L);
    EXPECT_TRUE(m.EnableSchedule.empty());
}

struct TProcessCase {
    const char* Lines;
    TCoefficients Numerator;
    TCoefficients Denominator;
};

void PrintTo(const TProcessCase& c, std::ostream* os) {
    *os << OneLine(c.Lines);
}

class HostModelProcess : public testing::TestWithParam<TProcessCase> {};

TEST_P(HostModelProcess, DescribesTheTransferFunction) {
    const THostModelResult result = ParseHostModel(std::string(GetParam().Lines) + RunLines);
    ASSERT_TRUE(result.Model) << result.Error;
    EXPECT_EQ(result.Model->Process.Numerator, GetParam().Numerator);
    EXPECT_EQ(result.Model->Process.Denominator, GetParam().Denominator);
}

// Denominators expanded by hand: (1+s)^3 = s^3 + 3s^2 + 3s + 1, (1+2s)(1+0.5s) = s^2 + 2.5s + 1.
INSTANTIATE_TEST_SUITE_P(Files, HostModelProcess,
                         testing::Values(TProcessCase{"gain 2\nlags 1 1 1\n", {2}, {1, 3, 3, 1}},
                                         TProcessCase{"gain 1.5\nlags 2 0.5\n", {1.5}, {1, 2.5, 1}},
                                         TProcessCase{"gain 0.4\nintegrating yes\n", {0.4L}, {1, 0}},
                                         TProcessCase{"gain 1\nlags 2\nintegrating yes\n", {1}, {2, 1, 0}},
                                         TProcessCase{"gain 1\nintegrating no\n", {1}, {1}},
                                         TProcessCase{"numerator 1 1\ndenominator 0.5 1.5 1\n", {1, 1}, {0.5, 1.5, 1}},
                                         TProcessCase{"numerator 2 1\ndenominator 1 1\n", {2, 1}, {1, 1}},
                                         TProcessCase{"numerator 0 0 3\ndenominator 0 1 1\n", {0, 0, 3}, {0, 1, 1}},
                                         TProcessCase{"numerator +1e-1\ndenominator 1 0 0\n", {0.1L}, {1, 0, 0}}));

TEST(HostModel, OutputOperatingPointDefaultsToTheSteadyState) {
    const THostModelResult selfRegulating =
        ParseHostModel(std::string("gain 2\nlags 1\noperating_point 3\n") + RunLines);
    ASSERT_TRUE(selfRegulating.Model) << selfRegulating.Error;
    EXPECT_EQ(selfRegulating.Model->OutputOperatingPoint, 6.0L);
    const THostModelResult integrating =
        ParseHostModel(std::string("gain 2\nintegrating yes\noperating_point 3\n") + RunLines);
    ASSERT_TRUE(integrating.Model) << integrating.Error;
    EXPECT_EQ(integrating.Model->OutputOperatingPoint, 0.0L);
}

TEST(HostModel, SampleCountRoundsTheDurationToWholeSteps) {
    const THostModelResult result = ParseHostModel("gain 1\nstep_size 0.1\nduration 0.99\n");
    ASSERT_TRUE(result.Model) << result.Error;
    EXPECT_EQ(SampleCount(*result.Model), 11u);
}

struct TErrorCase {
    std::string_view Text;
    int Line;
    const char* Message;
};

void PrintTo(const TErrorCase& c, std::ostream* os) {
    *os << OneLine(std::string(c.Text));
}

class HostModelError : public testing::TestWithParam<TErrorCase> {};

TEST_P(HostModelError, NamesTheFaultAndItsLine) {
    const THostModelResult result = ParseHostModel(GetParam().Text);
    EXPECT_FALSE(result.Model);
    EXPECT_EQ(result.ErrorLine, GetParam().Line);
    EXPECT_EQ(result.Error, GetParam().Message);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostModelError,
    testing::Values(
        TErrorCase{"gain 1\ngian 2\n", 2, "Zeile 2: unbekannter Schlüssel „gian“."},
        TErrorCase{"gain abc\n", 1, "Zeile 1: „abc“ ist keine gültige Zahl."},
        TErrorCase{"gain 1,5\n", 1, "Zeile 1: „1,5“ ist keine gültige Zahl (Dezimaltrennzeichen ist der Punkt)."},
        TErrorCase{"gain 1.5x\n", 1, "Zeile 1: „1.5x“ ist keine gültige Zahl."},
        TErrorCase{"gain inf\n", 1, "Zeile 1: „inf“ ist keine gültige Zahl."},
        TErrorCase{"gain nan\n", 1, "Zeile 1: „nan“ ist keine gültige Zahl."},
        TErrorCase{"gain 1e999999\n", 1, "Zeile 1: „1e999999“ liegt außerhalb des Zahlenbereichs."},
        TErrorCase{"gain 1 2\n", 1, "Zeile 1: „gain“ erwartet genau einen Wert."},
        TErrorCase{"\n\nlags\n", 3, "Zeile 3: „lags“ erwartet mindestens einen Wert."},
        TErrorCase{"enable 1\n", 1, "Zeile 1: „enable“ erwartet zwei Werte: Zeitpunkt und Wert."},
        TErrorCase{"operating_point 1 2 3\n", 1, "Zeile 1: „operating_point“ erwartet einen oder zwei Werte."},
        TErrorCase{"name   # only a comment\n", 1, "Zeile 1: „name“ erwartet einen Text."},
        TErrorCase{"gain 1\nstep_size 1\ngain 2\n", 3, "Zeile 3: „gain“ steht schon in Zeile 1."},
        TErrorCase{"step_size 0.01\nduration 1\n", 0,
                   "Die Strecke fehlt: „numerator“ und „denominator“ oder „gain“ angeben."},
        TErrorCase{"gain 1\nduration 1\n", 0, "Die Angabe „step_size“ fehlt."},
        TErrorCase{"gain 1\nstep_size 0.1\n", 0, "Die Angabe „duration“ fehlt."},
        TErrorCase{"", 0, "Die Strecke fehlt: „numerator“ und „denominator“ oder „gain“ angeben."},
        TErrorCase{"numerator 1\nstep_size 0.1\nduration 1\n", 1, "Zeile 1: „numerator“ braucht auch „denominator“."},
        TErrorCase{"denominator 1 1\nstep_size 0.1\nduration 1\n", 1,
                   "Zeile 1: „denominator“ braucht auch „numerator“."},
        TErrorCase{"lags 1\nstep_size 0.1\nduration 1\n", 1, "Zeile 1: „lags“ braucht auch „gain“."},
        TErrorCase{"gain 1\nnumerator 1\ndenominator 1 1\n", 2,
                   "Zeile 2: „numerator“ und „gain“ schließen sich aus: die Strecke entweder als Zähler "
                   "und Nenner oder als Verstärkung mit Zeitkonstanten angeben."},
        TErrorCase{"numerator 1 0 0\ndenominator 1 1\nstep_size 0.1\nduration 1\n", 1,
                   "Zeile 1: Die Übertragungsfunktion ist nicht realisierbar: Zählergrad 2 ist größer als "
                   "Nennergrad 1."},
        TErrorCase{"numerator 1\ndenominator 0 0\nstep_size 0.1\nduration 1\n", 2,
                   "Zeile 2: Der Nenner darf nicht null sein."},
        TErrorCase{"gain 1\nlags 1 -2\nstep_size 0.1\nduration 1\n", 2,
                   "Zeile 2: Eine Zeitkonstante darf nicht negativ sein."},
        TErrorCase{"gain 1\nintegrating ja\nstep_size 0.1\nduration 1\n", 2,
                   "Zeile 2: „integrating“ erwartet „yes“ oder „no“."},
        TErrorCase{"gain 1\nlags 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nstep_size 0.1\nduration 1\n", 2,
                   "Zeile 2: Die Ordnung der Strecke ist höchstens 20."},
        TErrorCase{"gain 1\nstep_size 0\nduration 1\n", 2, "Zeile 2: Die Schrittweite muss größer als 0 sein."},
        TErrorCase{"gain 1\nstep_size -0.1\nduration 1\n", 2, "Zeile 2: Die Schrittweite muss größer als 0 sein."},
        TErrorCase{"gain 1\nstep_size 0.1\nduration 0.05\n", 3,
                   "Zeile 3: Die Dauer muss mindestens eine Schrittweite betragen."},
        TErrorCase{"gain 1\nstep_size 0.00001\nduration 100\n", 3,
                   "Zeile 3: Dauer und Schrittweite ergeben 10000001 Abtastwerte; höchstens 1000000 sind erlaubt."},
        TErrorCase{"gain 1\nstep_size 1e-300\nduration 1e300\n", 3,
                   "Zeile 3: Dauer und Schrittweite ergeben 1e+600 Abtastwerte; höchstens 1000000 sind erlaubt."},
        TErrorCase{"gain 1\ndead_time -1\nstep_size 0.1\nduration 1\n", 2,
                   "Zeile 2: Die Totzeit darf nicht negativ sein."},
        TErrorCase{"gain 1\ndead_time 2\nstep_size 0.1\nduration 1\n", 2,
                   "Zeile 2: Die Totzeit ist länger als die Simulationsdauer."},
        TErrorCase{"gain 1\np_controller 0\nstep_size 0.1\nduration 1\n", 2,
                   "Zeile 2: Die Reglerverstärkung muss größer als 0 sein."},
        // G = (1 - 2s)/(1 + s) has the feedthrough D = -2, so Kp = 0.5 makes 1 + Kp D vanish.
        TErrorCase{"numerator -2 1\ndenominator 1 1\np_controller 0.5\nstep_size 0.1\nduration 1\n", 3,
                   "Zeile 3: Mit dieser Reglerverstärkung ist der Regelkreis nicht lösbar (1 + Kp · D = 0)."},
        TErrorCase{"gain 1\nstep_time -1\nstep_size 0.1\nduration 1\n", 2,
                   "Zeile 2: Der Sprungzeitpunkt darf nicht negativ sein."},
        TErrorCase{"gain 1\nenable -1 5\nstep_size 0.1\nduration 1\n", 2,
                   "Zeile 2: Ein Zeitpunkt von „enable“ darf nicht negativ sein."},
        TErrorCase{"gain 1\nenable 1 5\nenable 1 0\nstep_size 0.1\nduration 1\n", 3,
                   "Zeile 3: Die Zeitpunkte von „enable“ müssen aufsteigen."},
        // A NUL would cut the message where it is printed as a C string.
        TErrorCase{"gain 1\0abc\n"sv, 1, "Zeile 1: „1<NUL>abc“ ist keine gültige Zahl."},
        TErrorCase{"ga\0in 1\n"sv, 1, "Zeile 1: unbekannter Schlüssel „ga<NUL>in“."}));

// Two hundred thousand lags: multiplied out before the order check they would keep the
// parser busy for minutes (the test's timeout); counted first they cost a few milliseconds.
TEST(HostModel, ManyLagsAreCountedBeforeTheyAreMultipliedOut) {
    const auto lags = [](const char* lag, int count) {
        std::string line = "lags";
        for (int i = 0; i < count; ++i) line += std::string(" ") + lag;
        return line + "\n";
    };
    const THostModelResult tooMany = ParseHostModel("gain 1\n" + lags("1", 200'000) + RunLines);
    EXPECT_FALSE(tooMany.Model);
    EXPECT_EQ(tooMany.Error, "Zeile 2: Die Ordnung der Strecke ist höchstens 20.");

    // Zero lags are factors of 1: the order stays that of the others.
    const THostModelResult zeros = ParseHostModel("gain 1\n" + lags("0", 200'000) + "integrating yes\n" + RunLines);
    ASSERT_TRUE(zeros.Model) << zeros.Error;
    EXPECT_EQ(PolynomialDegree(zeros.Model->Process.Denominator), 1);
    EXPECT_TRUE(IsIntegrating(zeros.Model->Process));
}

TEST(HostModel, ToleratesBinaryGarbage) {
    const std::string garbage("\x00\xFF\xFE gain\x01 \x80\x80\n", 12);
    const THostModelResult result = ParseHostModel(garbage);
    EXPECT_FALSE(result.Model);
    EXPECT_EQ(result.ErrorLine, 1);
}

// A text in memory need not end with a terminating zero: a value that starts like "inf"
// or "nan" at its very end is read within the text (the sanitizer build sees any byte beyond).
TEST(HostModel, ReadsNoFurtherThanTheTextGoes) {
    for (const std::string last : {"inf", "nan", "In0"}) {
        const std::string text = std::string("gain 1\n") + RunLines + "dead_time " + last;
        const auto exact = std::make_unique<char[]>(text.size());
        std::copy(text.begin(), text.end(), exact.get());
        const THostModelResult result = ParseHostModel(std::string_view(exact.get(), text.size()));
        EXPECT_EQ(result.Error, "Zeile 4: „" + last + "“ ist keine gültige Zahl.");
    }
}

TEST(HostModel, LoadNamesTheModelAfterItsFile) {
    const std::string path = testing::TempDir() + "pt1_named.model";
    {
        std::ofstream file(path);
        file << "gain 1\nlags 2\nstep_size 0.1\nduration 1\n";
    }
    const THostModelResult result = LoadHostModel(path);
    std::remove(path.c_str());
    ASSERT_TRUE(result.Model) << result.Error;
    EXPECT_EQ(result.Model->Name, "pt1_named.model");
}

TEST(HostModel, LoadReportsAnUnreadableFile) {
    for (const std::string& path : {std::string("/nonexistent/dir/x.model"), testing::TempDir()}) {
        const THostModelResult result = LoadHostModel(path);
        EXPECT_FALSE(result.Model);
        EXPECT_EQ(result.Error, "Die Modelldatei „" + path + "“ lässt sich nicht lesen.");
    }
}

} // namespace
} // namespace simhost
