#include "cli/DesignCommand.h"

#include "analysis/ModelResponse.h"
#include "cli/RecordOutput.h"
#include "common/ZXFormat.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <ostream>

namespace loopsmith::cli {
namespace {

// The noise-free step response that the analyses read: this many samples, the step at t = 0
// after a few at rest, long enough for the response to settle (ten times its lags).
constexpr int ResponseSamples = 4000;
constexpr int SamplesAtRest = 40;
constexpr double SettledInLags = 10.0;
constexpr double IntegratorInDeadTimes = 20.0;

enum class TModelShape { PT1Tt, PT2Tt, ITt };

struct TDesignArguments {
    std::optional<TModelShape> Shape;
    std::map<std::string, double> Values; // KS, KIS, T1, T2, Tt
    TDesignChoices Choices;
    bool Json = false;
    bool Help = false;
};

std::string Parse(const std::vector<std::string>& arguments, TDesignArguments& a) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string option = arguments[i];
        if (option == "--help" || option == "-h") {
            a.Help = true;
            continue;
        }
        if (option == "--json") {
            a.Json = true;
            continue;
        }
        std::string value;
        if (const auto equals = option.find('='); option.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option.resize(equals);
        } else if (option.rfind("--", 0) == 0) {
            if (i + 1 >= arguments.size()) return "Option " + option + " braucht einen Wert.";
            value = arguments[++i];
        } else {
            return "design liest keine Datei, sondern ein Modell: \"" + option + "\" (siehe loopsmith --help).";
        }
        if (option == "--model") {
            if (value == "pt1tt")
                a.Shape = TModelShape::PT1Tt;
            else if (value == "pt2tt")
                a.Shape = TModelShape::PT2Tt;
            else if (value == "itt")
                a.Shape = TModelShape::ITt;
            else
                return "Option --model: Modell \"" + value + "\" unbekannt (erlaubt: pt1tt, pt2tt, itt).";
        } else if (option == "--KS" || option == "--KIS" || option == "--T1" || option == "--T2" || option == "--Tt") {
            const auto number = zx::ParseReal(value);
            if (!number || !std::isfinite(static_cast<double>(*number))) return NotANumber(option, value);
            a.Values[option.substr(2)] = static_cast<double>(*number);
        } else if (std::find(DesignChoiceOptions().begin(), DesignChoiceOptions().end(), option) !=
                   DesignChoiceOptions().end()) {
            if (std::string error = TakeDesignChoice(option, value, a.Choices); !error.empty()) return error;
        } else {
            return "Unbekannte Option " + option + " (siehe loopsmith --help).";
        }
    }
    if (a.Help) return {};
    if (!a.Shape) return "design braucht --model pt1tt, pt2tt oder itt.";
    const char* shapeKey = *a.Shape == TModelShape::PT1Tt ? "pt1tt" : *a.Shape == TModelShape::PT2Tt ? "pt2tt" : "itt";
    const std::vector<std::string> needed = *a.Shape == TModelShape::PT1Tt ? std::vector<std::string>{"KS", "T1", "Tt"}
                                            : *a.Shape == TModelShape::PT2Tt
                                                ? std::vector<std::string>{"KS", "T1", "T2", "Tt"}
                                                : std::vector<std::string>{"KIS", "Tt"};
    for (const std::string& name : needed)
        if (!a.Values.contains(name)) return "Das Modell braucht --" + name + ".";
    for (const auto& [name, value] : a.Values) {
        if (std::find(needed.begin(), needed.end(), name) == needed.end())
            return "--" + name + " gehört nicht zum Modell " + shapeKey + ".";
        if (name == "Tt" ? !(value >= 0.0) : !(value > 0.0))
            return name == "Tt" ? "Tt darf nicht negativ sein." : name + " muss positiv sein.";
    }
    if (*a.Shape == TModelShape::PT2Tt && a.Values["T2"] > a.Values["T1"]) return "T2 darf nicht größer als T1 sein.";
    return {};
}

TProcessModel ModelOf(const TDesignArguments& a) {
    const auto v = [&](const char* name) { return a.Values.contains(name) ? a.Values.at(name) : 0.0; };
    switch (*a.Shape) {
        case TModelShape::PT1Tt: return {TProcessModelKind::PT1Tt, v("KS"), v("T1"), 1, v("Tt")};
        case TModelShape::PT2Tt: return {TProcessModelKind::PT1Tt, v("KS"), v("T1"), 1, v("Tt"), v("T2")};
        case TModelShape::ITt: break;
    }
    return {TProcessModelKind::Integrating, v("KIS"), 0.0, 0, v("Tt")};
}

