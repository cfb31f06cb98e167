// The block's thirteen lines in the host's model file: version, window geometry and state,
// page, the two options and the four toolbar toggles. Signals and results are not stored.
#include "block/Loopsmith.h"

#include "common/ZXFault.h"
#include "common/ZXModelLines.h"
#include "common/ZXServices.h"
#include "block/BlockThread.h"
#include "block/BlockWindows.h"
#include "block/ModelFileDescriptor.h"
#include "block/WindowPlacement.h"
#include "platform/ZXModule.h"
#include "ui/LoopsmithFm.h"

#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace loopsmith;

namespace {

// The host hands over a 16-bit file handle in the low half of the argument.
int FileDescriptorOf(std::int32_t fileHandle) {
    return static_cast<int>(static_cast<std::uint32_t>(fileHandle) & 0xFFFFu);
}

// Where the window stands in its normal state: the position of its frame, as move() takes
// it, and the size of its client area, as resize() takes it. A minimised or maximised window
// reports its normal geometry as a client rectangle; the frame's margins, the same in every
// state, turn it back into the frame position, so that saving and loading never moves it.
// The arithmetic is wide and clamped: Qt's frame geometry of a window near the ends of the
// coordinate range may already have wrapped.
struct TNormalPlacement {
    QPoint Position;
    QSize Size;
};

int ClampedToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

TNormalPlacement NormalPlacement(const TForm1& window) {
    if (!window.isMinimized() && !window.isMaximized()) return {window.pos(), window.size()};
    const QRect normal = window.normalGeometry();
    const std::int64_t marginX = std::int64_t{window.geometry().x()} - window.pos().x();
    const std::int64_t marginY = std::int64_t{window.geometry().y()} - window.pos().y();
    return {QPoint(ClampedToInt(normal.x() - marginX), ClampedToInt(normal.y() - marginY)), normal.size()};
}

// The geometry lines to save: those that were loaded while the window stands where it was
// put for them, else where it stands now.
TGeometryLines GeometryToSave(const TForm1& window) {
    const TNormalPlacement placement = NormalPlacement(window);
    const auto& loaded = window.LoadedPlacement;
    if (loaded && loaded->ShownPosition == placement.Position && loaded->ShownSize == placement.Size)
        return loaded->Lines;
    return {placement.Position.x(), placement.Position.y(), placement.Size.width(), placement.Size.height()};
}

std::int32_t WindowStateCode(const TForm1& window) {
    if (window.isMinimized()) return 1;
    if (window.isMaximized()) return 2;
    return 0;
}

class TModelLineReader {
public:
    explicit TModelLineReader(int fd) : FBytes(fd) {}

    // The next line; the end of the file ends the reading like a conversion error.
    std::string Next() {
        auto line = zx::ReadModelLine([this] { return FBytes.Next(); });
        if (!line) throw zx::EConvertError("Die Blockdaten in der Modelldatei sind unvollständig.");
        return *line;
    }
    std::int32_t Strict() { return zx::StrictToInt(Next()); }
    std::int32_t Lenient() { return zx::LenientToInt(Next()); }

private:
    TModelFileBytes FBytes;
};

void ApplySettings(TForm1& window, TModelLineReader& lines) {
    (void)lines.Strict(); // the writer's version: nothing depends on it
    TGeometryLines geometry;
    geometry.Left = lines.Lenient();
    geometry.Top = lines.Lenient();
    geometry.Width = lines.Lenient();
    geometry.Height = lines.Lenient();
    const QRect shown = ReachableGeometry(geometry, CurrentScreenArea());
    window.move(shown.topLeft());
    window.resize(shown.size());
    window.LoadedPlacement = TForm1::TLoadedPlacement{geometry, window.pos(), window.size()};

    switch (lines.Strict()) {
        case 1: window.showMinimized(); break;
        case 2:
            // Qt keeps the normal geometry only when a window is maximised from its normal
            // state; from a minimised one it would keep none, and saving would write -1.
            if (window.isMinimized()) window.showNormal();
            window.showMaximized();
            break;
        default: window.showNormal(); break;
    }

    const std::int32_t page = lines.Strict();
    if (page < 0 || page >= window.PageControl1->count()) throw zx::EListError(page);
    {
        // Choosing the page here does not bring the design page up to date.
        const QSignalBlocker quiet(window.PageControl1);
        window.PageControl1->setCurrentIndex(page);
    }

    window.EnableInputActive = (lines.Strict() & 0xFF) != 0;
    for (QToolButton* toggle : {window.ToolButton6, window.ToolButton4, window.ToolButton5, window.ToolButton11})
        toggle->setChecked((lines.Strict() & 0xFF) != 0);
    window.PageModel().Views.ShowPT1TtApp = (lines.Strict() & 0xFF) != 0;
}

} // namespace

extern "C" {

void WriteToFile(std::int32_t fileHandle, unsigned char* block) {
    if (!OnBlockThread("WriteToFile")) return;
    TForm1* window = WindowOf(block);
    if (!window) return;
    const int fd = FileDescriptorOf(fileHandle);
    const TGeometryLines geometry = GeometryToSave(*window);
    const std::int32_t values[] = {
        zx::BuildNumberOf(zx::platform::ModuleFileVersion()).value_or(0),
        geometry.Left,
        geometry.Top,
        geometry.Width,
        geometry.Height,
        WindowStateCode(*window),
        window->PageControl1->currentIndex(),
        window->EnableInputActive ? 1 : 0,
        window->ToolButton6->isChecked() ? 1 : 0,
        window->ToolButton4->isChecked() ? 1 : 0,
        window->ToolButton5->isChecked() ? 1 : 0,
        window->ToolButton11->isChecked() ? 1 : 0,
        window->PageModel().Views.ShowPT1TtApp ? 1 : 0,
    };
    std::vector<std::string> lines;
    for (std::int32_t value : values) lines.push_back(zx::FormatModelLine(value));
    WriteModelFileLines(fd, lines);
}

void ReadFromFile(std::int32_t fileHandle, unsigned char* block) {
    if (!OnBlockThread("ReadFromFile")) return;
    TForm1* window = WindowOf(block);
    if (!window) return;
    std::optional<std::string> fault;
    {
        // The reader gives back what it read ahead when it goes, before the message box lets
        // the host's events through.
        TModelLineReader lines(FileDescriptorOf(fileHandle));
        try {
            ApplySettings(*window, lines);
        } catch (const zx::EZXError& error) { fault = error.what(); }
    }
    // What was applied before the faulty line stays applied; the user learns why the rest
    // of the block's settings kept their values.
    if (fault) zx::ShowMessage({*fault, "Loopsmith", zx::TMsgIcon::Error, false, window});
}

} // extern "C"
