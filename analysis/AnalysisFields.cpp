#include "analysis/AnalysisFields.h"

namespace loopsmith {

namespace {

constexpr TAnalysisFieldSpec RealField(TAnalysisField field, std::string_view name, std::string_view group,
                                       std::string_view label, std::string_view subscript = {}) {
    return {field, name, group, label, subscript, false, ResultFormat, 0.0L, ResultMaxValue, true, true, "0.00", -1};
}

constexpr std::string_view GainGroup = "Streckenverstärkung";
constexpr std::string_view TangentGroup = "Wendetangenten-Methode";
constexpr std::string_view PT1TtGroup = "P-T1-Tt-Approximation";
constexpr std::string_view CriticalGroup = "Schwingversuch nach Ziegler/Nichols";
constexpr std::string_view PTnGroup = "Betragsoptimum-Methode (P-Tn-Approximation)";

using F = TAnalysisField;

constexpr std::array<TAnalysisFieldSpec, AnalysisFieldCount> FieldTable{{
    RealField(F::KSEdit, "KSEdit", GainGroup, "KS ="),
    RealField(F::KISEdit, "KISEdit", GainGroup, "KIS ="),
    RealField(F::InEdit, "InEdit", GainGroup, "In    =", "∞"),
    RealField(F::OutEdit, "OutEdit", GainGroup, "Out    =", "∞"),
    RealField(F::TSumEdit, "TSumEdit", "Summen-Zeitkonstante", "T   =", "Σ"),
    RealField(F::TuEdit, "TuEdit", TangentGroup, "Tu ="),
    RealField(F::TgEdit, "TgEdit", TangentGroup, "Tg ="),
    RealField(F::T1Edit, "T1Edit", PT1TtGroup, "T1 ="),
    RealField(F::TtEdit, "TtEdit", PT1TtGroup, "Tt ="),
    RealField(F::KRkritEdit, "KRkritEdit", CriticalGroup, "KRkrit ="),
    RealField(F::TPkritEdit, "TPkritEdit", CriticalGroup, "Tkrit ="),
    RealField(F::T10Edit, "T10Edit", PTnGroup, "T(10%) ="),
    RealField(F::T50Edit, "T50Edit", PTnGroup, "T(50%) ="),
    RealField(F::T90Edit, "T90Edit", PTnGroup, "T(90%) ="),
    RealField(F::TaEdit, "TaEdit", PTnGroup, "T1 ="),
    // The order is also a field of the design rules, so it has the right-click features.
    {F::nEdit, "nEdit", PTnGroup, "n =", {}, true, "%3d", 0.0L, 0.0L, true, true, "0", 0},
}};

} // namespace

const std::array<TAnalysisFieldSpec, AnalysisFieldCount>& AnalysisFieldTable() {
    return FieldTable;
}

const TAnalysisFieldSpec& AnalysisFieldSpec(TAnalysisField field) {
    return FieldTable[static_cast<std::size_t>(field)];
}

TGainFieldStates GainFieldStates(TProcessType type) {
    const bool selfRegulating = type == TProcessType::SelfRegulating;
    return {selfRegulating, selfRegulating, selfRegulating, type == TProcessType::Integrating};
}

bool TgEditEnabled(TProcessType type) {
    return type == TProcessType::SelfRegulating;
}

std::string_view ProcessTypeCaption(TProcessType type) {
    for (const TProcessTypeButton& button : ProcessTypeButtons)
        if (button.Type == type) return button.Caption;
    return {};
}

} // namespace loopsmith
