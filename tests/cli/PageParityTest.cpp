// The command line's numbers are the window's: the same record and options, run once through
// a block window's buttons and once through the command's chain over plain texts, leave every
// field with the same text, and every rule with the same parameters or the same reason.
#include "cli/PlotViews.h"
#include "cli/RecordAnalysis.h"
#include "ui/widgets/zxcomps.h"
#include "common/ZXFormat.h"
#include "design/LoopsmithDesignRule.h"
#include "io/CsvReader.h"
#include "tests/cli/Recordings.h"
#include "tests/cli/WindowChain.h"
#include "tests/common/CapturingServices.h"
#include "tests/common/StepTestLogs.h"
#include "ui/LoopsmithFm.h"
#include "tests/ui/FormWidgets.h"
#include "ui/TPaintBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace loopsmith::cli {
namespace {

struct TParityCase {
    const char* Name;
    TMeasuredData Data;
    TAnalyseOptions Options;
};

TAnalyseOptions NormalisedHeating() {
    TAnalyseOptions options;
    options.T1 = 20.0L; // the step, read back as "%8.3g" shows it
    options.InOffset = 12.34567L;
    options.OutOffset = 45.6789L;
    options.KRkrit = "3.5";
    options.SampleTime = "0.25";
    options.Criteria.SetPointCriterion = false;
    options.Criteria.OvershootCriterion = false;
    options.Criteria.NormalSetting = false;
    return options;
}

TAnalyseOptions ByHand(TProcessType type, std::optional<long double> t1 = {},
                       std::optional<long double> outOffset = {}) {
    TAnalyseOptions options;
    options.Type = type;
    options.T1 = t1;
    options.OutOffset = outOffset;
    return options;
}

// An example log of the repository, read as the command reads it.
TMeasuredData Example(const char* name) {
    const TMeasuredDataResult read = ReadCsvFile(std::string(LOOPSMITH_SOURCE_DIR) + "/examples/" + name);
    EXPECT_TRUE(read.Ok()) << read.Error.Text;
    return read.Data;
}

// A log of a step test, read with every choice guessed; analysed without options, both
// normalise it at the step found.
TMeasuredData StepLog(const loopsmith::test::TStepLog& log) {
    const TMeasuredDataResult read = ReadCsvText(log.Text);
    EXPECT_TRUE(read.Ok()) << read.Error.Text;
    return read.Data;
}

TMeasuredData EightHourLog() {
    return test::StepRecording(28800, 1.0, 14237.0, 0.0, 1.0, 0.0,
                               [](double t) { return 2.0 * (1.0 - std::exp(-t / 600.0)) * (t > 60.0); });
}

// Made once per process: every test program of the suite registers the cases by name, and
// making all the records anew for each name cost seconds per process in the sanitizer build.
const std::vector<TParityCase>& Cases() {
    using namespace test;
    static const std::vector<TParityCase> cases = {
        {"SelfRegulating", StepRecording(3001, 0.01, 0.0, 0.0, 1.0, 0.0, ThirdOrderGainTwo), {}},
        {"Integrating", StepRecording(100, 0.1, 0.0, 0.0, 1.0, 0.0, Ramp), {}},
        {"Oscillating", StepRecording(2000, 0.02, 0.0, 0.0, 1.0, 0.0, Oscillating), {}},
        {"TooShort", StepRecording(9, 0.1, 0.0, 0.0, 1.0, 0.0, ThirdOrderGainTwo), {}},
        {"NormalisedWithOptions",
         StepRecording(4000, 0.05, 20.0, 12.34567, 17.0, 45.6789,
                       [](double t) { return 8.0 * ThirdOrderGainTwo(t / 7.0); }),
         NormalisedHeating()},
        {"TypeByHand", StepRecording(3001, 0.01, 0.0, 0.0, 1.0, 0.0, ThirdOrderGainTwo),
         ByHand(TProcessType::Integrating)},
        {"HeaterLog", Example("heater_step.csv"), ByHand(TProcessType::SelfRegulating, 60.0L, 20.0L)},
        {"TankLevelLog", Example("integrating_level.csv"), ByHand(TProcessType::Integrating, 30.0L, 35.0L)},
        {"HeaterLogDetected", Example("heater_step.csv"), {}},
        {"HeaterKit", StepLog(loopsmith::test::HeaterKitLog()), {}},
        {"Motor", StepLog(loopsmith::test::MotorLog()), {}},
        {"LabExport", StepLog(loopsmith::test::LabExportLog()), ByHand(TProcessType::SelfRegulating)},
        {"Historian", StepLog(loopsmith::test::HistorianLog()), {}},
        {"ThreeSteps", StepLog(loopsmith::test::ThreeStepsLog()), {}},
        {"DownwardDrift", StepLog(loopsmith::test::DownwardDriftLog()), ByHand(TProcessType::SelfRegulating)},
        {"ReverseCooler", StepLog(loopsmith::test::ReverseCoolerLog()), ByHand(TProcessType::SelfRegulating)},
        {"IntegratingLevel", StepLog(loopsmith::test::IntegratingLevelLog()), ByHand(TProcessType::Integrating)},
        // Eight hours at 1 s, the step at 14237 s: "%8.3g" would show and use 1.42E4.
        {"EightHourLog", EightHourLog(), ByHand(TProcessType::SelfRegulating, 14237.0L)},
    };
    return cases;
}

QRadioButton* MethodButton(const loopsmith::test::TFormWidgets& widgets, TDesignMethod method) {
    QRadioButton* const buttons[] = {widgets.Method1RB, widgets.Method2RB, widgets.Method3RB,
                                     widgets.Method4RB, widgets.Method5RB, widgets.Method6RB,
                                     widgets.Method7RB, widgets.Method8RB, widgets.Method9RB};
    return buttons[static_cast<int>(method) - 1];
}

QRadioButton* ControllerButton(const loopsmith::test::TFormWidgets& widgets, TControllerType controller) {
    QRadioButton* const buttons[] = {widgets.PControllerRB, widgets.PIControllerRB, widgets.PDControllerRB,
                                     widgets.PIDControllerRB};
    return buttons[controller];
}

class PageParityTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PageParityTest, WindowAndCommandLeaveTheSameTexts) {
    const TParityCase& parity = Cases()[GetParam()];
    SCOPED_TRACE(parity.Name);

