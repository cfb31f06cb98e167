// One block created through the exports, in the fuzzer's own process on Qt's offscreen
// platform, with its message boxes captured instead of shown. Made once and reused by
// every input, as a host keeps its block across calls.
#pragma once

#include "common/ZXServices.h"
#include "block/BlockWindows.h"
#include "block/Loopsmith.h"
#include "ui/LoopsmithFm.h"

#include <QApplication>
#include <vector>

namespace loopsmith::fuzz {

class TCapturedBoxes : public zx::IMessageBoxService {
public:
    void Show(const zx::TMessageBoxRequest& request) override { Shown.push_back(request); }
    std::vector<zx::TMessageBoxRequest> Shown;
};

class TFuzzBlock {
public:
    TFuzzBlock() : Record(6000, 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "loopsmith-fuzz";
        static char* argv[] = {name, nullptr};
        Application = new QApplication(argc, argv);
        zx::Services().MessageBoxes = &Boxes;
        InitUserDLL(Record.data());
        Window = WindowOf(Record.data());
    }

    unsigned char* Block() { return Record.data(); }

    std::vector<unsigned char> Record;
    TForm1* Window = nullptr;
    TCapturedBoxes Boxes;
    QApplication* Application = nullptr;
};

// The process's block, made on first use; it lives until the process ends.
inline TFuzzBlock& FuzzBlock() {
    static TFuzzBlock* block = new TFuzzBlock();
    return *block;
}

} // namespace loopsmith::fuzz
