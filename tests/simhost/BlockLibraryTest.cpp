// The host's side of the block contract, against the logging test block: loading and its
// refusals, the constant queries before any block, one record per block for every call,
// and the recording order of a run.
#include "simhost/BlockInstance.h"
#include "simhost/BlockLibrary.h"
#include "simhost/ProcessRun.h"
#include "simhost/SimulationRun.h"

#include "FakeBlockLog.h"
#include "block/Loopsmith.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <type_traits>

namespace simhost {
namespace {

// The host declares the exports from the contract; they must be the block's declarations.
static_assert(std::is_same_v<TInitSimulationDLL2, decltype(&::InitSimulationDLL2)>);
static_assert(std::is_same_v<TSimulateDLL2, decltype(&::SimulateDLL2)>);
static_assert(std::is_same_v<TGetDialogEnableStruct, decltype(&::GetDialogEnableStruct)>);
static_assert(std::is_same_v<TGetNumberOfInputsOutputs, decltype(&::GetNumberOfInputsOutputs)>);
static_assert(std::is_same_v<TWriteToFile, decltype(&::WriteToFile)>);
static_assert(BlockRecordWindowSlot == loopsmith::BlockRecordWindowSlot);
static_assert(BlockRecordHostWindow == loopsmith::BlockRecordHostWindow);
static_assert(BlockRecordSize == loopsmith::BlockRecordMinimumSize);
static_assert(InputsOutputsRecordSize == loopsmith::InputsOutputsRecordSize);
static_assert(DialogEnableRecordSize == loopsmith::DialogEnableRecordSize);
static_assert(InputVectorBytes == loopsmith::InputVectorSize);

std::string Message(const std::string& path) {
    try {
        TBlockLibrary library(path);
    } catch (const EBlockLibrary& e) { return e.what(); }
    return "geladen";
}

TEST(BlockLibrary, RefusesAMissingFile) {
    EXPECT_EQ(Message("/nonexistent/libLoopsmith.so"),
              "Die Blockbibliothek „/nonexistent/libLoopsmith.so“ gibt es nicht.");
}

TEST(BlockLibrary, RefusesAFileThatIsNoLibrary) {
    const std::string path = testing::TempDir() + "not_a_library.so";
    std::ofstream(path) << "kein ELF\n";
    const std::string message = Message(path);
    std::remove(path.c_str());
    EXPECT_EQ(message.rfind("Die Blockbibliothek „" + path + "“ lässt sich nicht laden: ", 0), 0u) << message;
}

TEST(BlockLibrary, RefusesALibraryWithoutAnExport) {
    EXPECT_EQ(Message(FAKE_BLOCK_WITHOUT_SIMULATE_PATH),
              "Der Blockbibliothek „" FAKE_BLOCK_WITHOUT_SIMULATE_PATH "“ fehlt die Funktion „SimulateDLL2“.");
}

TEST(BlockLibrary, RefusesABlockWithoutThreeInputs) {
    EXPECT_EQ(Message(FAKE_BLOCK_TWO_INPUTS_PATH),
              "Der Block in „" FAKE_BLOCK_TWO_INPUTS_PATH "“ hat 2 Eingänge; Loopsmith-Host verbindet genau drei: "
              "Prozesseingang, Prozessausgang und Enable.");
}

class BlockHost : public testing::Test {
protected:
    void SetUp() override {
        FLibrary = std::make_unique<TBlockLibrary>(FAKE_BLOCK_PATH);
        // The loader's handle and this one share the library and its log.
        FHandle = dlopen(FAKE_BLOCK_PATH, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(FHandle, nullptr);
        FCalls = reinterpret_cast<TFakeBlockCalls>(dlsym(FHandle, "FakeBlockCalls"))();
    }
    void TearDown() override {
        FCalls->clear();
        if (FHandle) dlclose(FHandle);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const TFakeCall& call : *FCalls) names.push_back(call.Name);
        return names;
    }

