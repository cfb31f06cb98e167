#include "cli/AnalyseOptions.h"

#include "analysis/AnalysisFields.h"
#include "cli/DesignCommand.h"
#include "report/ReportFile.h"
#include "common/ZXFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>

namespace loopsmith::cli {

std::optional<std::string> PlotFormat(const std::string& file) {
    const auto dot = file.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    std::string ending = file.substr(dot + 1);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ending == "png") return "PNG";
    if (ending == "jpg" || ending == "jpeg") return "JPEG";
    return std::nullopt;
}

namespace {

std::optional<char> SeparatorByName(const std::string& name) {
    static const std::map<std::string, char> names = {{",", ','},
                                                      {"komma", ','},
                                                      {";", ';'},
                                                      {"semikolon", ';'},
                                                      {"tab", '\t'},
                                                      {"\t", '\t'},
                                                      {"leer", BlankSeparator},
                                                      {"blank", BlankSeparator},
                                                      {" ", BlankSeparator}};
    const auto found = names.find(name);
    if (found == names.end()) return std::nullopt;
    return found->second;
}

std::optional<TProcessType> TypeByName(const std::string& name) {
    if (name == "mit" || name == "mit-ausgleich" || name == "1") return TProcessType::SelfRegulating;
    if (name == "ohne" || name == "ohne-ausgleich" || name == "2") return TProcessType::Integrating;
    return std::nullopt;
}

// A column by its 1-based number or its name; 0 is no number of a column, and the time
// cannot be left out.
std::string ColumnChoiceError(const std::string& option, const std::string& choice) {
    if (!choice.empty() && std::all_of(choice.begin(), choice.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        choice.find_first_not_of('0') == std::string::npos)
        return "Option " + option + ": die Spalten werden ab 1 gezählt, \"" + choice + "\" ist keine Spalte.";
    if (option == "--time" && choice == NoColumn)
        return "Option --time: ohne Zeitspalte lassen sich keine Messdaten lesen.";
    return {};
}

} // namespace

TParsedArguments ParseAnalyseArguments(const std::vector<std::string>& arguments) {
    TParsedArguments parsed;
    TAnalyseOptions& options = parsed.Options;
    std::string& error = parsed.ErrorText;

    auto number = [&error](const std::string& option, const std::string& text, std::optional<long double>& into) {
        into = zx::ParseReal(text);
        if (!into) error = "Option " + option + ": \"" + text + "\" ist keine Zahl.";
        // The page's fields hold numbers up to the limit of its result fields; beyond it a
        // value would reach the single-precision lists and the JSON as infinity.
        else if (std::fabs(*into) > ResultMaxValue)
            error = "Option " + option + ": \"" + text + "\" liegt außerhalb des Wertebereichs (Betrag höchstens " +
                    zx::FormatValue("%g", ResultMaxValue) + ").";
    };
    auto column = [&error](const std::string& option, const std::string& text, std::string& into) {
        into = text;
        error = ColumnChoiceError(option, text);
    };
    auto choice = [&error](const std::string& option, const std::string& text, const std::string& a,
                           const std::string& b, bool& firstChosen) {
        if (text == a || text == b)
            firstChosen = text == a;
        else
            error = "Option " + option + ": erwartet \"" + a + "\" oder \"" + b + "\", nicht \"" + text + "\".";
    };
    // Options that take a value, each with what it does with it.
    std::map<std::string, std::function<void(const std::string&, const std::string&)>> valued = {
        {"--time", [&](auto& o, auto& v) { column(o, v, options.Csv.TimeColumn); }},
        {"--input", [&](auto& o, auto& v) { column(o, v, options.Csv.InputColumn); }},
        {"--output", [&](auto& o, auto& v) { column(o, v, options.Csv.OutputColumn); }},
        {"--sep",
         [&](auto& o, auto& v) {
             options.Csv.Separator = SeparatorByName(v);
             if (!options.Csv.Separator)
                 error = "Option " + o + ": unbekanntes Trennzeichen \"" + v + "\" (erlaubt: \",\", \";\", tab, leer).";
         }},
        {"--decimal",
         [&](auto& o, auto& v) {
             if (v == "." || v == ",")
                 options.Csv.Decimal = v[0];
             else
                 error = "Option " + o + ": Dezimaltrennzeichen muss \".\" oder \",\" sein, nicht \"" + v + "\".";
         }},
        {"--header",
         [&](auto& o, auto& v) {
             const auto lines = zx::ParseInteger(v);
             if (lines && *lines >= 0)
                 options.Csv.HeaderLines = *lines;
             else
                 error = "Option " + o + ": \"" + v + "\" ist keine Zeilenzahl.";
         }},
        {"--sim-input", [&](auto&, auto& v) { options.SimInput = v; }},
        {"--t1", [&](auto& o, auto& v) { number(o, v, options.T1); }},
        {"--t2", [&](auto& o, auto& v) { number(o, v, options.T2); }},
        {"--in-offset", [&](auto& o, auto& v) { number(o, v, options.InOffset); }},
        {"--out-offset", [&](auto& o, auto& v) { number(o, v, options.OutOffset); }},
        {"--step",
         [&](auto& o, auto& v) {
             const auto step = zx::ParseInteger(v);
             if (step && *step >= 1)
                 options.Step = static_cast<std::size_t>(*step);
             else
                 error = "Option " + o + ": \"" + v + "\" ist keine Sprungnummer (1, 2, ...).";
         }},
        {"--type",
         [&](auto& o, auto& v) {
             options.Type = TypeByName(v);
             if (!options.Type) error = "Option " + o + ": Streckentyp \"" + v + "\" unbekannt (erlaubt: mit, ohne).";
         }},
        {"--step-size",
         [&](auto& o, auto& v) {
             number(o, v, options.StepSize);
             if (error.empty() && *options.StepSize == 0.0L)
                 error = "Option " + o + ": die Sprunghöhe darf nicht 0 sein.";
         }},
        {"--krkrit", [&](auto&, auto& v) { options.KRkrit = v; }},
        {"--sample-time", [&](auto&, auto& v) { options.SampleTime = v; }},
        {"--chr", [&](auto& o, auto& v) { choice(o, v, "fuehrung", "stoer", options.Criteria.SetPointCriterion); }},
        {"--chr-verlauf",
         [&](auto& o, auto& v) { choice(o, v, "ueberschwingen", "aperiodisch", options.Criteria.OvershootCriterion); }},
        {"--tsum", [&](auto& o, auto& v) { choice(o, v, "normal", "schnell", options.Criteria.NormalSetting); }},
        {"--plot",
         [&](auto& o, auto& v) {
             options.PlotFile = v;
             if (!PlotFormat(v))
                 error = "Option " + o + ": \"" + v + "\" endet weder auf .png noch auf .jpg oder .jpeg; " +
                         "das Bildformat folgt aus der Endung.";
         }},
        {"--report",
         [&](auto& o, auto& v) {
             options.ReportFile = v;
             if (!ReportFormat(v))
                 error = "Option " + o + ": \"" + v + "\" endet weder auf .pdf noch auf .html; " +
                         "das Format des Berichts folgt aus der Endung.";
         }},
        {"--model",
         [&](auto& o, auto& v) {
             for (TProcessModelKind kind :
                  {TProcessModelKind::PT1Tt, TProcessModelKind::PTn, TProcessModelKind::Tangent,
                   TProcessModelKind::FittedPT1Tt, TProcessModelKind::FittedPT2Tt, TProcessModelKind::FittedITt})
                 if (v == ProcessModelKey(kind)) options.Model = kind;
             if (!options.Model)
                 error = "Option " + o + ": Modell \"" + v +
                         "\" unbekannt (erlaubt: pt1tt, ptn, tangent, fit-pt1tt, fit-pt2tt, fit-itt).";
         }},
    };

    for (const std::string& name : DesignChoiceOptions())
        valued[name] = [&](auto& o, auto& v) { error = TakeDesignChoice(o, v, options.Design); };

    for (std::size_t i = 0; i < arguments.size() && error.empty(); ++i) {
        std::string argument = arguments[i];
        std::string value;
        bool hasValue = false;
        if (argument.rfind("--", 0) == 0) {
            if (const auto equals = argument.find('='); equals != std::string::npos) {
                value = argument.substr(equals + 1);
                argument.resize(equals);
                hasValue = true;
            }
        }
        // Switches: being named switches them on, so a value would be misread ("--json=no").
        const std::map<std::string, bool*> switches = {{"--help", &options.Help},
                                                       {"-h", &options.Help},
                                                       {"--json", &options.Json},
                                                       {"--closed-loop", &options.ClosedLoop},
                                                       {"--rules-from-model", &options.RulesFromModel},
                                                       {"--no-step-search", &options.NoStepSearch},
                                                       {"--time-from-zero", &options.Csv.TimeFromZero}};
        if (const auto flag = switches.find(argument); flag != switches.end()) {
            if (hasValue) {
                error = "Option " + argument + " ist ein Schalter und nimmt keinen Wert an (\"" + arguments[i] +
                        "\"); ohne die Option bleibt er aus.";
                break;
            }
            *flag->second = true;
        } else if (const auto option = valued.find(argument); option != valued.end()) {
            if (!hasValue) {
                if (i + 1 >= arguments.size()) {
                    error = "Option " + argument + " braucht einen Wert.";
                    break;
                }
                value = arguments[++i];
            }
            if (value.empty()) {
                error = "Option " + argument + " braucht einen Wert.";
                break;
            }
            option->second(argument, value);
        } else if (argument.size() > 1 && argument[0] == '-') {
            error = "Unbekannte Option " + argument + " (siehe loopsmith --help).";
        } else {
            options.Files.push_back(argument);
        }
    }
    if (!error.empty() || options.Help) return parsed;
    // The report shows the loop of the recommended rule and compares all rules' loops.
    if (!options.ReportFile.empty()) options.ClosedLoop = true;
    if (options.Files.empty())
        error = "Keine Datei angegeben (siehe loopsmith --help).";
    else if (options.T1 && options.T2 && *options.T1 >= *options.T2)
        error = "Das Zeitfenster ist leer: --t1 " + zx::FormatValue("%g", *options.T1) + " liegt nicht vor --t2 " +
                zx::FormatValue("%g", *options.T2) + ".";
    else if (options.Step && options.NoStepSearch)
        error = "--step wählt einen der gefundenen Sprünge; mit --no-step-search wird keiner gesucht.";
    else if (options.Model && !options.ClosedLoop)
        error = "--model wählt das Prozessmodell von --closed-loop; --closed-loop fehlt.";
    else if (options.Design.Any() && !options.ClosedLoop)
        error = "Die Wahl der heutigen Regeln und des Regelkreises gilt für --closed-loop; --closed-loop fehlt.";
    else if (!options.PlotFile.empty() && options.Files.size() > 1)
        error = "--plot zeichnet die Ansichten einer einzigen Datei; angegeben sind " +
                std::to_string(options.Files.size()) + ".";
    else if (!options.ReportFile.empty() && options.Files.size() > 1)
        error = "--report beschreibt den Regelkreis einer einzigen Datei; angegeben sind " +
                std::to_string(options.Files.size()) + " (für viele: loopsmith audit).";
    else if (!options.SimInput.empty() && options.Files.size() > 1)
        error = "--sim-input gehört zu einer einzigen SIM-Datei des Ausgangssignals; angegeben sind " +
                std::to_string(options.Files.size()) + " Dateien.";
    return parsed;
}

const std::string& HelpText() {
    static const std::string text =
        std::string("Aufruf: loopsmith analyse [Optionen] DATEI...\n"
                    "        loopsmith audit [Optionen] DATEI... --out ORDNER\n"
                    "        loopsmith audit --merge ORDNER... --out ORDNER\n"
                    "        loopsmith design --model pt1tt|pt2tt|itt KENNWERTE [Optionen] (siehe unten)\n"
                    "\n"
                    "Liest eine aufgezeichnete Sprungantwort (CSV- oder Textdatei, oder SIM-Datei), ermittelt\n"
                    "Streckentyp und Kennwerte wie die Seite \"Analyse\" und alle Einstellregeln der Seite\n"
                    "\"Entwurf\" für den Streckentyp. Mehrere Dateien werden parallel ausgewertet; mit --json\n"
                    "entsteht je Datei eine JSON-Zeile in der angegebenen Reihenfolge.\n"
                    "\n"
                    "Lesen (ohne Angabe wird geraten):\n"
                    "  --time SPALTE         Spalte der Zeit, nach Name oder Nummer (ab 1)\n"
                    "  --input SPALTE        Spalte des Eingangssignals (Stellgröße); \"-\" für keine\n"
                    "  --output SPALTE       Spalte des Ausgangssignals (Regelgröße); \"-\" für keine\n"
                    "  --sep ZEICHEN         Trennzeichen: \",\", \";\", tab oder leer\n"
                    "  --decimal ZEICHEN     Dezimaltrennzeichen: \".\" oder \",\"\n"
                    "  --header N            Anzahl der Kopfzeilen vor den Daten\n"
                    "  --sim-input DATEI     SIM-Datei des Eingangssignals zu einer SIM-Datei des Ausgangs\n"
                    "  --time-from-zero      die Zeit ab dem ersten Wert zählen (für Zeitstempel weit von 0,\n"
                    "                        etwa Sekunden seit 1970)\n"
                    "\n"
                    "Normierung: ohne Angabe wird der größte Sprung des Eingangssignals gesucht (bei\n"
                    "gleich großen der früheste); Fenster vom Sprung bis vor den nächsten, Arbeitspunkt vor\n"
                    "dem Sprung. Ein Sprung abwärts und eine Strecke, deren Ausgang fällt, wenn der Eingang\n"
                    "steigt, werden gespiegelt ausgewertet; KS, KIS und KR behalten dann ihr Vorzeichen.\n"
                    "  --step K              den K-ten gefundenen Sprung nehmen\n"
                    "  --no-step-search      keinen Sprung suchen: ganze Aufzeichnung, Offsets 0\n"
                    "Angaben statt der gefundenen Werte (wie die Tasten \"Norm.\", gerundet wie die Felder\n"
                    "mit %8.3g; Zeiten mit so vielen Stellen, wie ein Abtastschritt dort braucht):\n"
                    "  --t1 ZEIT, --t2 ZEIT  Zeitfenster\n"
                    "  --in-offset WERT      Arbeitspunkt des Eingangssignals\n"
                    "  --out-offset WERT     Arbeitspunkt des Ausgangssignals\n"
                    "\n"
                    "Analyse und Entwurf:\n"
                    "  --type mit|ohne       Streckentyp von Hand: mit oder ohne Ausgleich\n"
                    "  --step-size WERT      Sprunghöhe des Eingangs für KS und KIS statt seines Endwerts, etwa\n"
                    "                        wenn es kein Eingangssignal gibt (--input -, eine SIM-Datei allein)\n"
                    "  --krkrit WERT         kritische Verstärkung KRkrit aus dem Schwingversuch\n"
                    "  --sample-time T       Abtastzeit des Abtast-PID-Reglers (Vorgabe 0.1)\n"
                    "  --chr fuehrung|stoer  Chien, Hrones und Reswick: gutes Führungs- oder Störverhalten\n"
                    "  --chr-verlauf ueberschwingen|aperiodisch\n"
                    "                        Chien, Hrones und Reswick: 20% Überschwingen oder aperiodisch\n"
                    "  --tsum normal|schnell T-Summen-Regel: normale oder schnelle Einstellung\n"
                    "  --rules-from-model    die Einstellregeln auf die Kennwerte des besten angepassten\n"
                    "                        Modells anwenden statt auf die gemessenen (Kennwerte bleiben\n"
                    "                        die gemessenen; Tabelle und JSON sagen es)\n"
                    "\n"
                    "Regelkreis prüfen:\n"
                    "  --closed-loop         je Einstellregel den geschlossenen Kreis simulieren: Überschwingen,\n"
                    "                        Anstiegs- und Ausregelzeiten, bleibende Regelabweichung, IAE,\n"
                    "                        größte Abweichung nach einer Störung, Amplituden-, Phasen- und\n"
                    "                        Totzeitreserve, Ms; mit --plot auch den Regelkreis als Bild\n"
                    "  --model pt1tt|ptn|tangent|fit-pt1tt|fit-pt2tt|fit-itt\n"
                    "                        Prozessmodell (Vorgabe: das beste angepasste Modell, sonst das\n"
                    "                        erste vorhandene; ohne Ausgleich KIS mit Tu als Totzeit)\n"
                    "                        Dazu SIMC, AMIGO, Lambda und das Optimum unter Ms ≤ 1.4, die\n"
                    "                        Empfehlung, den Regelkreis mit Stellgrenzen und die Reglerformen.\n"
                    "\n") +
        DesignChoicesHelp() + DesignCommandHelp() +
        std::string("\n"
                    "Ausgabe:\n"
                    "  --json                JSON statt Tabelle (eine Zeile je Datei)\n"
                    "  --plot DATEI.png      die drei Ansichten wie im Fenster als Bild (nur eine Datei);\n"
                    "                        PNG oder, bei .jpg und .jpeg, JPEG\n"
                    "  --report DATEI        Bericht des Regelkreises (nur eine Datei) als PDF (.pdf) oder\n"
                    "                        HTML-Datei (.html); prüft den Regelkreis; eine vorhandene Datei\n"
                    "                        wird nie ersetzt, der Name erhält dann -2, -3, ...\n"
                    "  --help                dieser Text\n"
                    "\n"
                    "Prüfung vieler Regelkreise (audit, mit den Optionen von analyse; Regelkreis immer geprüft):\n"
                    "  --out ORDNER          schreibt ORDNER/index.html (sortierbare Übersicht), ORDNER/summary.csv\n"
                    "                        und je Messung einen Bericht ORDNER/NAME.html; eine nicht lesbare\n"
                    "                        Messung ist eine Zeile mit ihrer Meldung\n"
                    "  --merge ORDNER...     führt Prüfungen anderer Rechner zu einer Übersicht in --out zusammen\n"
                    "\n"
                    "Auf einem Terminal zeigt ein Fortschrittsbalken auf stderr, wie weit das Lesen ist.\n"
                    "Rückgabewert: 0 Erfolg, 1 Datei nicht lesbar, 2 falsche Argumente.\n"
                    "  (1 auch, wenn das Zeitfenster einer Datei keine zwei Messwerte enthält oder ein\n"
                    "  Ergebnis nicht geschrieben werden kann: Standardausgabe, --plot)\n");
    return text;
}

} // namespace loopsmith::cli
