// A record without an input signal has no step to divide by: the command refuses the gain and
// every rule built on it with the reason, or takes the step height from --step-size.
#include "common/ZXSimFile.h"
#include "tests/cli/CommandRun.h"

#include <QJsonArray>

#include <cmath>

namespace loopsmith::cli {
namespace {

using test::RunCommand;
using test::TRun;

class NoInputCommandTest : public test::TCommandTest {
protected:
    // The heated process's output alone, as a SIM file of the curve export.
    std::string OutputSimFile() {
        std::vector<float> times, values;
        for (int k = 0; k < 600; ++k) {
            const double t = k * 0.5, s = (t - 5.0) / 20.0;
            times.push_back(static_cast<float>(t));
            values.push_back(static_cast<float>(20.0 + (t > 5.0 ? 30.0 * (1.0 - std::exp(-s) * (1.0 + s)) : 0.0)));
        }
        const std::filesystem::path path = Folder.Path() / "temperatur.sim";
        EXPECT_TRUE(zx::WriteSimFile(path, zx::TProjectInfo{}, times, values).Written);
        return path.string();
    }

    QJsonObject Record(const std::vector<std::string>& arguments) {
        const TRun run = RunCommand(arguments);
        EXPECT_EQ(run.Status, ExitOk) << run.Err;
        const std::vector<QJsonObject> lines = test::JsonLines(run.Out);
        EXPECT_EQ(lines.size(), 1u) << run.Out;
        return lines.empty() ? QJsonObject() : lines.front();
    }
};

// KS was 1E5 (y∞/0) and every rule was computed from it, exit 0 without a word.
TEST_F(NoInputCommandTest, NoInputGivesNoGainAndNoRuleOnIt) {
    const std::string csv = HeatingFile("heizung.csv");
    const std::string sim = OutputSimFile();
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"analyse", csv, "--input", "-", "--out-offset", "20", "--t1", "5", "--json"},
          {"analyse", sim, "--out-offset", "20", "--t1", "5", "--json"}}) {
        const QJsonObject record = Record(arguments);
        SCOPED_TRACE(arguments[1]);
        EXPECT_EQ(record["KS"].toDouble(), 0.0);
        EXPECT_TRUE(record["notes"].toObject()["KS"].toString().startsWith(
            "Parameter konnten nicht ermittelt werden: Das Eingangssignal springt nicht"))
            << record["notes"].toObject()["KS"].toString().toStdString();
        EXPECT_TRUE(record["notes"].toObject()["KS"].toString().contains("--step-size"));
        for (const QJsonValue value : record["rules"].toArray()) {
            const QJsonObject rule = value.toObject();
            EXPECT_FALSE(rule.contains("KR")) << rule["method"].toString().toStdString();
            EXPECT_TRUE(rule.contains("reason"));
        }
    }
}

// The step height given: KS = 30/50 on the heated process, and the rules have their values.
TEST_F(NoInputCommandTest, AGivenStepSizeGivesTheGain) {
    const QJsonObject record = Record({"analyse", OutputSimFile(), "--out-offset", "20", "--t1", "5", "--step-size",
                                       "50", "--type", "mit", "--json"});
    EXPECT_NEAR(record["KS"].toDouble(), 0.6, 1e-3);
    EXPECT_EQ(record["In"].toDouble(), 50.0);
    EXPECT_FALSE(record["notes"].toObject().contains("KS"));
    int withParameters = 0;
    for (const QJsonValue value : record["rules"].toArray()) withParameters += value.toObject().contains("KR");
    EXPECT_GT(withParameters, 10);
    for (const char* bad : {"0", "x"}) {
        const TRun run = RunCommand({"analyse", OutputSimFile(), "--step-size", bad});
        EXPECT_EQ(run.Status, ExitBadArguments) << bad;
        EXPECT_EQ(run.Err.rfind("loopsmith: Option --step-size: ", 0), 0u) << run.Err;
    }
}

} // namespace
} // namespace loopsmith::cli
