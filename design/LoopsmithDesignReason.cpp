#include "design/LoopsmithDesignReason.h"

#include "design/LoopsmithDesignPage.h"
#include "design/RuleAssumptions.h"

#include <vector>

namespace loopsmith {
namespace {

std::string Quoted(std::string_view text) {
    return "„" + std::string(text) + "“";
}

std::string ProcessTypeReason(const TDesignPageState& page) {
    const std::string method = Quoted(DesignMethodCaption(page.Method));
    const bool eitherType =
        page.Method == TDesignMethod::ChienHronesReswick || page.Method == TDesignMethod::Faustformeln;
    if (page.Process == TProcessType::Unknown)
        return "Streckentyp unbekannt: " + method + " setzt eine Strecke " +
               (eitherType ? "mit oder ohne Ausgleich" : "mit Ausgleich") +
               " voraus. Den Streckentyp auf der Seite „Analyse“ ermitteln oder wählen.";
    return method + " gilt nur für Strecken mit Ausgleich; die Strecke ist ohne Ausgleich.";
}

std::string NoRuleReason(const TDesignPageState& page, std::int32_t n) {
    const std::string controller(ControllerTypeCaption(page.Controller));
    if (page.Method == TDesignMethod::Betragsoptimum) {
        if (page.Controller == ctP || page.Controller == ctPD)
            return "Das Betragsoptimum gibt nur PI- und PID-Regler an.";
        const std::int32_t least = page.Controller == ctPI ? 2 : 3;
        if (n < least)
            return "Das Betragsoptimum braucht für einen " + controller + "-Regler eine Strecke der Ordnung n ≥ " +
                   std::to_string(least) + " (n = " + std::to_string(n) +
                   "). Die P-Tn-Approximation auf der Seite „Analyse“ ermitteln.";
        return "Die Tabelle des Betragsoptimums reicht bis zur Ordnung n = 10 (n = " + std::to_string(n) + ").";
    }
    std::string method = Quoted(DesignMethodCaption(page.Method));
    if (page.Method == TDesignMethod::TSumRule)
        method += page.NormalSetting ? " mit „Normale Einstellung“" : " mit „Schnelle Einstellung“";
    return "Für einen " + controller + "-Regler gibt es bei " + method + " keine Einstellregel.";
}

std::string ArithmeticReason(const TDesignPageState& page, const TCharacteristics& values) {
    const TRuleRow* rule = FindRule(SelectedRuleKey(page, values.n));
    std::vector<TTerm> missing;
    if (rule != nullptr)
        for (TTerm term : RuleTerms(*rule))
            if (RuleTermValue(term, values) == 0.0L) missing.push_back(term);
    if (missing.empty()) {
        if (page.Method == TDesignMethod::Takahashi)
            return "Tu und die Abtastzeit T ergeben einen Nenner 0 oder einen zu großen Wert.";
        return "Die Kennwerte ergeben einen Wert außerhalb des Zahlenbereichs.";
    }
    return MissingValuesReason(missing);
}

} // namespace

std::string DesignFailureReason(const TDesignPageState& page, const TCharacteristics& values,
                                const TDesignResult& result) {
    if (result.Succeeded()) return {};
    if (!result.Found) return ProcessTypeReason(page);
    if (result.Outcome == TDesignOutcome::NoRule) return NoRuleReason(page, values.n);
    if (result.Outcome == TDesignOutcome::UnsuitableValues) return result.Reason;
    return ArithmeticReason(page, values);
}

} // namespace loopsmith
