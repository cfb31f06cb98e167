/*
 * Stores the page's fields as texts and converts them to numbers and back. Reads parse the stored
 * text through the entry's numeric field; value writes format the number there and go on through
 * SetText, so listeners hear of them the same way as of a plain text.
 */
#include "page/PageFieldTexts.h"

namespace loopsmith {

TPageFieldTexts::TPageFieldTexts() {
    for (std::size_t i = 0; i < PageFieldCount; ++i) {
        const TPageFieldSettings& settings = PageFieldSettings(static_cast<TPageField>(i));
        // Real and Integer are both set up, but each keeps a last accepted value of its own, so a
        // field should be read and written as one kind.
        TEntry& entry = FEntries[i];
        entry.Text = std::string(settings.InitialText);
        entry.Real.Format = entry.Integer.Format = std::string(settings.Format);
        entry.Real.MinValue = settings.MinValue;
        entry.Real.MaxValue = settings.MaxValue;
        // A real field's range (up to 1e30) does not fit an integer; only nEdit has one.
        if (settings.IsInteger) {
            entry.Integer.MinValue = static_cast<std::int32_t>(settings.MinValue);
            entry.Integer.MaxValue = static_cast<std::int32_t>(settings.MaxValue);
        }
        entry.Real.IsZeroAllowed = entry.Integer.IsZeroAllowed = settings.IsZeroAllowed;
        entry.Real.NoBlanks = entry.Integer.NoBlanks = settings.NoBlanks;
    }
    // WriteValue makes this the last accepted value as well, whereas the initial texts above are
    // only stored until a read parses them. OnChanged is still empty, so nobody is told.
    SetRealValue(TPageField::TEdit, InitialSampleTime);
}

// Not const, because reading can move the last accepted value; no notification goes out for that.
long double TPageFieldTexts::RealValue(TPageField field) {
    TEntry& entry = Entry(field);
    return entry.Real.ReadValue(entry.Text);
}

void TPageFieldTexts::SetRealValue(TPageField field, long double value) {
    SetText(field, Entry(field).Real.WriteValue(value));
}

std::int32_t TPageFieldTexts::IntegerValue(TPageField field) {
    TEntry& entry = Entry(field);
    return entry.Integer.ReadValue(entry.Text);
}

void TPageFieldTexts::SetIntegerValue(TPageField field, std::int32_t value) {
    SetText(field, Entry(field).Integer.WriteValue(value));
}

std::string TPageFieldTexts::Text(TPageField field) const {
    return Entry(field).Text;
}

// The text is stored before the call, so a listener reading the field already sees it.
void TPageFieldTexts::SetText(TPageField field, std::string_view text) {
    Entry(field).Text = std::string(text);
    Changed(field, TFieldChange::Text);
}

bool TPageFieldTexts::IsEnabled(TPageField field) const {
    return Entry(field).Enabled;
}

void TPageFieldTexts::SetEnabled(TPageField field, bool enabled) {
    Entry(field).Enabled = enabled;
    Changed(field, TFieldChange::Enabled);
}

// A rejected text is told twice: first as typed, then as the last accepted value written over it.
int TPageFieldTexts::TypeText(TPageField field, std::string_view text) {
    SetText(field, text);
    TEntry& entry = Entry(field);
    if (PageFieldSettings(field).IsInteger) {
        const int code = entry.Integer.Validate(text);
        if (code != zx::ValueValid) SetIntegerValue(field, entry.Integer.LastValidValue);
        return code;
    }
    const int code = entry.Real.Validate(text);
    if (code != zx::ValueValid) SetRealValue(field, entry.Real.LastValidValue);
    return code;
}

} // namespace loopsmith
