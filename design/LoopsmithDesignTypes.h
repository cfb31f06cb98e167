// The vocabulary of the design page: controller types, tuning methods, the radio-button
// state of the page and the characteristic values that the rules read.
#pragma once

#include "analysis/LoopsmithProcessType.h"

#include <cstdint>

namespace loopsmith {

// The controller type as the small ordinal the page and the clipboard text use.
enum TControllerType : std::uint8_t { ctP = 0, ctPI = 1, ctPD = 2, ctPID = 3 };

// The nine tuning methods, numbered like their radio buttons Method1RB … Method9RB.
enum class TDesignMethod : std::uint8_t {
    ChienHronesReswick = 1,     // "Chien, Hrones und Reswick"
    Oppelt = 2,                 // "Oppelt"
    Faustformeln = 3,           // "Faustformeln"
    Rosenberg = 4,              // "Rosenberg"
    ZieglerNichols = 5,         // "Ziegler/Nichols"
    ZieglerNicholsCritical = 6, // "Ziegler/Nichols (Schwingversuch)"
    TSumRule = 7,               // "T-Summen-Regel"
    Takahashi = 8,              // "Takahashi (Abtast-PID-Regler)"
    Betragsoptimum = 9,         // "Betragsoptimum"
};
inline constexpr int DesignMethodCount = 9;

// Which radio button of each exclusive group of the page is checked. The defaults are the
// state of a freshly created window.
struct TDesignPageState {
    TProcessType Process = TProcessType::Unknown;
    TDesignMethod Method = TDesignMethod::ChienHronesReswick;
    TControllerType Controller = ctPI;
    bool SetPointCriterion = true;  // wOptRB "Gutes Führungsverhalten", else zOptRB
    bool OvershootCriterion = true; // OvershootRB "20% Überschwingen", else AperiodicRB
    bool NormalSetting = true;      // NormalRB "Normale Einstellung", else FastRB
};

// The characteristic values as the rules read them: the Value of each field, that is the
// last accepted (displayed, rounded) number.
struct TCharacteristics {
    long double KS = 0.0L;     // KSEdit
    long double KIS = 0.0L;    // KISEdit
    long double TSum = 0.0L;   // TSumEdit
    long double Tu = 0.0L;     // TuEdit
    long double Tg = 0.0L;     // TgEdit
    long double T1 = 0.0L;     // T1Edit
    long double Tt = 0.0L;     // TtEdit
    long double KRkrit = 0.0L; // KRkritEdit
    long double Tkrit = 0.0L;  // TPkritEdit
    long double Tn1 = 0.0L;    // TaEdit
    std::int32_t n = 0;        // nEdit
    long double T = 0.1L;      // TEdit, the sample time of the sampled controller
};

} // namespace loopsmith
