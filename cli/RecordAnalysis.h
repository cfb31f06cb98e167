// A record analysed as the command line does it: the measured data become the page's
// signal set as at the end of a run, the normalisation is applied, every analysis runs in a
// fixed order and every rule of the process type is evaluated for every controller type.
// What the window would show is kept as its fields' texts.
#pragma once

#include "analysis/AnalysisFields.h"
#include "cli/AnalyseOptions.h"
#include "cli/RecordClosedLoop.h"
#include "cli/WorkPool.h"
#include "analysis/ModelCharacteristics.h"
#include "io/MeasuredData.h"
#include "page/ProcessTypeChoice.h"
#include "page/TextPage.h"

#include <array>
#include <string>
#include <vector>

namespace loopsmith::cli {

// What an analysis or the detection reported instead of a result (the German text the
// window's box shows), by the name of the result field it would have written.
struct TAnalysisNote {
    std::string Field;
    std::string Text;
};

struct TRuleReport {
    TDesignMethod Method = TDesignMethod::ChienHronesReswick;
    TControllerType Controller = ctP;
    bool Ok = false;
    // The texts of KREdit, TNEdit, TVEdit after "Ermitteln"; TN and TV only where the
    // controller type has them.
    std::string KR, TN, TV;
    int Picture = 0;
    // Why there is no result, as the design page says it beside the rule picture.
    std::string Reason;
};

struct TRecordReport {
    std::string File;
    int Samples = 0;
    std::uint64_t MergedRows = 0;
    std::uint64_t DroppedRows = 0;
    std::vector<std::string> Warnings;
    // Why the record was not analysed (a time window that holds fewer than two of its
    // samples), or empty.
    std::string Error;
    // What the reader chose as the columns and why, empty for a SIM file.
    std::string ColumnChoice;
    // The step found and applied; none with --no-step-search or for a record without input.
    std::optional<TStepFinding> Step;
    // The values the normalisation took: found, or replaced by options (Given).
    TStepNormalisation StepApplied;
    // The normalisation's notes: drift, not settled, no step, a reverse-acting process.
    std::vector<std::string> StepWarnings;
    // The process's gain is negative: KS, KIS and KR carry the sign the analyses of the
    // mirrored output cannot see.
    bool ReverseActing = false;
    TProcessType Type = TProcessType::Unknown;
    bool TypeByHand = false;
    // What the classic detection said, also when the type was given by hand, and where the
    // type used comes from.
    TProcessType TypeDetected = TProcessType::Unknown;
    TTypeSource TypeSource = TTypeSource::Detected;
    // The models fitted to the normalised record (RecordModels.h), for the type where it was
    // not given by hand, else after the analyses.
    std::optional<TModelFits> Fits;
    // Every field of the chain as displayed at the end, and whether it is enabled; for a
    // reverse-acting process the gains of its mirrored output, whose sign the output adds.
    std::array<std::string, PageFieldCount> Texts;
    std::array<bool, PageFieldCount> Enabled{};
    std::vector<TAnalysisNote> Notes;
    std::vector<TRuleReport> Rules;
    // With --closed-loop: each rule's loop on the record's model.
    std::optional<TClosedLoopReport> ClosedLoop;
    // The characteristic values of the best model's response, and what they say of the
    // measured values (RecordModels.h).
    std::optional<TModelCharacteristics> FromModel;
    std::vector<std::string> ModelWarnings;
    // --rules-from-model: the rules were applied to FromModel's values.
    bool RulesFromModel = false;
};

// The order in which the analyses run; the PT1-Tt fit comes last so that its model curve is
// the construction a plot shows.
enum class TAnalysisStep { ProcessGain, SumTime, InflectionTangent, PTn, CriticalPeriod, PT1Tt };
inline constexpr std::array<TAnalysisStep, 6> AnalysisSteps{TAnalysisStep::ProcessGain,       TAnalysisStep::SumTime,
                                                            TAnalysisStep::InflectionTangent, TAnalysisStep::PTn,
                                                            TAnalysisStep::CriticalPeriod,    TAnalysisStep::PT1Tt};

// How the options normalise a record: at the step found unless --no-step-search, the
// parameters given replacing what was found.
TRecordNormalisation NormalisationOf(const TAnalyseOptions& options);

// The German reason why --krkrit or --sample-time cannot be typed into its field, or empty.
std::string TypedFieldError(const TAnalyseOptions& options);

// Runs the whole chain on page: the record adopted and normalised as the window adopts
// measured data, the analyses (at once on pool's threads where one is given), every rule.
TRecordReport AnalyseRecord(TTextPage& page, const TMeasuredData& data, const TAnalyseOptions& options,
                            TWorkPool* pool = nullptr);

} // namespace loopsmith::cli
