// The process type that the radio buttons of the group "Streckentyp" hold; the analysis
// methods and the tuning rules both depend on it.
#pragma once

namespace loopsmith {

enum class TProcessType {
    SelfRegulating, // Type1RB "mit Ausgleich"
    Integrating,    // Type2RB "ohne Ausgleich"
    Unknown,        // Type3RB "unbekannt", checked at start
};

} // namespace loopsmith
