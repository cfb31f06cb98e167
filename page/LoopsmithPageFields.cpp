#include "page/LoopsmithPageFields.h"

#include "design/LoopsmithDesignPage.h"

#include "common/ZXFormat.h"

#include <array>
#include <optional>

namespace loopsmith {
namespace {

using F = TPageField;

TPageFieldSettings AnalysisEntry(TAnalysisField field) {
    const TAnalysisFieldSpec& entry = AnalysisFieldSpec(field);
    return {PageField(field), entry.Name,          entry.IsInteger, entry.Format,     entry.MinValue,
            entry.MaxValue,   entry.IsZeroAllowed, entry.NoBlanks,  entry.InitialText};
}

// The normalisation readouts of the signal pages.
constexpr TPageFieldSettings Readout(TPageField field, std::string_view name) {
    return {field, name, false, "%8.3g", 0.0L, 0.0L, true, true, "0.00"};
}

// The sample time and the controller parameters of the design page.
constexpr TPageFieldSettings DesignEntry(TPageField field, std::string_view name, std::string_view initialText) {
    return {field, name, false, DesignFieldFormat, 0.0L, 0.0L, true, true, initialText};
}

std::array<TPageFieldSettings, PageFieldCount> BuildTable() {
    std::array<TPageFieldSettings, PageFieldCount> table{};
    for (const TAnalysisFieldSpec& entry : AnalysisFieldTable())
        table[static_cast<std::size_t>(entry.Field)] = AnalysisEntry(entry.Field);
    const TPageFieldSettings others[] = {
        Readout(F::tStartEdit, "tStartEdit"),     Readout(F::tEndEdit, "tEndEdit"),
        Readout(F::InOffsetEdit, "InOffsetEdit"), Readout(F::OutOffsetEdit, "OutOffsetEdit"),
        DesignEntry(F::TEdit, "TEdit", "0.1"),    DesignEntry(F::KREdit, "KREdit", "0.00"),
        DesignEntry(F::TNEdit, "TNEdit", "0.00"), DesignEntry(F::TVEdit, "TVEdit", "0.00"),
    };
    for (const TPageFieldSettings& entry : others) table[static_cast<std::size_t>(entry.Field)] = entry;
    return table;
}

} // namespace

const TPageFieldSettings& PageFieldSettings(TPageField field) {
    static const std::array<TPageFieldSettings, PageFieldCount> table = BuildTable();
    return table[static_cast<std::size_t>(field)];
}

std::string NegatedFieldText(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return text;
    if (text[first] == '-') return text.substr(0, first) + text.substr(first + 1);
    const std::optional<long double> value = zx::ParseReal(text);
    if (!value || *value == 0.0L) return text;
    // One blank of the field's width makes room for the sign.
    return first > 0 ? text.substr(0, first - 1) + "-" + text.substr(first) : "-" + text;
}

std::string_view FieldKey(TPageField field) {
    switch (field) {
        case TPageField::TPkritEdit: return "Tkrit";
        case TPageField::tStartEdit: return "t1";
        case TPageField::tEndEdit: return "t2";
        default: break;
    }
    std::string_view name = PageFieldSettings(field).Name;
    name.remove_suffix(4); // "Edit"
    return name;
}

} // namespace loopsmith