    TTextPage page;
    const TRecordReport report = AnalyseRecord(page, parity.Data, parity.Options);

    zx::test::CapturingMessageBoxes boxes;
    TForm1 form;
    const loopsmith::test::TFormWidgets widgets(form);
    test::RunChainInWindow(form, parity.Data, parity.Options);
    EXPECT_EQ(form.PageModel().CheckedProcessType(), report.Type);
    // The rules as a user gets them: method, controller type, "Ermitteln".
    std::size_t rule = 0;
    for (int m = 1; m <= DesignMethodCount; ++m) {
        const auto method = static_cast<TDesignMethod>(m);
        if (!MethodButton(widgets, method)->isEnabled()) continue;
        for (TControllerType controller : {ctP, ctPI, ctPD, ctPID}) {
            ASSERT_LT(rule, report.Rules.size());
            const TRuleReport& expected = report.Rules[rule++];
            SCOPED_TRACE(std::string(DesignMethodCaption(method)) + " " +
                         std::string(ControllerTypeCaption(controller)));
            EXPECT_EQ(expected.Method, method);
            EXPECT_EQ(expected.Controller, controller);
            MethodButton(widgets, method)->setChecked(true);
            ControllerButton(widgets, controller)->setChecked(true);
            // Without a rule the page shows the red cross and "Ermitteln" cannot be pressed.
            EXPECT_EQ(widgets.Button13->isEnabled(), expected.Ok);
            if (!expected.Ok) {
                EXPECT_FALSE(expected.Reason.empty());
                EXPECT_EQ(widgets.Image1->toolTip().toStdString(), expected.Reason);
                continue;
            }
            boxes.Shown.clear();
            widgets.Button13->click();
            EXPECT_TRUE(boxes.Shown.empty());
            EXPECT_EQ(widgets.KREdit->text().toStdString(), expected.KR);
            EXPECT_EQ(widgets.TNEdit->isEnabled() ? widgets.TNEdit->text().toStdString() : std::string(), expected.TN);
            EXPECT_EQ(widgets.TVEdit->isEnabled() ? widgets.TVEdit->text().toStdString() : std::string(), expected.TV);
        }
    }
    EXPECT_EQ(rule, report.Rules.size());

