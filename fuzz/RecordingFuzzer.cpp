// The recording exports fed with any 10-byte values, followed by the normalisation, the
// analyses and a tuning rule as the user would run them (the input chooses which, so that
// over many inputs every analysis and every rule runs): the block records one sample per
// call, and no command crashes, escapes the window's handling, shows a message that is not
// the block's own or leaves a result showing a non-number.
//
// Between two inputs the target delivers the block's pending events as a host's event loop
// would; without that, every input left its repaint requests and Qt's deferred deletions
// behind, and a long run grew slower and larger until inputs timed out. The window paints
// none of its controls (the views still draw their pictures when a command asks): painting
// the whole window after every input would take several times the input itself.
#include "fuzz/FuzzBlock.h"
#include "fuzz/FuzzCheck.h"
#include "tests/ui/FormWidgets.h"

#include "ui/widgets/zxcomps.h"
#include "block/BlockApplication.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using loopsmith::fuzz::FuzzBlock;
using loopsmith::fuzz::TFuzzInput;
using loopsmith::test::TFormWidgets;

namespace {

constexpr std::size_t MaxSteps = 200;

class TClipboard : public zx::IClipboardService {
public:
    void SetText(const std::string& text) override { Content = text; }
    std::string Text() const override { return Content; }
    std::string Content;
};

// Texts of the standard library's own exceptions, which a user must never see.
bool IsLibraryText(const std::string& text) {
    for (const char* mark : {"::", "_M_", "std", "bad_", "basic_", "stoi", "stol", "stod"})
        if (text.find(mark) != std::string::npos) return true;
    return false;
}

void CheckMessages(const char* after) {
    for (const auto& box : FuzzBlock().Boxes.Shown)
        FUZZ_CHECK(!box.Text.empty() && !IsLibraryText(box.Text), std::string(after) + ": \"" + box.Text + "\"");
    FuzzBlock().Boxes.Shown.clear();
}

// Results are computed, so they are numbers or no result; recorded samples may be anything
// the host sent, and their readouts show it.
void CheckResults(const TFormWidgets& widgets, const char* after) {
    CheckMessages(after);
    const std::vector<QLineEdit*> results = {widgets.KSEdit,   widgets.KISEdit,    widgets.InEdit,     widgets.OutEdit,
                                             widgets.TSumEdit, widgets.TuEdit,     widgets.TgEdit,     widgets.T1Edit,
                                             widgets.TtEdit,   widgets.KRkritEdit, widgets.TPkritEdit, widgets.T10Edit,
                                             widgets.T50Edit,  widgets.T90Edit,    widgets.TaEdit,     widgets.nEdit,
                                             widgets.KREdit,   widgets.TNEdit,     widgets.TVEdit};
    for (QLineEdit* field : results) {
        const std::string text = field->text().toStdString();
        FUZZ_CHECK(text.find("NAN") == std::string::npos && text.find("INF") == std::string::npos,
                   std::string(after) + ": a result shows \"" + text + "\"");
    }
}

void Record(TFuzzInput& input, loopsmith::TForm1& window) {
    unsigned char* block = FuzzBlock().Block();
    window.EnableInputActive = input.Bool();
    unsigned char stepSize[16] = {};
    input.TakeInto(stepSize, 10);
    long double step = 0.0L;
    std::memcpy(&step, stepSize, 10);
    unsigned char inputs[loopsmith::InputVectorSize];
    input.TakeInto(inputs, sizeof inputs);
    InitSimulationDLL2(step, block, inputs, nullptr);
    std::size_t calls = 1;
    while (input.Left() >= sizeof inputs && calls < MaxSteps) {
        input.TakeInto(inputs, sizeof inputs);
        SimulateDLL2(0.0L, step, block, inputs, nullptr);
        ++calls;
    }
    EndSimulationDLL2(block);
    const loopsmith::TPageSignals& recorded = window.PageModel().Signals();
    const auto count = static_cast<std::size_t>(recorded.TimeList.Count());
    const std::string detail = std::to_string(calls) + " calls, " + std::to_string(count) + " samples";
    FUZZ_CHECK(window.EnableInputActive ? count <= calls : count == calls, detail);
    for (const zx::TSingleList* list : {&recorded.InList, &recorded.OutList})
        FUZZ_CHECK(static_cast<std::size_t>(list->Count()) == count, detail);
    CheckMessages("recording");
}

void Normalise(TFuzzInput& input, loopsmith::TForm1& window, const TFormWidgets& widgets) {
    const std::uint8_t which = input.Byte();
    const zx::TSingleList& time = window.PageModel().Signals().TimeList;
    const float span = time.Count() > 0 ? time.Value(time.Count() - 1) : 1.0f;
    // As a drag puts them: the page reads them there, and "Norm." takes what it read.
    window.PageModel().MoveCursor(1, span * static_cast<float>(input.Byte()) / 255.0f);
    window.PageModel().MoveCursor(2, span * static_cast<float>(input.Byte()) / 255.0f);
    QPushButton* const buttons[] = {widgets.Button2, widgets.Button3, widgets.Button4,
                                    widgets.Button5, widgets.Button7, widgets.Button6};
    for (int k = 0; k < 6; ++k)
        if (which & (1 << k)) buttons[k]->click();
    CheckMessages("Norm.");
}

// The type detection, then on the type chosen the analyses the mask names; over many
// inputs every analysis runs on every type.
void Analyse(TFuzzInput& input, loopsmith::TForm1& window, const TFormWidgets& widgets) {
    window.PageControl1->setCurrentIndex(2);
    const std::uint8_t choice = input.Byte();
    if (choice & 1) {
        widgets.Button1->click();
        CheckResults(widgets, "Streckentyp");
    }
    QRadioButton* const types[] = {widgets.Type1RB, widgets.Type2RB, widgets.Type3RB};
    types[(choice >> 1) % 3]->click();
    const std::uint8_t mask = input.Byte();
    QPushButton* const analyses[] = {widgets.Button8,  widgets.Button9,  widgets.Button10,
                                     widgets.Button11, widgets.Button12, widgets.Button15};
    for (int k = 0; k < 6; ++k) {
        if (!(mask & (1 << k))) continue;
        analyses[k]->click();
        CheckResults(widgets, analyses[k]->text().toUtf8().constData());
    }
}

// One rule with its criteria and controller type, determined and copied.
void Design(TFuzzInput& input, loopsmith::TForm1& window, const TFormWidgets& widgets) {
    window.PageControl1->setCurrentIndex(3);
    const std::uint8_t criteria = input.Byte();
    (criteria & 1 ? widgets.wOptRB : widgets.zOptRB)->click();
    (criteria & 2 ? widgets.OvershootRB : widgets.AperiodicRB)->click();
    (criteria & 4 ? widgets.NormalRB : widgets.FastRB)->click();
    QRadioButton* const methods[] = {widgets.Method1RB, widgets.Method2RB, widgets.Method3RB,
                                     widgets.Method4RB, widgets.Method5RB, widgets.Method6RB,
                                     widgets.Method7RB, widgets.Method8RB, widgets.Method9RB};
    QRadioButton* const types[] = {widgets.PControllerRB, widgets.PIControllerRB, widgets.PDControllerRB,
                                   widgets.PIDControllerRB};
    const std::uint8_t rule = input.Byte();
    methods[rule % 9]->click();
    types[(rule / 9) % 4]->click();
    widgets.Button13->click();
    widgets.Button14->click();
    CheckResults(widgets, methods[rule % 9]->text().toUtf8().constData());
}

} // namespace

// The first bytes choose the commands, the rest is the run.
constexpr std::size_t ChoiceBytes = 8;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TClipboard clipboard;
    zx::Services().Clipboard = &clipboard;
    loopsmith::TForm1& window = *FuzzBlock().Window;
    static const bool controlsUnpainted = (window.setUpdatesEnabled(false), true);
    static const TFormWidgets widgets(window);
    (void)controlsUnpainted;
    const std::size_t choiceBytes = std::min(size, ChoiceBytes);
    TFuzzInput choices(data, choiceBytes);
    TFuzzInput run(data + choiceBytes, size - choiceBytes);
    const std::uint8_t steps = choices.Byte();
    Record(run, window);
    if (steps & 1) Normalise(choices, window, widgets);
    Analyse(choices, window, widgets);
    if (steps & 2) Design(choices, window, widgets);
    loopsmith::ProcessPendingEvents();
    return 0;
}
