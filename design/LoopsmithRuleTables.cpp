// Tables A to H of the tuning rules. Constants are the decimal values of the rule books,
// held in extended precision.
#include "design/LoopsmithRuleTables.h"

#include <algorithm>
#include <array>

namespace loopsmith {
namespace {

using M = TDesignMethod;
using C = TCriterion;
using P = TProcessColumn;

// KR = k · Tg / (KS · Tu), the rules on the inflection tangent.
constexpr TGainRule TangentGain(long double k) {
    return {k, TTerm::KS, TTerm::Tg, TTerm::Tu};
}
// KR = k / (KIS · Tu), processes without self-regulation.
constexpr TGainRule IntegralGain(long double k) {
    return {k, TTerm::KIS, TTerm::None, TTerm::Tu};
}
// KR = k · T1 / (KS · Tt), the PT1-Tt model.
constexpr TGainRule ModelGain(long double k) {
    return {k, TTerm::KS, TTerm::T1, TTerm::Tt};
}
// KR = k · KRkrit, the oscillation test.
constexpr TGainRule CriticalGain(long double k) {
    return {k, TTerm::None, TTerm::KRkrit, TTerm::None};
}
// KR = k / KS.
constexpr TGainRule InverseGain(long double k) {
    return {k, TTerm::KS, TTerm::None, TTerm::None};
}
// KR = k · Tg / (KS · t), the sampled controller with t = Tu + 0.5 · T or Tu + T.
constexpr TGainRule SampledGain(long double k, TTerm t) {
    return {k, TTerm::KS, TTerm::Tg, t};
}

constexpr TTimeRule Undefined{};
constexpr TTimeRule Times(long double c, TTerm base) {
    return {TTimeForm::Product, c, base, TTerm::None};
}
// Set-point rules for integrating processes prescribe no reset time.
constexpr TTimeRule NoResetTime{TTimeForm::Fixed, 10000.0L, TTerm::None, TTerm::None};

constexpr TRuleRow Row(char table, M method, P column, C criterion, TControllerType type, TGainRule kr, TTimeRule tn,
                       TTimeRule tv, int picture, std::int32_t order = 0) {
    return {table, {method, column, criterion, order, type}, kr, tn, tv, picture};
}

// Table H: KR = a / KS, TN = b · Tn1, TV = c · Tn1; pictures 53 + n (PI) and 61 + n (PID).
constexpr TRuleRow OptimumPI(std::int32_t n, long double a, long double b) {
    return Row('H', M::Betragsoptimum, P::SelfRegulating, C::None, ctPI, InverseGain(a), Times(b, TTerm::Tn1),
               Undefined, 53 + n, n);
}
constexpr TRuleRow OptimumPID(std::int32_t n, long double a, long double b, long double c) {
    return Row('H', M::Betragsoptimum, P::SelfRegulating, C::None, ctPID, InverseGain(a), Times(b, TTerm::Tn1),
               Times(c, TTerm::Tn1), 61 + n, n);
}

constexpr auto Tu = TTerm::Tu;
constexpr auto Tg = TTerm::Tg;
constexpr auto Tt = TTerm::Tt;
constexpr auto Tkrit = TTerm::Tkrit;
constexpr auto TSum = TTerm::TSum;
constexpr auto SR = P::SelfRegulating;
constexpr auto IN = P::Integrating;
constexpr auto CHR = M::ChienHronesReswick;

constexpr std::array<TRuleRow, 71> Rows{{
    // Table A: "Chien, Hrones und Reswick", "mit Ausgleich".
    Row('A', CHR, SR, C::SetPointOvershoot, ctP, TangentGain(0.7L), Undefined, Undefined, 10),
    Row('A', CHR, SR, C::SetPointOvershoot, ctPI, TangentGain(0.6L), Times(1.0L, Tg), Undefined, 14),
    Row('A', CHR, SR, C::SetPointOvershoot, ctPID, TangentGain(0.95L), Times(1.35L, Tg), Times(0.47L, Tu), 18),
    Row('A', CHR, SR, C::SetPointAperiodic, ctP, TangentGain(0.3L), Undefined, Undefined, 12),
    Row('A', CHR, SR, C::SetPointAperiodic, ctPI, TangentGain(0.35L), Times(1.2L, Tg), Undefined, 16),
    Row('A', CHR, SR, C::SetPointAperiodic, ctPID, TangentGain(0.6L), Times(1.0L, Tg), Times(0.5L, Tu), 20),
    Row('A', CHR, SR, C::DisturbanceOvershoot, ctP, TangentGain(0.7L), Undefined, Undefined, 9),
    Row('A', CHR, SR, C::DisturbanceOvershoot, ctPI, TangentGain(0.7L), Times(2.3L, Tu), Undefined, 13),
    Row('A', CHR, SR, C::DisturbanceOvershoot, ctPID, TangentGain(1.2L), Times(2.0L, Tu), Times(0.42L, Tu), 17),
    Row('A', CHR, SR, C::DisturbanceAperiodic, ctP, TangentGain(0.3L), Undefined, Undefined, 11),
    Row('A', CHR, SR, C::DisturbanceAperiodic, ctPI, TangentGain(0.6L), Times(4.0L, Tu), Undefined, 15),
    Row('A', CHR, SR, C::DisturbanceAperiodic, ctPID, TangentGain(0.95L), Times(2.4L, Tu), Times(0.42L, Tu), 19),

    // Table B: "Chien, Hrones und Reswick", "ohne Ausgleich".
    Row('B', CHR, IN, C::SetPointOvershoot, ctP, IntegralGain(0.7L), Undefined, Undefined, 22),
    Row('B', CHR, IN, C::SetPointOvershoot, ctPI, IntegralGain(0.6L), NoResetTime, Undefined, 26),
    Row('B', CHR, IN, C::SetPointOvershoot, ctPID, IntegralGain(0.95L), NoResetTime, Times(0.47L, Tu), 30),
    Row('B', CHR, IN, C::SetPointAperiodic, ctP, IntegralGain(0.3L), Undefined, Undefined, 24),
    Row('B', CHR, IN, C::SetPointAperiodic, ctPI, IntegralGain(0.35L), NoResetTime, Undefined, 28),
    Row('B', CHR, IN, C::SetPointAperiodic, ctPID, IntegralGain(0.6L), NoResetTime, Times(0.5L, Tu), 32),
    Row('B', CHR, IN, C::DisturbanceOvershoot, ctP, IntegralGain(0.7L), Undefined, Undefined, 21),
    Row('B', CHR, IN, C::DisturbanceOvershoot, ctPI, IntegralGain(0.7L), Times(2.3L, Tu), Undefined, 25),
    Row('B', CHR, IN, C::DisturbanceOvershoot, ctPID, IntegralGain(1.2L), Times(2.0L, Tu), Times(0.42L, Tu), 29),
    Row('B', CHR, IN, C::DisturbanceAperiodic, ctP, IntegralGain(0.3L), Undefined, Undefined, 23),
    Row('B', CHR, IN, C::DisturbanceAperiodic, ctPI, IntegralGain(0.6L), Times(4.0L, Tu), Undefined, 27),
    Row('B', CHR, IN, C::DisturbanceAperiodic, ctPID, IntegralGain(0.95L), Times(2.4L, Tu), Times(0.42L, Tu), 31),

    // Table C: "Oppelt", "Rosenberg", "Ziegler/Nichols".
    Row('C', M::Oppelt, SR, C::None, ctP, TangentGain(1.0L), Undefined, Undefined, 33),
    Row('C', M::Oppelt, SR, C::None, ctPI, TangentGain(0.8L), Times(3.0L, Tu), Undefined, 34),
    Row('C', M::Oppelt, SR, C::None, ctPID, TangentGain(1.2L), Times(2.0L, Tu), Times(0.42L, Tu), 35),
    Row('C', M::Rosenberg, SR, C::None, ctP, TangentGain(1.0L), Undefined, Undefined, 43),
    Row('C', M::Rosenberg, SR, C::None, ctPI, TangentGain(0.91L), Times(3.3L, Tu), Undefined, 44),
    Row('C', M::Rosenberg, SR, C::None, ctPID, TangentGain(1.2L), Times(2.0L, Tu), Times(0.44L, Tu), 45),
    Row('C', M::ZieglerNichols, SR, C::None, ctP, ModelGain(1.0L), Undefined, Undefined, 36),
    Row('C', M::ZieglerNichols, SR, C::None, ctPI, ModelGain(0.9L), Times(3.3L, Tt), Undefined, 37),
    // The step-response rule of Ziegler and Nichols: PID is 1.2, the limit of the sampled
    // rule of table G for T = 0; 0.9 belongs to PI only.
    Row('C', M::ZieglerNichols, SR, C::None, ctPID, ModelGain(1.2L), Times(2.0L, Tt), Times(0.5L, Tt), 38),

    // Table D: "Faustformeln".
    Row('D', M::Faustformeln, SR, C::None, ctP, TangentGain(1.0L), Undefined, Undefined, 1),
    Row('D', M::Faustformeln, SR, C::None, ctPI, TangentGain(0.8L), Times(3.0L, Tu), Undefined, 2),
    Row('D', M::Faustformeln, SR, C::None, ctPD, TangentGain(1.2L), Undefined, Times(0.25L, Tu), 3),
    Row('D', M::Faustformeln, SR, C::None, ctPID, TangentGain(1.2L), Times(2.0L, Tu), Times(0.42L, Tu), 4),
    Row('D', M::Faustformeln, IN, C::None, ctP, IntegralGain(0.5L), Undefined, Undefined, 5),
    Row('D', M::Faustformeln, IN, C::None, ctPI, IntegralGain(0.42L), Times(5.8L, Tu), Undefined, 6),
    Row('D', M::Faustformeln, IN, C::None, ctPD, IntegralGain(0.5L), Undefined, Times(0.5L, Tu), 7),
    Row('D', M::Faustformeln, IN, C::None, ctPID, IntegralGain(0.4L), Times(3.2L, Tu), Times(0.8L, Tu), 8),

    // Table E: "Ziegler/Nichols (Schwingversuch)", any process type.
    Row('E', M::ZieglerNicholsCritical, P::Any, C::None, ctP, CriticalGain(0.5L), Undefined, Undefined, 39),
    Row('E', M::ZieglerNicholsCritical, P::Any, C::None, ctPI, CriticalGain(0.45L), Times(0.85L, Tkrit), Undefined, 41),
    Row('E', M::ZieglerNicholsCritical, P::Any, C::None, ctPD, CriticalGain(0.8L), Undefined, Times(0.12L, Tkrit), 40),
    Row('E', M::ZieglerNicholsCritical, P::Any, C::None, ctPID, CriticalGain(0.6L), Times(0.5L, Tkrit),
        Times(0.12L, Tkrit), 42),

    // Table F: "T-Summen-Regel".
    Row('F', M::TSumRule, SR, C::Normal, ctP, InverseGain(1.0L), Undefined, Undefined, 46),
    Row('F', M::TSumRule, SR, C::Normal, ctPI, InverseGain(0.5L), Times(0.5L, TSum), Undefined, 48),
    Row('F', M::TSumRule, SR, C::Normal, ctPD, InverseGain(1.0L), Undefined, Times(0.33L, TSum), 47),
    Row('F', M::TSumRule, SR, C::Normal, ctPID, InverseGain(1.0L), Times(0.66L, TSum), Times(0.167L, TSum), 49),
    Row('F', M::TSumRule, SR, C::Fast, ctPI, InverseGain(1.0L), Times(0.7L, TSum), Undefined, 50),
    Row('F', M::TSumRule, SR, C::Fast, ctPID, InverseGain(2.0L), Times(0.8L, TSum), Times(0.194L, TSum), 51),

    // Table G: "Takahashi (Abtast-PID-Regler)": the step-response rules with the delay
    // lengthened by the sample time, the P rule by a whole one as in the published table.
    Row('G', M::Takahashi, SR, C::None, ctP, SampledGain(1.0L, TTerm::TuPlusT), Undefined, Undefined, 52),
    Row('G', M::Takahashi, SR, C::None, ctPI, SampledGain(0.9L, TTerm::TuPlusHalfT), Times(3.33L, TTerm::TuPlusHalfT),
        Undefined, 53),
    Row('G', M::Takahashi, SR, C::None, ctPID, SampledGain(1.2L, TTerm::TuPlusT),
        {TTimeForm::SquareRatio, 2.0L, TTerm::TuPlusHalfT, TTerm::TuPlusT}, Times(0.5L, TTerm::TuPlusT), 54),

    // Table H: "Betragsoptimum" on the PTn approximation.
    OptimumPI(2, 1.304L, 1.554L),
    OptimumPI(3, 0.809L, 1.962L),
    OptimumPI(4, 0.62L, 2.299L),
    OptimumPI(5, 0.514L, 2.593L),
    OptimumPI(6, 0.444L, 2.858L),
    OptimumPI(7, 0.393L, 3.1L),
    OptimumPI(8, 0.356L, 3.324L),
    OptimumPI(9, 0.326L, 3.534L),
    OptimumPI(10, 0.302L, 3.733L),
    OptimumPID(3, 2.75L, 2.603L, 0.75L),
    OptimumPID(4, 1.65L, 3.08L, 0.954L),
    OptimumPID(5, 1.22L, 3.51L, 1.125L),
    OptimumPID(6, 0.973L, 3.88L, 1.27L),
    OptimumPID(7, 0.813L, 4.22L, 1.41L),
    OptimumPID(8, 0.702L, 4.53L, 1.53L),
    OptimumPID(9, 0.622L, 4.83L, 1.65L),
    OptimumPID(10, 0.56L, 5.1L, 1.763L),
}};

} // namespace

std::span<const TRuleRow> RuleRows() {
    return Rows;
}

const TRuleRow* FindRule(const TRuleKey& key) {
    const auto* row = std::find_if(Rows.begin(), Rows.end(), [&](const TRuleRow& r) { return r.Key == key; });
    return row == Rows.end() ? nullptr : row;
}

const TRuleRow* RuleForPicture(int n) {
    const auto* row = std::find_if(Rows.begin(), Rows.end(), [&](const TRuleRow& r) { return r.Picture == n; });
    return row == Rows.end() ? nullptr : row;
}

} // namespace loopsmith
