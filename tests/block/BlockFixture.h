// A block created through the exports in the test's own process, with its window at hand.
#pragma once

#include "block/BlockWindows.h"
#include "block/Loopsmith.h"
#include "ui/LoopsmithFm.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace loopsmith::test {

class BlockFixture : public ::testing::Test {
protected:
    BlockFixture() : Record(6000, 0) {
        InitUserDLL(Record.data());
        Window = WindowOf(Record.data());
    }
    ~BlockFixture() override { DisposeUserDLL(Record.data()); }

    // The host's input vector: three 10-byte extended values.
    static std::array<unsigned char, 30> Inputs(long double in, long double out, long double enable = 0.0L) {
        std::array<unsigned char, 30> bytes{};
        const long double values[] = {in, out, enable};
        for (int i = 0; i < 3; ++i) std::memcpy(bytes.data() + 10 * i, &values[i], 10);
        return bytes;
    }
    void Init(long double dt, long double in, long double out, long double enable = 0.0L) {
        InitSimulationDLL2(dt, Record.data(), Inputs(in, out, enable).data(), nullptr);
    }
    void Step(long double dt, long double in, long double out, long double enable = 0.0L, long double leading = 0.0L) {
        SimulateDLL2(leading, dt, Record.data(), Inputs(in, out, enable).data(), nullptr);
    }
    void End() { EndSimulationDLL2(Record.data()); }
    // The block's recorded and normalised signals.
    TPageSignals& Signals() const { return Window->PageModel().Signals(); }

    std::vector<unsigned char> Record;
    TForm1* Window = nullptr;
};

} // namespace loopsmith::test
