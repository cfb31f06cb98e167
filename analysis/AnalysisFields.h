// The result fields of the page "Analyse" as data (settings of each numeric field, its
// group and label), the order in which ResetAnalysis clears them, and the rules that
// decide which of them are enabled after a gain or tangent run.
#pragma once

#include "analysis/AnalysisCommon.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace loopsmith {

enum class TAnalysisField {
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
};
inline constexpr std::size_t AnalysisFieldCount = 16;

// The settings the window gives a field when it creates it. A label is a plain text,
// followed for In∞, Out∞ and TΣ by a smaller subscript in the symbol font.
struct TAnalysisFieldSpec {
    TAnalysisField Field;
    std::string_view Name;
    std::string_view Group;
    std::string_view Label;
    std::string_view LabelSubscript; // empty for most fields
    bool IsInteger;                  // TIntegerEdit (only nEdit), else TRealEdit
    std::string_view Format;
    long double MinValue;
    long double MaxValue;
    bool IsZeroAllowed;
    bool NoBlanks;
    std::string_view InitialText;
    int Tag; // −1: no right-click features
};

inline constexpr std::string_view ResultFormat = "%12.4g";
inline constexpr long double ResultMaxValue = 1.0e30L;

// Indexed by TAnalysisField.
const std::array<TAnalysisFieldSpec, AnalysisFieldCount>& AnalysisFieldTable();
const TAnalysisFieldSpec& AnalysisFieldSpec(TAnalysisField field);

// ResetAnalysis, at the start of a run: every field below gets Value 0, first those of
// ResetBeforeTypeReset in order, then Type3RB is checked (firing Type1RBClick only if it was
// not checked), then those of ResetAfterTypeReset in order. Each InEdit or OutEdit
// assignment fires OutEditChange as usual. The analysis construction and the markers stay.
inline constexpr std::array<TAnalysisField, 5> ResetBeforeTypeReset{
    TAnalysisField::KSEdit, TAnalysisField::KISEdit, TAnalysisField::TSumEdit,
    TAnalysisField::InEdit, TAnalysisField::OutEdit,
};
inline constexpr std::array<TAnalysisField, 11> ResetAfterTypeReset{
    TAnalysisField::TuEdit,     TAnalysisField::TgEdit,     TAnalysisField::T1Edit,  TAnalysisField::TtEdit,
    TAnalysisField::TPkritEdit, TAnalysisField::KRkritEdit, TAnalysisField::T10Edit, TAnalysisField::T50Edit,
    TAnalysisField::T90Edit,    TAnalysisField::TaEdit,     TAnalysisField::nEdit,
};
inline constexpr TProcessType ResetProcessType = TProcessType::Unknown;

// The buttons of the group "Streckentyp", indexed by TProcessType.
struct TProcessTypeButton {
    TProcessType Type;
    std::string_view Name;
    std::string_view Caption;
};
inline constexpr std::array<TProcessTypeButton, 3> ProcessTypeButtons{{
    {TProcessType::SelfRegulating, "Type1RB", "mit Ausgleich"},
    {TProcessType::Integrating, "Type2RB", "ohne Ausgleich"},
    {TProcessType::Unknown, "Type3RB", "unbekannt"},
}};

// The caption of the process type's button.
std::string_view ProcessTypeCaption(TProcessType type);

// After a gain run with code 0 or −3: In∞, Out∞ and KS belong to a self-regulating process,
// KIS to an integrating one; with an unknown type all four are disabled.
struct TGainFieldStates {
    bool InEnabled;
    bool OutEnabled;
    bool KSEnabled;
    bool KISEnabled;
};
TGainFieldStates GainFieldStates(TProcessType type);

// After a successful tangent run: Tg exists only for a self-regulating process.
bool TgEditEnabled(TProcessType type);

} // namespace loopsmith
