#include "analysis/AnalysisMessages.h"

#include "analysis/AnalysisCommon.h"
#include "common/ZXFormat.h"

#include <string>

namespace loopsmith {

std::string_view ProcessTypeMessage(int code, TRecordSource source) {
    if (code == AnalysisUnsuitableType && source == TRecordSource::MeasuredData)
        return "Unbekannter Streckentyp: Die Aufzeichnung endet weder auf einem festen Wert noch in einem "
               "gleichmäßigen Anstieg. Werten Sie eine längere Aufzeichnung aus, die das Ende des Übergangs "
               "enthält, wählen Sie ein anderes Zeitfenster oder wählen Sie den Streckentyp manuell.";
    switch (code) {
        case AnalysisTooFewValues:
            return "Streckentyp konnte nicht ermittelt werden: Nicht genügend Werte für Streckenanalyse vorhanden.";
        case AnalysisNegativeGain:
            return "Streckentyp konnte nicht ermittelt werden: Strecke besitzt vermutlich negative Verstärkung.";
        case AnalysisUnsuitableType:
            return "Unbekannter Streckentyp. Wiederholen Sie die Simulation mit kleinerer Schrittweite "
                   "und/oder größerer Simulationsdauer oder wählen Sie den Streckentyp manuell.";
        case AnalysisNumericError: return "Streckentyp konnte nicht ermittelt werden: Numerischer Fehler.";
        default: return {};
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
            static const std::string text = std::string(NoInputStepText) +
                                            " Die Sprunghöhe als In∞ und den Endwert als Out∞ oder KS bzw. KIS von "
                                            "Hand eintragen.";
            return text;
        }
        default: return {};
    }
}

std::string PTnMessage(const TPTnApproximationResult& result, TRecordSource source) {
    if (result.MissedLevel < 0 || source == TRecordSource::Simulation)
        return std::string(ParameterMessage(result.Code));
    const auto percent = [](int level) {
        return zx::FormatValue("%.0f", 100.0L * PTnLevelFractions[static_cast<std::size_t>(level)]);
    };
    const int missed = result.MissedLevel;
    std::string text = "Parameter konnten nicht ermittelt werden: Die Sprungantwort steigt ";
    if (missed == 0) {
        text += "im Zeitfenster nicht durch " + percent(0) + " % ihres Endwerts " +
                zx::FormatValue("%.4g", result.EndValue) + ". Beginnt das Zeitfenster erst nach dem Sprung?";
    } else {
        const long double before = missed == 1 ? result.T10 : result.T50;
        text += "nach T(" + percent(missed - 1) + "%) = " + zx::FormatValue("%.4g", before) + " nicht mehr durch " +
                percent(missed) + " % ihres Endwerts " + zx::FormatValue("%.4g", result.EndValue) + ".";
    }
    return text;
}

std::string_view SumTimeMessage(int code) {
    if (code == AnalysisUnsuitableType) return "Parameter konnten nicht ermittelt werden: Ungeeigneter Streckentyp.";
    return ParameterMessage(code);
}

} // namespace loopsmith
