// The design page's consistency rules (which controls can be used for the checked radio
// buttons) and the text that "In Zwischenablage" copies.
#pragma once

#include "design/LoopsmithDesignTypes.h"

#include <array>
#include <string>
#include <string_view>

namespace loopsmith {

// The enabled states that UpdateDesignPage applies before it re-evaluates the rule. The
// checked states are never changed, and group boxes and labels are never disabled.
struct TDesignPageEnabling {
    std::array<bool, DesignMethodCount> MethodRB{}; // Method1RB … Method9RB
    bool TNEdit = false;
    bool TVEdit = false;
    bool KREdit = true;
    bool ChienHronesReswickCriteria = false; // the children of Panel4 and Panel5
    bool TSumCriteria = false;               // the children of GroupBox13
    bool TEdit = false;                      // the sample time; its label stays enabled
};

TDesignPageEnabling DesignPageEnabling(const TDesignPageState& page);

// The captions of the method buttons Method1RB … Method9RB and of the controller buttons.
std::string_view DesignMethodCaption(TDesignMethod method);
std::string_view ControllerTypeCaption(TControllerType controller);

// The Format of the design page's fields: the sample time and the results KR, TN, TV.
inline constexpr std::string_view DesignFieldFormat = "%12.4g";

// A controller parameter as KREdit, TNEdit and TVEdit show it after "Ermitteln", so that every
// place that shows a rule's parameters rounds them alike.
std::string ControllerParameterText(long double value);

// Six lines, each ended by CR LF: "1", the integral part ("1" for PI and PID), the
// derivative part ("1" for PD and PID), then the three result texts exactly as displayed.
std::string DesignClipboardText(TControllerType controller, std::string_view krText, std::string_view tnText,
                                std::string_view tvText);

// What follows those six lines: a blank line, a caption line "Reglerformen", the controller and
// the derivative filter N, then the result in the controllers' forms, tab-separated as the
// closed-loop check gives them, each line ended by CR LF. The parts that the controller lacks
// are left out of the forms (TN of a P or PD, TV of a P or PI). Nothing while the page has no
// result (KR = 0).
std::string DesignFormsClipboardText(TControllerType controller, double kr, double tn, double tv,
                                     double derivativeFilter);

} // namespace loopsmith
