#include "analysis/AnalysisMessages.h"

#include "analysis/AnalysisCommon.h"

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

std::string_view ParameterMessage(int code) {
    switch (code) {
    case AnalysisTooFewValues:
        return "Parameter konnten nicht ermittelt werden: Nicht genügend Werte für Streckenanalyse vorhanden.";
    case AnalysisNegativeGain:
        return "Parameter konnten nicht ermittelt werden: Strecke besitzt vermutlich negative Verstärkung.";
    case AnalysisUnsuitableType:
        return "Parameter konnten nicht ermittelt werden: Unbekannter Streckentyp. Ermitteln Sie "
               "zunächst den Streckentyp bzw. wählen Sie ihn manuell.";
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
