#include "cli/DesignChoices.h"

#include "common/ZXFormat.h"

#include <cmath>

namespace loopsmith::cli {
namespace {

std::optional<double> Number(const std::string& text) {
    const auto value = zx::ParseReal(text);
    if (!value || !std::isfinite(static_cast<double>(*value))) return std::nullopt;
    return static_cast<double>(*value);
}

} // namespace

std::string NotANumber(const std::string& option, const std::string& value) {
    return "Option " + option + ": \"" + value + "\" ist keine Zahl.";
}

bool TDesignChoices::Any() const {
    return MsMax || TauC || Lambda || HighFrequencyGain || SpanIn || SpanOut || Limits || OperatingPoint ||
           SetPointStep || SetPointWeight || Derivative || DerivativeFilter;
}

const std::vector<std::string>& DesignChoiceOptions() {
    static const std::vector<std::string> names = {
        "--ms",     "--tau-c",           "--lambda",        "--hf-gain",         "--span-in",    "--span-out",
        "--limits", "--operating-point", "--setpoint-step", "--setpoint-weight", "--derivative", "--N"};
    return names;
}

std::string TakeDesignChoice(const std::string& option, const std::string& value, TDesignChoices& c) {
    if (option == "--derivative") {
        if (value == "measurement" || value == "messung")
            c.Derivative = TDerivativeInput::Measurement;
        else if (value == "error" || value == "regelabweichung")
            c.Derivative = TDerivativeInput::Error;
        else
            return "Option --derivative: erwartet \"measurement\" oder \"error\", nicht \"" + value + "\".";
        return {};
    }
    if (option == "--limits") {
        const auto comma = value.find(',');
        const auto low = comma == std::string::npos ? std::nullopt : Number(value.substr(0, comma));
        const auto high = comma == std::string::npos ? std::nullopt : Number(value.substr(comma + 1));
        if (!low || !high) return "Option --limits: erwartet \"UNTEN,OBEN\" wie \"0,100\", nicht \"" + value + "\".";
        if (!(*low < *high)) return "Option --limits: die untere Grenze muss kleiner als die obere sein.";
        c.Limits = std::pair(*low, *high);
        return {};
    }
    const auto number = Number(value);
    if (!number) return NotANumber(option, value);
    const double v = *number;
    auto positive = [&](std::optional<double>& into) -> std::string {
        if (!(v > 0.0)) return "Option " + option + ": der Wert muss positiv sein, nicht \"" + value + "\".";
        into = v;
        return {};
    };
    if (option == "--ms") {
        if (!(v >= LowestMsMax && v <= HighestMsMax))
            return "Option --ms: die Schranke für Ms muss zwischen 1.2 und 2 liegen, nicht \"" + value + "\".";
        c.MsMax = v;
        return {};
    }
    if (option == "--tau-c") {
        if (!(v >= 0.0)) return "Option --tau-c: τc darf nicht negativ sein, nicht \"" + value + "\".";
        c.TauC = v;
        return {};
    }
    if (option == "--setpoint-weight") {
        if (!(v >= 0.0 && v <= 1.0))
            return "Option --setpoint-weight: b muss zwischen 0 und 1 liegen, nicht \"" + value + "\".";
        c.SetPointWeight = v;
        return {};
    }
    if (option == "--N") {
        if (!(v >= 1.0 && v <= 1000.0)) return "Option --N: N muss zwischen 1 und 1000 liegen.";
        c.DerivativeFilter = v;
        return {};
    }
    if (option == "--operating-point") {
        c.OperatingPoint = v;
        return {};
    }
    if (option == "--lambda") return positive(c.Lambda);
    if (option == "--hf-gain") return positive(c.HighFrequencyGain);
    if (option == "--span-in") return positive(c.SpanIn);
    if (option == "--span-out") return positive(c.SpanOut);
    if (option == "--setpoint-step") return positive(c.SetPointStep);
    return "Unbekannte Option " + option + ".";
}

TModernChoices ModernChoicesOf(const TDesignChoices& c, double derivativeFilter) {
    TModernChoices choices;
    choices.Rules.TauC = c.TauC;
    choices.Rules.Lambda = c.Lambda;
    choices.Optimum.MsMax = c.MsMax.value_or(DefaultMsMax);
    choices.Optimum.HighFrequencyGain = c.HighFrequencyGain;
    choices.Optimum.N = derivativeFilter;
    return choices;
}

TSpans SpansOf(const TDesignChoices& c) {
    return {c.SpanIn, c.SpanOut};
}

TLoopAsRunChoices AsRunChoicesOf(const TDesignChoices& c, const TRecordActuator& record) {
    TLoopAsRunChoices choices;
    choices.Limits = record.Limits;
    if (c.Limits) {
        double u0 = record.Limits ? record.Limits->OperatingPoint : c.Limits->first;
        if (u0 < c.Limits->first || u0 >= c.Limits->second) u0 = c.Limits->first;
        choices.Limits = TActuatorLimits{c.Limits->first, c.Limits->second, u0};
    }
    if (choices.Limits && c.OperatingPoint) choices.Limits->OperatingPoint = *c.OperatingPoint;
    choices.SetPointWeight = c.SetPointWeight.value_or(1.0);
    choices.Derivative = c.Derivative.value_or(TDerivativeInput::Measurement);
    choices.SetPointStep = c.SetPointStep;
    choices.NoiseStd = record.NoiseStd;
    choices.NoiseSampleTime = record.SampleTime;
    return choices;
}

const std::string& DesignChoicesHelp() {
    static const std::string text =
        "Heutige Regeln, Optimum und Reglerformen (mit --closed-loop, und für design):\n"
        "  --ms WERT             Schranke für Ms des Optimums (1.2 bis 2, Vorgabe 1.4)\n"
        "  --hf-gain WERT        Schranke für die Hochfrequenzverstärkung KR·(1 + N) des PID-Optimums\n"
        "  --tau-c ZEIT          τc der SIMC-Regel (Vorgabe: die Totzeit)\n"
        "  --lambda ZEIT         λ der Lambda-Regel (Vorgabe: max(T1, 3·Tt))\n"
        "  --span-in WERT        Messbereich der Regelgröße, für das Proportionalband XP\n"
        "  --span-out WERT       Stellbereich der Stellgröße, für das Proportionalband XP\n"
        "Der Regelkreis, wie er laufen wird:\n"
        "  --limits UNTEN,OBEN   Stellgrenzen (Vorgabe: der Bereich des Eingangssignals in den Daten);\n"
        "                        Anti-Windup durch Rückrechnung (back-calculation)\n"
        "  --operating-point U   Stellgröße vor dem Sprung (Vorgabe: Offset des Eingangs, sonst UNTEN)\n"
        "  --setpoint-step WERT  Sollwertsprung (Vorgabe: die Änderung, die die halbe Stellreserve bewirkt)\n"
        "  --setpoint-weight b   Sollwertgewichtung des P-Anteils, 0 bis 1 (Vorgabe 1)\n"
        "  --derivative measurement|error\n"
        "                        D-Anteil auf die Regelgröße (Vorgabe) oder die Regelabweichung\n"
        "  --N WERT              Filter des D-Anteils, 1 bis 1000 (Vorgabe 10)\n";
    return text;
}

} // namespace loopsmith::cli
