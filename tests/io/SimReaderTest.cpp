#include "io/SimReader.h"

#include "../common/TestFiles.h"
#include "common/ZXSimFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace loopsmith {
namespace {

using Samples = std::vector<float>;

const Samples Times = {0.0f, 0.1f, 0.2f, 0.3f};
const Samples Inputs = {0.0f, 1.0f, 1.0f, 1.0f};
const Samples Outputs = {0.0f, 0.25f, -0.5f, 1.0e-7f};

// A SIM file written by the block's own writer reads back sample for sample.
TEST(SimReader, ReadsBackWhatTheCurveExportWrote) {
    zx::test::TempFolder folder;
    zx::TProjectInfo info;
    info.Comment[0] = "Sprungantwort Ofen 3";
    ASSERT_TRUE(zx::WriteSimFile(folder.Path() / "in.sim", info, Times, Inputs).Written);
    ASSERT_TRUE(zx::WriteSimFile(folder.Path() / "out.sim", info, Times, Outputs).Written);

    const TMeasuredDataResult output = ReadSimFile(folder.Path() / "out.sim", TSimSignal::Output);
    ASSERT_TRUE(output.Ok()) << output.Error.Text;
    EXPECT_EQ(output.Data.Time, Times);
    EXPECT_EQ(output.Data.Output, Outputs);
    EXPECT_EQ(output.Data.Input, Samples(4, 0.0f));
    EXPECT_FALSE(output.Data.HasInput);

    const TMeasuredDataResult both = ReadSimFiles(folder.Path() / "in.sim", folder.Path() / "out.sim");
    ASSERT_TRUE(both.Ok()) << both.Error.Text;
    EXPECT_EQ(both.Data.Time, Times);
    EXPECT_EQ(both.Data.Input, Inputs);
    EXPECT_EQ(both.Data.Output, Outputs);
    EXPECT_TRUE(both.Data.HasInput && both.Data.HasOutput);
}

TEST(SimReader, TwoFilesOfDifferentRecordsAreRefused) {
    zx::test::TempFolder folder;
    ASSERT_TRUE(zx::WriteSimFile(folder.Path() / "in.sim", {}, Times, Inputs).Written);
    const Samples otherTimes = {0.0f, 0.2f, 0.4f, 0.6f};
    ASSERT_TRUE(zx::WriteSimFile(folder.Path() / "out.sim", {}, otherTimes, Outputs).Written);
    EXPECT_EQ(ReadSimFiles(folder.Path() / "in.sim", folder.Path() / "out.sim").Error.Text,
              "Die Zeitachsen der beiden SIM-Dateien stimmen nicht überein (4 und 4 Messwerte); Eingangs- und "
              "Ausgangssignal müssen aus derselben Aufzeichnung stammen.");
    const auto missing = folder.Path() / "fehlt.sim";
    EXPECT_EQ(ReadSimFiles(folder.Path() / "in.sim", missing).Error.Text,
              "Ausgangssignal \"" + missing.string() + "\": \"" + missing.string() +
                  "\" lässt sich nicht lesen: Die Datei existiert nicht.");
}

TEST(SimReader, NanSamplesAreLeftOutAndBrokenLinesRefused) {
    const std::string header = zx::SimHeader({});
    const TMeasuredDataResult nan = ReadSimText(header + zx::SimDataLine(0.0f, 1.0f) +
                                                    zx::SimDataLine(0.1f, std::nanf("")) + zx::SimDataLine(0.2f, 2.0f),
                                                TSimSignal::Input);
    ASSERT_TRUE(nan.Ok()) << nan.Error.Text;
    EXPECT_EQ(nan.Data.Time, (Samples{0.0f, 0.2f}));
    EXPECT_EQ(nan.Data.DroppedRows, 1u);

    const TMeasuredDataResult broken =
        ReadSimText(header + zx::SimDataLine(0.0f, 1.0f) + " 1.0E+0000\r\n", TSimSignal::Input);
    EXPECT_EQ(broken.Error.Text, "Zeile 10: Die Zeile hat 1 Spalten statt 2.");
    const TMeasuredDataResult infinite =
        ReadSimText(header + zx::SimDataLine(0.0f, 1.0f) + zx::SimDataLine(1.0f, INFINITY), TSimSignal::Output);
    EXPECT_EQ(infinite.Error.Text, "Zeile 10, Spalte 2: \"+Inf\" ist keine Zahl.");
}

} // namespace
} // namespace loopsmith
