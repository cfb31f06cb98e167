// The page chain over plain texts instead of edit widgets: a field store that keeps each
// field's text and value logic as the window's numeric fields do, and a page of its own with
// its signal set, as the command line and the tests analyse a record without a window.
#pragma once

#include "common/ZXNumericField.h"
#include "page/LoopsmithPageModel.h"

#include <array>
#include <functional>
#include <string>

namespace loopsmith {

class TTextPageFields final : public TPageFieldStore {
public:
    TTextPageFields();

    std::function<void(std::string_view)> OnStatusText;

    long double RealValue(TPageField field) override;
    void SetRealValue(TPageField field, long double value) override;
    std::int32_t IntegerValue(TPageField field) override;
    void SetIntegerValue(TPageField field, std::int32_t value) override;
    std::string Text(TPageField field) const override;
    void SetText(TPageField field, std::string_view text) override;
    bool IsEnabled(TPageField field) const override;
    void SetEnabled(TPageField field, bool enabled) override;
    void SetStatusText(std::string_view text) override;

    // A text typed into the field and the check it gets when the focus leaves: zx::ValueValid,
    // or the code of the warning, and the field shows its last accepted value again.
    int TypeText(TPageField field, std::string_view text);

private:
    struct TEntry {
        zx::TRealField Real;
        zx::TIntegerField Integer;
        std::string Text;
        bool Enabled = true;
    };
    TEntry& Entry(TPageField field) { return FEntries[static_cast<std::size_t>(field)]; }
    const TEntry& Entry(TPageField field) const { return FEntries[static_cast<std::size_t>(field)]; }

    std::array<TEntry, PageFieldCount> FEntries;
};

// A page as a freshly created window has it, with an empty signal set.
struct TTextPage {
    TTextPage();
    TTextPage(const TTextPage&) = delete;
    TTextPage& operator=(const TTextPage&) = delete;

    TTextPageFields Fields;
    TLoopsmithPage Page;
    // The page's lists by the window's names.
    zx::TSingleList& TimeList = Page.Signals().TimeList;
    zx::TSingleList& InList = Page.Signals().InList;
    zx::TSingleList& OutList = Page.Signals().OutList;
    zx::TSingleList& TimeNormList = Page.Signals().TimeNormList;
    zx::TSingleList& InNormList = Page.Signals().InNormList;
    zx::TSingleList& OutNormList = Page.Signals().OutNormList;
    zx::TSingleList& ApproxTimeList = Page.Signals().ApproxTimeList;
    zx::TSingleList& ApproxOutList = Page.Signals().ApproxOutList;
};

} // namespace loopsmith
