// The numeric fields of the window's pages that the analysis and design chain reads and
// writes, with the settings each is created with. The page model keeps their texts
// (PageFieldTexts.h); the window's edit widgets show them.
#pragma once

#include "analysis/AnalysisFields.h"
#include "analysis/LoopsmithProcessType.h"
#include "design/LoopsmithDesignTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace loopsmith {

// The result fields of the page "Analyse" come first, numbered as TAnalysisField; then the
// normalisation parameters of the page "Signale normiert" and the fields of "Entwurf".
enum class TPageField : std::uint8_t {
    KSEdit,
    KISEdit,
    InEdit,
    OutEdit,
    TSumEdit,
    TuEdit,
    TgEdit,
    T1Edit,
    TtEdit,
    KRkritEdit,
    TPkritEdit,
    T10Edit,
    T50Edit,
    T90Edit,
    TaEdit,
    nEdit,
    tStartEdit,
    tEndEdit,
    InOffsetEdit,
    OutOffsetEdit,
    TEdit,
    KREdit,
    TNEdit,
    TVEdit,
};
inline constexpr std::size_t PageFieldCount = 24;
static_assert(static_cast<std::size_t>(TPageField::nEdit) + 1 == AnalysisFieldCount);

constexpr TPageField PageField(TAnalysisField field) {
    return static_cast<TPageField>(field);
}

// How a field is created: its object name, Format, range, zero rule, blanks rule and first
// text. Only nEdit is an integer field.
struct TPageFieldSettings {
    TPageField Field;
    std::string_view Name;
    bool IsInteger;
    std::string_view Format;
    long double MinValue;
    long double MaxValue;
    bool IsZeroAllowed;
    bool NoBlanks;
    std::string_view InitialText;
};
const TPageFieldSettings& PageFieldSettings(TPageField field);

// The name by which the command line's JSON and the reports know a field: its name without
// "Edit", TPkritEdit as "Tkrit", tStartEdit and tEndEdit as "t1" and "t2".
std::string_view FieldKey(TPageField field);

// A field's text with its sign turned, in the width of the field; a text of 0 or of no number
// stays as it is. What a reverse-acting process's gains and controllers show.
std::string NegatedFieldText(const std::string& text);

// The sample time of a freshly created window.
inline constexpr long double InitialSampleTime = 0.1L;

} // namespace loopsmith