    for (std::size_t i = 0; i < PageFieldCount; ++i) {
        const auto field = static_cast<TPageField>(i);
        SCOPED_TRACE(std::string(PageFieldSettings(field).Name));
        const QLineEdit* widget = widgets.Field(field);
        EXPECT_EQ(widget->text().toStdString(), report.Texts[i]);
        EXPECT_EQ(widget->isEnabled(), report.Enabled[i]);
    }
}

// --plot draws the command's page without a window; the picture is what the window's boxes
// show after the same chain, pixel for pixel, in the window's size for the picture.
TEST_P(PageParityTest, WindowAndCommandDrawTheSameViews) {
    const TParityCase& parity = Cases()[GetParam()];
    SCOPED_TRACE(parity.Name);

    TTextPage page;
    AnalyseRecord(page, parity.Data, parity.Options);
    const std::vector<QImage> pictures = ViewPictures(page.Page);

    zx::test::CapturingMessageBoxes boxes;
    TForm1 form;
    const loopsmith::test::TFormWidgets widgets(form);
    form.resize(900, 640);
    form.show();
    test::RunChainInWindow(form, parity.Data, parity.Options);
    TPaintBox* const views[] = {widgets.PaintBox1, widgets.PaintBox2, widgets.PaintBox3};
    ASSERT_EQ(pictures.size(), std::size(views));
    for (int view = 0; view < 3; ++view) {
        form.PageControl1->setCurrentIndex(view);
        QApplication::processEvents();
        views[view]->PaintNow();
        const QImage& shown = views[view]->Canvas();
        EXPECT_EQ(shown.size(), pictures[static_cast<std::size_t>(view)].size()) << "view " << view;
        EXPECT_TRUE(shown == pictures[static_cast<std::size_t>(view)]) << "view " << view;
    }
}

INSTANTIATE_TEST_SUITE_P(Recordings, PageParityTest, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const auto& info) { return std::string(Cases()[info.param].Name); });

// The chain must not be a copy that merely agrees: a normalisation parameter is the "%8.3g"
// text read back, in both.
TEST(PageChain, NormalisationParametersAreReadBackAsDisplayed) {
    TTextPage page;
    TAnalyseOptions options;
    options.InOffset = 12.34567L;
    options.T1 = 1.23456L;
    AnalyseRecord(page, test::StepRecording(100, 0.1, 0.0, 0.0, 1.0, 0.0, test::Ramp), options);
    EXPECT_EQ(page.Fields.Text(TPageField::InOffsetEdit), "12.3");
    EXPECT_EQ(page.Fields.Text(TPageField::tStartEdit), "1.23");
    // The first normalised sample lies at the first recorded time from 1.23 on, shifted by it.
    EXPECT_EQ(page.TimeNormList.Value(0), static_cast<float>(static_cast<long double>(1.3f) - 1.23L));
    EXPECT_FLOAT_EQ(page.InNormList.Value(0), static_cast<float>(1.0L - 12.3L));
}

