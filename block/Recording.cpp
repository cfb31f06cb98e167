// The recording exports: a host simulation run becomes the block's signal set.
#include "block/Loopsmith.h"

#include "block/BlockApplication.h"
#include "block/BlockThread.h"
#include "block/BlockWindows.h"
#include "block/ExtendedValue.h"
#include "ui/LoopsmithFm.h"

using namespace loopsmith;

namespace {

// The enable input must exceed this (exactly representable) level for a sample to count;
// a NaN never does. Only when the enable option is on is the input read at all.
constexpr long double EnableLevel = 2.5L;

[[gnu::always_inline]] inline void SimulationStep(TForm1* window, long double stepSize, const unsigned char* inputs) {
    if (window->EnableInputActive && !(DecodeExtended(inputs + 2 * ExtendedSize) > EnableLevel)) return;
    window->RecordSample(stepSize, DecodeExtendedFollowed(inputs), DecodeExtendedFollowed(inputs + ExtendedSize));
}

} // namespace

extern "C" {

void InitSimulationDLL2(long double stepSize, unsigned char* block, const unsigned char* inputs, unsigned char*) {
    if (!OnBlockThread("InitSimulationDLL2")) return;
    TForm1* window = WindowOf(block);
    if (!window || !inputs) return;
    window->InitSimulation();
    SimulationStep(window, stepSize, inputs);
}

void SimulateDLL2(long double, long double stepSize, unsigned char* block, const unsigned char* inputs,
                  unsigned char*) {
    if (!OnBlockThread("SimulateDLL2")) return;
    TForm1* window = WindowOf(block);
    if (!window || !inputs) return;
    SimulationStep(window, stepSize, inputs);
}

void EndSimulationDLL2(unsigned char* block) {
    if (!OnBlockThread("EndSimulationDLL2")) return;
    TForm1* window = WindowOf(block);
    if (!window) return;
    window->EndSimulation();
    ProcessEventsIfOwned();
}

} // extern "C"
