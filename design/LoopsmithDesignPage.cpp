// Enabling of the design page and its clipboard text.
#include "design/LoopsmithDesignPage.h"

#include "common/ZXNumericField.h"
#include "design/ControllerForms.h"
#include "design/LoopsmithDesignRule.h"

#include <cmath>

namespace loopsmith {
namespace {

bool HasIntegral(TControllerType controller) {
    return controller == ctPI || controller == ctPID;
}
bool HasDerivative(TControllerType controller) {
    return controller == ctPD || controller == ctPID;
}

} // namespace

TDesignPageEnabling DesignPageEnabling(const TDesignPageState& page) {
    TDesignPageEnabling enabling;
    for (int i = 0; i < DesignMethodCount; ++i)
        enabling.MethodRB[i] = MethodAcceptsProcess(static_cast<TDesignMethod>(i + 1), page.Process);
    enabling.TNEdit = HasIntegral(page.Controller);
    enabling.TVEdit = HasDerivative(page.Controller);
    // The criteria follow the checked method, not whether that method is usable.
    enabling.ChienHronesReswickCriteria = page.Method == TDesignMethod::ChienHronesReswick;
    enabling.TSumCriteria = page.Method == TDesignMethod::TSumRule;
    enabling.TEdit = page.Method == TDesignMethod::Takahashi;
    return enabling;
}

std::string_view DesignMethodCaption(TDesignMethod method) {
    static constexpr std::array<std::string_view, DesignMethodCount> captions{"Chien, Hrones und Reswick",
                                                                              "Oppelt",
                                                                              "Faustformeln",
                                                                              "Rosenberg",
                                                                              "Ziegler/Nichols",
                                                                              "Ziegler/Nichols (Schwingversuch)",
                                                                              "T-Summen-Regel",
                                                                              "Takahashi (Abtast-PID-Regler)",
                                                                              "Betragsoptimum"};
    return captions[static_cast<std::size_t>(method) - 1];
}

std::string_view ControllerTypeCaption(TControllerType controller) {
    static constexpr std::array<std::string_view, 4> captions{"P", "PI", "PD", "PID"};
    return captions[controller];
}

std::string ControllerParameterText(long double value) {
    zx::TRealField field;
    field.Format = std::string(DesignFieldFormat);
    field.NoBlanks = true;
    return field.WriteValue(value);
}

std::string DesignFormsClipboardText(TControllerType controller, double kr, double tn, double tv,
                                     double derivativeFilter) {
    if (kr == 0.0 || !std::isfinite(kr)) return {};
    const TIdealForm ideal{kr, HasIntegral(controller) ? tn : 0.0, HasDerivative(controller) ? tv : 0.0};
    return "\r\nReglerformen\t" + std::string(ControllerTypeCaption(controller)) +
           "\tN = " + ControllerParameterText(derivativeFilter) + "\r\n" +
           ControllerFormsText(ControllerFormsOf(ideal, derivativeFilter));
}

std::string DesignClipboardText(TControllerType controller, std::string_view krText, std::string_view tnText,
                                std::string_view tvText) {
    const bool integral = HasIntegral(controller);
    const bool derivative = HasDerivative(controller);
    std::string text;
    for (std::string_view line : {std::string_view("1"), std::string_view(integral ? "1" : "0"),
                                  std::string_view(derivative ? "1" : "0"), krText, tnText, tvText}) {
        text += line;
        text += "\r\n";
    }
    return text;
}

} // namespace loopsmith