// A time that "%8.3g" cannot show to one sample step gets the digits the step needs, and the
// window begins at it: on the eight-hour log the step's sample, not 37 s earlier.
TEST(PageChain, WindowTimesKeepTheDigitsOfOneSampleStep) {
    struct TCase {
        const char* Name;
        TMeasuredData Data;
        long double T1, T2;
        const char *Start, *End;
    };
    const TCase cases[] = {
        {"EightHours", EightHourLog(), 14237.0L, 20000.4L, "14237", "20000"},
        {"MillisecondsOverAMinute", test::StepRecording(60001, 0.001, 1.0, 0.0, 1.0, 0.0, test::Ramp), 12.3456L,
         59.99999L, "12.346", "60"},
        // Where "%8.3g" resolves the step, it stays as it is.
        {"TenthsUnderTen", test::StepRecording(100, 0.1, 0.0, 0.0, 1.0, 0.0, test::Ramp), 1.23456L, 8.7654L, "1.23",
         "8.77"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTextPage page;
        TAnalyseOptions options;
        options.T1 = c.T1;
        options.T2 = c.T2;
        AnalyseRecord(page, c.Data, options);
        EXPECT_EQ(page.Fields.Text(TPageField::tStartEdit), c.Start);
        EXPECT_EQ(page.Fields.Text(TPageField::tEndEdit), c.End);
        const long double start = zx::ParseReal(c.Start).value();
        // The first sample of the window is the first recorded one at or after the shown start.
        const auto first = std::find_if(c.Data.Time.begin(), c.Data.Time.end(),
                                        [&](float t) { return static_cast<long double>(t) >= start; });
        ASSERT_NE(first, c.Data.Time.end());
        EXPECT_EQ(page.TimeNormList.Value(0), static_cast<float>(static_cast<long double>(*first) - start));
    }
}

// A found operating point that "%8.3g" would move by more than 0.1 % of its step is kept at
// full precision and shown rounded; one it moves less is read back as ever.
TEST(PageChain, FoundOperatingPointsAreKeptAtFullPrecisionWhereTheFieldWouldMoveThem) {
    const struct {
        const char* Name;
        TMeasuredData Data;
        long double InOffset, OutOffset;
        const char* InText;
        const char* OutText;
        bool InExact, OutExact;
        float NormalisedInput;
    } cases[] = {
        // 299.53 shows as 300, 0.9 % of a step of 50.
        {"moved", test::StepRecording(200, 1.0, 50.0, 299.53, 349.53, 20.0, test::ThirdOrderGainTwo), 299.53L, 20.0L,
         "300", "20", true, false, 50.0f},
        // 12.015 shows as 12, 0.15 % of the output's step of 10; 30.02 as 30, 0.05 % of 40.
        {"within",
         test::StepRecording(400, 1.0, 100.0, 30.02, 70.02, 12.015,
                             [](double t) { return 5.0 * test::ThirdOrderGainTwo(t / 20.0); }),
         30.0L, 12.015L, "30", "12", false, true, 40.02f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTextPage page;
        const TRecordReport report = AnalyseRecord(page, c.Data, {});
        ASSERT_TRUE(report.Step);
        EXPECT_EQ(zx::TrimBlanks(page.Fields.Text(TPageField::InOffsetEdit)), c.InText);
        EXPECT_EQ(zx::TrimBlanks(page.Fields.Text(TPageField::OutOffsetEdit)), c.OutText);
        const long double in = page.Page.NormalisationValue(TPageField::InOffsetEdit);
        const long double out = page.Page.NormalisationValue(TPageField::OutOffsetEdit);
        EXPECT_EQ(in != page.Fields.RealValue(TPageField::InOffsetEdit), c.InExact);
        EXPECT_EQ(out != page.Fields.RealValue(TPageField::OutOffsetEdit), c.OutExact);
        EXPECT_NEAR(static_cast<double>(in), static_cast<double>(c.InOffset), 1e-4);
        EXPECT_NEAR(static_cast<double>(out), static_cast<double>(c.OutOffset), 1e-4);
        // The normalised input after the step is the step's height to single precision.
        EXPECT_NEAR(page.InNormList.Value(page.InNormList.Count() - 1), c.NormalisedInput, 1e-4);
        // A "Norm." press of the parameter gives its field's read-back back its say.
        page.Page.Normalise(TPageField::OutOffsetEdit, static_cast<long double>(out));
        EXPECT_EQ(page.Page.NormalisationValue(TPageField::OutOffsetEdit),
                  page.Fields.RealValue(TPageField::OutOffsetEdit));
    }
}

} // namespace
} // namespace loopsmith::cli
