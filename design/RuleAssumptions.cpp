#include "design/RuleAssumptions.h"

#include "analysis/AnalysisFields.h"
#include "analysis/InflectionTangent.h"
#include "common/ZXFormat.h"
#include "design/LoopsmithDesignRule.h"

#include <algorithm>
#include <array>

namespace loopsmith {
namespace {

// A characteristic value as the analysis page names it, and the field that shows it.
struct TTermSource {
    TTerm Term;
    std::string_view Name;
    TAnalysisField Field;
};
constexpr std::array<TTermSource, 10> TermSources{{
    {TTerm::KS, "KS", TAnalysisField::KSEdit},
    {TTerm::KIS, "KIS", TAnalysisField::KISEdit},
    {TTerm::Tu, "Tu", TAnalysisField::TuEdit},
    {TTerm::Tg, "Tg", TAnalysisField::TgEdit},
    {TTerm::T1, "T1", TAnalysisField::T1Edit},
    {TTerm::Tt, "Tt", TAnalysisField::TtEdit},
    {TTerm::KRkrit, "KRkrit", TAnalysisField::KRkritEdit},
    {TTerm::Tkrit, "Tkrit", TAnalysisField::TPkritEdit},
    {TTerm::TSum, "TΣ", TAnalysisField::TSumEdit},
    {TTerm::Tn1, "T1", TAnalysisField::TaEdit},
}};

const TTermSource& Source(TTerm term) {
    return *std::find_if(TermSources.begin(), TermSources.end(),
                         [term](const TTermSource& s) { return s.Term == term; });
}

// A term as its field holds it; 0 for none and for the sums, which no field holds.
long double PlainValue(TTerm term, const TCharacteristics& v) {
    switch (term) {
        case TTerm::None:
        case TTerm::TuPlusHalfT:
        case TTerm::TuPlusT: return 0.0L;
        default: return RuleTermValue(term, v);
    }
}

// "Tu = -82.26": the value as its field shows it.
std::string Shown(TTerm term, const TCharacteristics& v) {
    const TTermSource& source = Source(term);
    return std::string(source.Name) + " = " +
           zx::TrimBlanks(zx::FormatValue(AnalysisFieldSpec(source.Field).Format, PlainValue(term, v)));
}

bool Reads(const TRuleRow& rule, TTerm term) {
    const std::vector<TTerm> terms = RuleTerms(rule);
    return std::find(terms.begin(), terms.end(), term) != terms.end();
}

bool ReadsSampleTime(const TRuleRow& rule) {
    for (TTerm term : {rule.KR.Denominator, rule.TN.Base, rule.TN.Divisor, rule.TV.Base, rule.TV.Divisor})
        if (term == TTerm::TuPlusHalfT || term == TTerm::TuPlusT) return true;
    return false;
}

// The quantities the rule divides by; a 0 among them is the arithmetic's to report.
std::vector<TTerm> Divisors(const TRuleRow& rule) {
    std::vector<TTerm> divisors;
    for (TTerm term : {rule.KR.Gain, rule.KR.Denominator, rule.TN.Divisor, rule.TV.Divisor}) {
        if (term == TTerm::TuPlusHalfT || term == TTerm::TuPlusT) term = TTerm::Tu;
        if (term != TTerm::None) divisors.push_back(term);
    }
    return divisors;
}

std::string NegativeReason(TTerm term, const TCharacteristics& v) {
    const std::string shown = Shown(term, v);
    if (term == TTerm::KS || term == TTerm::KIS)
        return "Die Einstellregeln setzen eine positive Streckenverstärkung voraus (" + shown +
               "). Ein- und Ausgang und die Normierung prüfen.";
    std::string reason = "Die Einstellregel setzt " + std::string(Source(term).Name) + " > 0 voraus (" + shown + ").";
    if (term == TTerm::Tu)
        reason += " Die Wendetangente passt nicht zur Strecke: den Streckentyp und die Normierung prüfen.";
    return reason;
}

} // namespace

std::vector<TTerm> RuleTerms(const TRuleRow& rule) {
    std::vector<TTerm> terms;
    for (TTerm term : {rule.KR.Gain, rule.KR.Numerator, rule.KR.Denominator, rule.TN.Base, rule.TN.Divisor,
                       rule.TV.Base, rule.TV.Divisor}) {
        if (term == TTerm::TuPlusHalfT || term == TTerm::TuPlusT) term = TTerm::Tu;
        if (term != TTerm::None && std::find(terms.begin(), terms.end(), term) == terms.end()) terms.push_back(term);
    }
    return terms;
}

std::string TermWithGroup(TTerm term) {
    const TTermSource& source = Source(term);
    return std::string(source.Name) + " (" + std::string(AnalysisFieldSpec(source.Field).Group) + ")";
}

std::string MissingValuesReason(const std::vector<TTerm>& missing) {
    if (missing.front() == TTerm::KRkrit)
        return "KRkrit fehlt (Schwingversuch): der kritische Verstärkungsfaktor wird nicht gemessen, sondern aus "
               "einem Schwingversuch auf der Seite „Analyse“ eingetragen.";
    std::vector<std::string> names;
    names.reserve(missing.size());
    for (TTerm term : missing) names.push_back(TermWithGroup(term));
    return std::string(missing.size() == 1 ? "Es fehlt der Kennwert " : "Es fehlen die Kennwerte ") +
           JoinedList(names) + ": noch 0. Zuerst auf der Seite „Analyse“ ermitteln.";
}

std::string JoinedList(const std::vector<std::string>& items) {
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) list += i + 1 == items.size() ? " und " : ", ";
        list += items[i];
    }
    return list;
}

std::string RuleAssumptionViolation(const TRuleRow& rule, const TCharacteristics& v) {
    const std::vector<TTerm> terms = RuleTerms(rule);
    const std::vector<TTerm> divisors = Divisors(rule);
    std::vector<TTerm> missing;
    for (TTerm term : terms) {
        if (PlainValue(term, v) != 0.0L) continue;
        if (std::find(divisors.begin(), divisors.end(), term) != divisors.end()) return {};
        missing.push_back(term);
    }
    if (!missing.empty()) return MissingValuesReason(missing);
    for (TTerm term : terms)
        if (PlainValue(term, v) < 0.0L) return NegativeReason(term, v);
    // The tangent writes its floor where it found no delay (no step, or a rise within the
    // first samples); a rule dividing by it gives a gain of 10^10 and more.
    for (TTerm term : {TTerm::Tu, TTerm::Tt})
        if (std::find(divisors.begin(), divisors.end(), term) != divisors.end() && PlainValue(term, v) <= TangentFloor)
            return "Die Einstellregel teilt durch " + std::string(Source(term).Name) + ", doch " + Shown(term, v) +
                   " ist keine gemessene Verzugszeit: die Aufzeichnung hat keinen Sprung oder steigt schon im ersten "
                   "Abtastschritt an. Das Zeitfenster so wählen, dass es kurz vor dem Sprung beginnt.";
    if (Reads(rule, TTerm::Tg) && Reads(rule, TTerm::Tu) && v.Tg <= v.Tu)
        return "Die Einstellregel gilt für Strecken mit Tg > Tu (" + Shown(TTerm::Tg, v) + ", " + Shown(TTerm::Tu, v) +
               "). Ein Verfahren auf der P-T1-Tt- oder der P-Tn-Approximation wählen.";
    if (ReadsSampleTime(rule) && v.T < 0.0L)
        return "Die Abtastzeit T darf nicht negativ sein (T = " + zx::TrimBlanks(zx::FormatValue("%12.4g", v.T)) + ").";
    return {};
}

} // namespace loopsmith
