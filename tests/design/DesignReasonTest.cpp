// The sentence beside the rule picture that says why no controller results.
#include "design/LoopsmithDesignReason.h"

#include "tests/design/HandValues.h"

#include <gtest/gtest.h>

#include <string>

namespace loopsmith {
namespace {

using M = TDesignMethod;
using PT = TProcessType;

TDesignPageState Page(M method, PT process, TControllerType type, bool normal = true) {
    TDesignPageState page;
    page.Method = method;
    page.Process = process;
    page.Controller = type;
    page.NormalSetting = normal;
    return page;
}

// Every quantity set; the PTn order 4 has rules for PI and PID.
TCharacteristics Analysed() {
    TCharacteristics values = HandValues();
    values.n = 4;
    return values;
}

std::string Reason(const TDesignPageState& page, const TCharacteristics& values) {
    return DesignFailureReason(page, values, EvaluateDesignRule(page, values));
}

TEST(DesignFailureReason, SaysWhatKeepsTheRuleFromAResult) {
    TCharacteristics orderTwo = Analysed();
    orderTwo.n = 2;
    TCharacteristics orderEleven = Analysed();
    orderEleven.n = 11;
    TCharacteristics noPT1Tt = Analysed();
    noPT1Tt.Tt = 0.0L;
    TCharacteristics overflow = Analysed();
    overflow.Tu = 1.0e4900L;
    overflow.Tg = 2.0e4900L;
    const struct {
        const char* Name;
        TDesignPageState Page;
        TCharacteristics Values;
        std::string Expected;
    } cases[] = {
        {"window start", TDesignPageState{}, TCharacteristics{},
         "Streckentyp unbekannt: „Chien, Hrones und Reswick“ setzt eine Strecke mit oder ohne Ausgleich voraus. "
         "Den Streckentyp auf der Seite „Analyse“ ermitteln oder wählen."},
        {"unknown type", Page(M::Oppelt, PT::Unknown, ctPI), Analysed(),
         "Streckentyp unbekannt: „Oppelt“ setzt eine Strecke mit Ausgleich voraus. "
         "Den Streckentyp auf der Seite „Analyse“ ermitteln oder wählen."},
        {"integrating", Page(M::Takahashi, PT::Integrating, ctPI), Analysed(),
         "„Takahashi (Abtast-PID-Regler)“ gilt nur für Strecken mit Ausgleich; die Strecke ist ohne Ausgleich."},
        {"no PD rule", Page(M::Oppelt, PT::SelfRegulating, ctPD), Analysed(),
         "Für einen PD-Regler gibt es bei „Oppelt“ keine Einstellregel."},
        {"fast T-sum P", Page(M::TSumRule, PT::SelfRegulating, ctP, false), Analysed(),
         "Für einen P-Regler gibt es bei „T-Summen-Regel“ mit „Schnelle Einstellung“ keine Einstellregel."},
        {"optimum PD", Page(M::Betragsoptimum, PT::SelfRegulating, ctPD), Analysed(),
         "Das Betragsoptimum gibt nur PI- und PID-Regler an."},
        {"order too small", Page(M::Betragsoptimum, PT::SelfRegulating, ctPID), orderTwo,
         "Das Betragsoptimum braucht für einen PID-Regler eine Strecke der Ordnung n ≥ 3 (n = 2). "
         "Die P-Tn-Approximation auf der Seite „Analyse“ ermitteln."},
        {"order beyond the table", Page(M::Betragsoptimum, PT::SelfRegulating, ctPI), orderEleven,
         "Die Tabelle des Betragsoptimums reicht bis zur Ordnung n = 10 (n = 11)."},
        {"analysis not run", Page(M::ChienHronesReswick, PT::SelfRegulating, ctPID), TCharacteristics{},
         "Es fehlen die Kennwerte KS (Streckenverstärkung), Tg (Wendetangenten-Methode) und "
         "Tu (Wendetangenten-Methode): noch 0. Zuerst auf der Seite „Analyse“ ermitteln."},
        {"one value missing", Page(M::ZieglerNichols, PT::SelfRegulating, ctPI), noPT1Tt,
         "Es fehlt der Kennwert Tt (P-T1-Tt-Approximation): noch 0. Zuerst auf der Seite „Analyse“ ermitteln."},
        {"out of range", Page(M::Takahashi, PT::SelfRegulating, ctPID), overflow,
         "Tu und die Abtastzeit T ergeben einen Nenner 0 oder einen zu großen Wert."},
        {"a rule applies", Page(M::Oppelt, PT::SelfRegulating, ctPID), Analysed(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Reason(c.Page, c.Values), c.Expected) << c.Name;
}

// Over every selection of the page, with and without analysis values: a reason exactly
// when the rule gives no controller.
TEST(DesignFailureReason, AccompaniesEveryFailureAndNoSuccess) {
    for (int m = 1; m <= DesignMethodCount; ++m)
        for (PT process : {PT::SelfRegulating, PT::Integrating, PT::Unknown})
            for (TControllerType type : {ctP, ctPI, ctPD, ctPID})
                for (bool normal : {true, false})
                    for (const TCharacteristics& values : {Analysed(), TCharacteristics{}}) {
                        const TDesignPageState page = Page(static_cast<M>(m), process, type, normal);
                        const TDesignResult result = EvaluateDesignRule(page, values);
                        const std::string reason = DesignFailureReason(page, values, result);
                        EXPECT_EQ(reason.empty(), result.Succeeded()) << m << ' ' << int(process) << ' ' << int(type);
                    }
}

} // namespace
} // namespace loopsmith