TMeasuredData ResponseOf(const TProcessModel& m, double& horizon) {
    // The fitted models' exact responses, which are these models.
    const TFitModelKind kind = m.IsIntegrating()   ? TFitModelKind::ITt
                               : m.SecondLag > 0.0 ? TFitModelKind::PT2Tt
                                                   : TFitModelKind::PT1Tt;
    const TFitModelParameters parameters{m.Gain, m.Lag, m.SecondLag, m.DeadTime};
    horizon = m.IsIntegrating() ? IntegratorInDeadTimes * std::max(m.DeadTime, 1.0)
                                : m.DeadTime + SettledInLags * (m.Lag + m.SecondLag);
    const double dt = horizon / (ResponseSamples - 1);
    TMeasuredData data;
    for (int k = -SamplesAtRest; k < ResponseSamples; ++k) {
        const double t = k * dt;
        data.Time.push_back(static_cast<float>(t));
        data.Input.push_back(k < 0 ? 0.0f : 1.0f);
        data.Output.push_back(static_cast<float>(ModelStepResponse(kind, parameters, 1.0, t)));
    }
    return data;
}

} // namespace

int RunDesign(const std::vector<std::string>& arguments, TCommandStreams streams) {
    TDesignArguments a;
    const std::string error = Parse(arguments, a);
    if (a.Help && error.empty()) return Deliver(streams, HelpText()) ? ExitOk : ExitUnreadable;
    if (!error.empty()) {
        streams.Err << "loopsmith: " << error << "\n";
        return ExitBadArguments;
    }
    const TProcessModel model = ModelOf(a);
    double horizon = 0.0;
    const TMeasuredData data = ResponseOf(model, horizon);
    TAnalyseOptions options;
    options.Type = model.IsIntegrating() ? TProcessType::Integrating : TProcessType::SelfRegulating;
    options.T1 = 0.0L;
    options.T2 = static_cast<long double>(horizon);
    options.InOffset = 0.0L;
    options.OutOffset = 0.0L;
    // The oscillation test of the model: P control at the gain margin of KR = 1 oscillates with
    // the period of the phase crossover.
    const TLoopMargins critical = LoopMargins(model, ControllerOf(ctP, 1.0, 0.0, 0.0, DefaultDerivativeFilter));
    if (critical.GainMargin && critical.PhaseCrossover) {
        options.KRkrit = zx::TrimBlanks(zx::FormatValue("%12.4g", static_cast<long double>(*critical.GainMargin)));
        options.ModelTkrit =
            2.0L * std::numbers::pi_v<long double> / static_cast<long double>(*critical.PhaseCrossover);
    }
    TTextPage page;
    TRecordReport report = AnalyseRecord(page, data, options, nullptr);
    const TModelAvailability typed{model, {}};
    std::string caption = ModelCaption(typed);
    if (model.SecondLag > 0.0) caption.replace(0, std::string("P-T1-Tt").size(), "P-T2-Tt");
    report.File = caption;
    const TCharacteristics values = page.Page.Characteristics();
    report.ClosedLoop = CheckRuleLoops(report.Rules, report.Type, options.Criteria, values, typed, a.Choices, {});
    const std::string text =
        a.Json
            ? RecordJson(report).Text() + "\n"
            : "Modell: " + caption + "\nKennwerte der rauschfreien Sprungantwort des Modells\n" + ResultsTable(report);
    return Deliver(streams, text) ? ExitOk : ExitUnreadable;
}

const std::string& DesignCommandHelp() {
    static const std::string text =
        "\n"
        "loopsmith design: der Regler für ein Modell, ohne Daten\n"
        "  --model pt1tt --KS K --T1 T --Tt T\n"
        "  --model pt2tt --KS K --T1 T --T2 T --Tt T   (T1 ≥ T2)\n"
        "  --model itt --KIS K --Tt T\n"
        "                        Die Einstellregeln der Seite \"Entwurf\" lesen die Kennwerte der\n"
        "                        rauschfreien Sprungantwort des Modells; dazu die heutigen Regeln,\n"
        "                        das Optimum, die Kennzahlen des Regelkreises und die Reglerformen.\n"
        "                        Die Wahlmöglichkeiten oben gelten auch hier; --json wie bei analyse.\n";
    return text;
}

} // namespace loopsmith::cli
