#include "analysis/AnalysisMessages.h"

#include "analysis/AnalysisCommon.h"

#include <string>

namespace loopsmith {

std::string_view ProcessTypeMessage(int code) {
    switch (code) {
    case AnalysisTooFewValues:
        return "Streckentyp konnte nicht ermittelt werden: Nicht genügend Werte für Streckenanalyse vorhanden.";
    case AnalysisNegativeGain:
        return "Streckentyp konnte nicht ermittelt werden: Strecke besitzt vermutlich negative Verstärkung.";
    case AnalysisUnsuitableType:
        return "Unbekannter Streckentyp. Wiederholen Sie die Simulation mit kleinerer Schrittweite "
               "und/oder größerer Simulationsdauer oder wählen Sie den Streckentyp manuell.";
    case AnalysisNumericError:
        return "Streckentyp konnte nicht ermittelt werden: Numerischer Fehler.";
    default:
        return {};
    }
}

namespace {

constexpr std::string_view NoInputStepText =
    "Parameter konnten nicht ermittelt werden: Das Eingangssignal springt nicht (es bleibt in der Aufzeichnung "
    "gleich oder endet bei 0), daraus folgt keine Streckenverstärkung.";

} // namespace

std::string_view NoInputStepCommandMessage() {
    static const std::string text = std::string(NoInputStepText) + " Die Sprunghöhe mit --step-size angeben.";
    return text;
}

std::string_view ParameterMessage(int code) {
    switch (code) {
    case AnalysisTooFewValues:
        return "Parameter konnten nicht ermittelt werden: Nicht genügend Werte für Streckenanalyse vorhanden.";
    case AnalysisNegativeGain:
        return "Parameter konnten nicht ermittelt werden: Strecke besitzt vermutlich negative Verstärkung.";
    case AnalysisUnsuitableType:
        return "Parameter konnten nicht ermittelt werden: Unbekannter Streckentyp. Ermitteln Sie "
               "zunächst den Streckentyp bzw. wählen Sie ihn manuell.";
    case AnalysisNoInputStep: {
        static const std::string text =
            std::string(NoInputStepText) + " Die Sprunghöhe als In∞ und den Endwert als Out∞ oder KS bzw. KIS von "
                                           "Hand eintragen.";
        return text;
    }
    default:
        return {};
    }
}

std::string_view SumTimeMessage(int code) {
    if (code == AnalysisUnsuitableType)
        return "Parameter konnten nicht ermittelt werden: Ungeeigneter Streckentyp.";
    return ParameterMessage(code);
}

} // namespace loopsmith
