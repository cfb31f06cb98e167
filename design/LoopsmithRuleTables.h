// The tuning rules as data: one row per rule with its formulas for KR, TN and TV and the
// number of its picture. The evaluation and the rule pictures both read these rows, so a
// coefficient lives in one place only.
#pragma once

#include "design/LoopsmithDesignTypes.h"

#include <cstdint>
#include <span>

namespace loopsmith {

// A quantity a formula reads: a characteristic value, or one of the two sums of the
// sampled controller's rules.
enum class TTerm : std::uint8_t {
    None,
    KS,
    KIS,
    Tu,
    Tg,
    T1,
    Tt,
    KRkrit,
    Tkrit,
    TSum,
    Tn1,
    TuPlusHalfT, // Tu + 0.5 · T
    TuPlusT,     // Tu + T
};

// The factor of T in TTerm::TuPlusHalfT, shared by the evaluation and the pictures.
inline constexpr long double HalfSampleTimeFactor = 0.5L;

// KR = ((k / Gain) · Numerator) / Denominator, computed in exactly that order; a step whose
// term is None is left out (so k / KS, k / (KIS · Tu) or k · KRkrit fit the same shape).
struct TGainRule {
    long double k = 0.0L;
    TTerm Gain = TTerm::None;
    TTerm Numerator = TTerm::None;
    TTerm Denominator = TTerm::None;
};

enum class TTimeForm : std::uint8_t {
    Undefined,   // the rule does not set the parameter
    Fixed,       // the constant c (the 10000 of the rules without reset time)
    Product,     // c · Base
    SquareRatio, // ((Base² · c) / Divisor)
};

// TN or TV of a rule.
struct TTimeRule {
    TTimeForm Form = TTimeForm::Undefined;
    long double c = 0.0L;
    TTerm Base = TTerm::None;
    TTerm Divisor = TTerm::None;
};

// The design criterion a row belongs to, for the two methods that have criteria.
enum class TCriterion : std::uint8_t {
    None,
    SetPointOvershoot,    // "Gutes Führungsverhalten", "20% Überschwingen"
    SetPointAperiodic,    // "Gutes Führungsverhalten", "Aperiodischer Verlauf"
    DisturbanceOvershoot, // "Gutes Störverhalten", "20% Überschwingen"
    DisturbanceAperiodic, // "Gutes Störverhalten", "Aperiodischer Verlauf"
    Normal,               // "Normale Einstellung"
    Fast,                 // "Schnelle Einstellung"
};

// The process column of a method's table: two methods have one column per process type,
// the oscillation test serves every type, all others need self-regulation.
enum class TProcessColumn : std::uint8_t { SelfRegulating, Integrating, Any };

// Everything that selects one rule.
struct TRuleKey {
    TDesignMethod Method = TDesignMethod::ChienHronesReswick;
    TProcessColumn Column = TProcessColumn::SelfRegulating;
    TCriterion Criterion = TCriterion::None;
    std::int32_t Order = 0; // the PTn order n for "Betragsoptimum", else 0
    TControllerType Controller = ctP;

    bool operator==(const TRuleKey&) const = default;
};

struct TRuleRow {
    char Table = 'A'; // the rule table the row belongs to, 'A' … 'H'
    TRuleKey Key;
    TGainRule KR;
    TTimeRule TN;
    TTimeRule TV;
    int Picture = 0;
};

// All 71 rules, table A to H, each picture number 1 … 71 exactly once.
std::span<const TRuleRow> RuleRows();

// The rule for a key, or nullptr when the tables give none.
const TRuleRow* FindRule(const TRuleKey& key);

// The rule whose picture is n, or nullptr (picture 0 and unknown numbers).
const TRuleRow* RuleForPicture(int n);

} // namespace loopsmith
