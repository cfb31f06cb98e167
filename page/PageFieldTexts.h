// The page's fields as the texts they show: each keeps its text, its last accepted value,
// its Format, range and zero rule, and whether it is enabled, with the value logic of the
// family's numeric fields. The page model owns the one store; the window's edit widgets
// show it and the command line reads it.
#pragma once

#include "common/ZXNumericField.h"
#include "page/LoopsmithPageFields.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace loopsmith {

// What a notification of the store says changed about a field.
enum class TFieldChange : std::uint8_t { Text, Enabled };

class TPageFieldTexts {
public:
    TPageFieldTexts();
    TPageFieldTexts(const TPageFieldTexts&) = delete;
    TPageFieldTexts& operator=(const TPageFieldTexts&) = delete;

    // Value reads go through the text (the last accepted number where it does not parse or
    // lies outside the range; a number that does becomes the last accepted one), value
    // writes show the number in the field's Format and make it the last accepted one.
    long double RealValue(TPageField field);
    void SetRealValue(TPageField field, long double value);
    std::int32_t IntegerValue(TPageField field);
    void SetIntegerValue(TPageField field, std::int32_t value);
    std::string Text(TPageField field) const;
    void SetText(TPageField field, std::string_view text);
    bool IsEnabled(TPageField field) const;
    void SetEnabled(TPageField field, bool enabled);

    // A text typed into the field and the check it gets when the focus leaves: zx::ValueValid,
    // or the code of the warning, and the field shows its last accepted value again.
    int TypeText(TPageField field, std::string_view text);

    // Every write, also of the text a field already shows, is told here, so that what shows
    // a field (and what stands beside it) follows; the page model sets it.
    std::function<void(TPageField, TFieldChange)> OnChanged;

private:
    struct TEntry {
        zx::TRealField Real;
        zx::TIntegerField Integer;
        std::string Text;
        bool Enabled = true;
    };
    TEntry& Entry(TPageField field) { return FEntries[static_cast<std::size_t>(field)]; }
    const TEntry& Entry(TPageField field) const { return FEntries[static_cast<std::size_t>(field)]; }
    void Changed(TPageField field, TFieldChange change) const {
        if (OnChanged) OnChanged(field, change);
    }

    std::array<TEntry, PageFieldCount> FEntries;
};

} // namespace loopsmith
