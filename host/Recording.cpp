// The recording exports: a host simulation run becomes the block's signal set.
#include "host/Loopsmith.h"

#include "host/BlockApplication.h"
#include "host/BlockWindows.h"
#include "host/ExtendedValue.h"
#include "ui/LoopsmithFm.h"

using namespace loopsmith;

namespace {

// The enable input must exceed this (exactly representable) level for a sample to count;
// a NaN never does.
constexpr long double EnableThreshold = 2.5L;

void SimulationStep(TForm1* window, long double stepSize, const unsigned char* inputs) {
    if (window->EnableInputActive && !(DecodeExtended(inputs + 2 * ExtendedSize) > EnableThreshold)) return;
    window->RecordSample(stepSize, DecodeExtended(inputs), DecodeExtended(inputs + ExtendedSize));
}

} // namespace

extern "C" {

void InitSimulationDLL2(long double stepSize, unsigned char* block, const unsigned char* inputs, unsigned char*) {
    TForm1* window = WindowOf(block);
    if (!window || !inputs) return;
    window->InitSimulation();
    SimulationStep(window, stepSize, inputs);
}

void SimulateDLL2(long double, long double stepSize, unsigned char* block, const unsigned char* inputs, unsigned char*) {
    TForm1* window = WindowOf(block);
    if (!window || !inputs) return;
    SimulationStep(window, stepSize, inputs);
}

void EndSimulationDLL2(unsigned char* block) {
    TForm1* window = WindowOf(block);
    if (!window) return;
    window->EndSimulation();
    ProcessEventsIfOwned();
}

} // extern "C"