    std::unique_ptr<TBlockLibrary> FLibrary;
    void* FHandle = nullptr;
    std::vector<TFakeCall>* FCalls = nullptr;
};

TEST_F(BlockHost, AsksTheConstantQueriesOnceBeforeAnyBlock) {
    EXPECT_EQ(Names(), (std::vector<std::string>{"GetDLLName", "IsUserDLL32", "SetInputChar",
                                                 "NumberOfLinesInSystemFile", "GetNumberOfInputsOutputs",
                                                 "GetParameterStruct", "GetDialogEnableStruct", "CanSimulateDLL"}));
    const TBlockInfo& info = FLibrary->Info();
    EXPECT_EQ(info.Name, "Attrappe");
    EXPECT_EQ(info.InputLetters, "IOE");
    EXPECT_EQ(info.InputCount, 3);
    EXPECT_EQ(info.OutputCount, 0);
    EXPECT_EQ(info.InputNames, (std::vector<std::string>{"Eingangssignal", "Ausgangssignal",
                                                         "Enable-Eingang-mit-genau-vierzig-Zeichen"}));
    EXPECT_EQ(info.DialogEnable, (std::array<std::int32_t, 3>{-1, -1, -1}));
    EXPECT_EQ(info.DialogEnableFlag, 1);
    EXPECT_TRUE(info.CanSimulate);
}

TEST_F(BlockHost, PassesEachBlockItsOwnRecordFromInitToDispose) {
    FCalls->clear();
    auto first = std::make_unique<TBlockInstance>(*FLibrary, 0xCAFE0001u);
    auto second = std::make_unique<TBlockInstance>(*FLibrary, 0xCAFE0002u);
    EXPECT_EQ(first->Show(), 1);
    EXPECT_EQ(second->Minimise(), 0);
    first->Minimise();
    first.reset();
    second->Show();
    second.reset();

    ASSERT_EQ(Names(),
              (std::vector<std::string>{"InitUserDLL", "InitUserDLL", "ShowWindowDLL", "HideWindowDLL", "HideWindowDLL",
                                        "DisposeUserDLL", "ShowWindowDLL", "DisposeUserDLL"}));
    const std::vector<TFakeCall>& c = *FCalls;
    EXPECT_EQ(c[0].HostWindow, 0xCAFE0001u);
    EXPECT_EQ(c[1].HostWindow, 0xCAFE0002u);
    EXPECT_NE(c[0].Record, c[1].Record);
    // Every later call finds the slot as InitUserDLL of its block wrote it.
    EXPECT_NE(c[2].Slot, 0u);
    EXPECT_NE(c[3].Slot, 0u);
    EXPECT_NE(c[2].Slot, c[3].Slot);
    for (std::size_t i : {2u, 4u, 5u}) {
        EXPECT_EQ(c[i].Record, c[0].Record) << i;
        EXPECT_EQ(c[i].Slot, c[2].Slot) << i;
    }
    for (std::size_t i : {3u, 6u, 7u}) {
        EXPECT_EQ(c[i].Record, c[1].Record) << i;
        EXPECT_EQ(c[i].Slot, c[3].Slot) << i;
    }
}

TEST_F(BlockHost, RunFeedsEveryBlockInTheRecordingOrder) {
    // A static gain of 2 around the operating point 1, so y = 2 u: u steps from 1 to 2 at 0.2.
    const THostModelResult parsed =
        ParseHostModel("gain 2\noperating_point 1\nstep_time 0.2\nenable 0.3 7\nstep_size 0.1\nduration 0.5\n");
    ASSERT_TRUE(parsed.Model) << parsed.Error;
    TBlockInstance a(*FLibrary, 1);
    TBlockInstance b(*FLibrary, 2);
    FCalls->clear();
    const TRunSummary summary = RunSimulation(*parsed.Model, {&a, &b});
    EXPECT_EQ(summary.Samples, 6u);

    const std::vector<std::string> perStep = {"InitSimulationDLL2", "InitSimulationDLL2"};
    std::vector<std::string> expected = perStep;
    for (int k = 1; k < 6; ++k) expected.insert(expected.end(), 2, "SimulateDLL2");
    expected.insert(expected.end(), 2, "EndSimulationDLL2");
    ASSERT_EQ(Names(), expected);

    const long double u[] = {1, 1, 2, 2, 2, 2};
    const long double enable[] = {0, 0, 0, 7, 7, 7};
    for (std::size_t k = 0; k < 6; ++k)
        for (std::size_t block = 0; block < 2; ++block) {
            const TFakeCall& call = (*FCalls)[2 * k + block];
            EXPECT_NE(call.Slot, 0u);
            EXPECT_EQ(call.StepSize, 0.1L);
            if (k > 0) { EXPECT_EQ(call.Leading, static_cast<long double>(k) * 0.1L); }
            EXPECT_EQ(call.Inputs[0], u[k]) << k;
            EXPECT_EQ(call.Inputs[1], 2.0L * u[k]) << k;
            EXPECT_EQ(call.Inputs[2], enable[k]) << k;
        }
}

TEST_F(BlockHost, FailedRunIsStillEnded) {
    const THostModelResult parsed = ParseHostModel("numerator 1\ndenominator 1 -1\nstep_size 1\nduration 200\n");
    ASSERT_TRUE(parsed.Model) << parsed.Error;
    TBlockInstance block(*FLibrary, 1);
    FCalls->clear();
    EXPECT_THROW(RunSimulation(*parsed.Model, {&block}), EHostSimulation);
    ASSERT_FALSE(FCalls->empty());
    EXPECT_EQ(FCalls->front().Name, "InitSimulationDLL2");
    EXPECT_EQ(FCalls->back().Name, "EndSimulationDLL2");
}

} // namespace
} // namespace simhost
