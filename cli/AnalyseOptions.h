// The options of "loopsmith analyse": how the files are read, how the record is normalised,
// which process type and design criteria apply, and what is written; parsed from the
// arguments with a German message for everything that does not fit.
#pragma once

#include "analysis/LoopsmithProcessType.h"
#include "cli/DesignChoices.h"
#include "closedloop/ClosedLoopModel.h"
#include "design/LoopsmithDesignTypes.h"
#include "io/CsvFormatGuess.h"

#include <optional>
#include <string>
#include <vector>

namespace loopsmith::cli {

struct TAnalyseOptions {
    std::vector<std::string> Files;
    TCsvOptions Csv;
    // A SIM file holds one signal; it is taken as the output unless SimInput names the SIM
    // file of the input to go with it.
    std::string SimInput;
    // The normalisation parameters, each applied as its "Norm." button applies it; they
    // replace what the step finder found.
    std::optional<long double> T1, T2, InOffset, OutOffset;
    // --step K: the K-th step of the finder's list (1-based) instead of the largest;
    // --no-step-search: the record normalised by the parameters given alone.
    std::optional<std::size_t> Step;
    bool NoStepSearch = false;
    // The input's step height for the gain instead of the input's end value: for a record
    // without an input, or with one that never moves.
    std::optional<long double> StepSize;
    // The process type by hand instead of its detection.
    std::optional<TProcessType> Type;
    // Texts typed into "KRkrit =" and "Abtastzeit T =".
    std::string KRkrit, SampleTime;
    // The critical period of a model that "design" was given, which no oscillation test
    // measured; it stands in "Tkrit =" after the analyses.
    std::optional<long double> ModelTkrit;
    // The criteria of "Chien, Hrones und Reswick" and of the T-sum rule; Process is unused.
    TDesignPageState Criteria;
    bool Json = false;
    std::string PlotFile;
    // --report: the loop's report as PDF or HTML (implies the closed-loop check).
    std::string ReportFile;
    // --closed-loop, with the model of --model, else the best fitted model, else the first the
    // record allows.
    bool ClosedLoop = false;
    // --rules-from-model: the rules read the best fitted model's characteristic values.
    bool RulesFromModel = false;
    std::optional<TProcessModelKind> Model;
    // Today's rules, the optimum, the forms and the loop as it will run; they need --closed-loop.
    TDesignChoices Design;
    bool Help = false;
};

struct TParsedArguments {
    TAnalyseOptions Options;
    // German, empty when the arguments are fine.
    std::string ErrorText;
    bool Ok() const { return ErrorText.empty(); }
};

// The arguments after "analyse".
TParsedArguments ParseAnalyseArguments(const std::vector<std::string>& arguments);

// The picture format that --plot writes under file's name ("PNG", "JPEG"), from its ending;
// none for an ending of another format.
std::optional<std::string> PlotFormat(const std::string& file);

// The text of "loopsmith --help" and "loopsmith analyse --help".
const std::string& HelpText();

} // namespace loopsmith::cli
