#include "cli/RecordAnalysis.h"

#include "analysis/AnalysisMessages.h"
#include "analysis/ProcessType.h"
#include "cli/RecordModels.h"
#include "page/ModelTakeOver.h"
#include "common/ZXFault.h"
#include "common/ZXFormat.h"
#include "common/ZXNumericField.h"
#include "design/LoopsmithDesignReason.h"

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <type_traits>

namespace loopsmith::cli {
namespace {

// A fault that the window's general handler would show abandons only its own analysis.
void RunNoting(std::vector<TAnalysisNote>& notes, std::string_view field, const std::function<std::string()>& run) {
    std::string text;
    try {
        text = run();
    } catch (const zx::EZXError& fault) { text = fault.what(); }
    if (!text.empty()) notes.push_back({std::string(field), text});
}

// A text typed into a field, as the field checks it when the focus leaves.
std::string TypedTextError(TPageFieldTexts& fields, TPageField field, const std::string& text,
                           std::string_view option) {
    if (text.empty()) return {};
    const int code = fields.TypeText(field, text);
    switch (code) {
        case zx::ValueValid: return {};
        case zx::ValueNotANumber: return "Option " + std::string(option) + ": \"" + text + "\" ist keine gültige Zahl.";
        case zx::ValueBelowMin: return "Option " + std::string(option) + ": \"" + text + "\" darf nicht negativ sein.";
        default: return "Option " + std::string(option) + ": \"" + text + "\" liegt außerhalb des Wertebereichs.";
    }
}

std::string TypeOptionTexts(TPageFieldTexts& fields, const TAnalyseOptions& options) {
    std::string error = TypedTextError(fields, TPageField::KRkritEdit, options.KRkrit, "--krkrit");
    if (error.empty()) error = TypedTextError(fields, TPageField::TEdit, options.SampleTime, "--sample-time");
    return error;
}

// The sample time field has no range of its own, but a negative sample time, or one that
// only a long double holds, makes the Takahashi rule's figures meaningless.
std::string SampleTimeError(TPageFieldTexts& fields, const TAnalyseOptions& options) {
    if (options.SampleTime.empty()) return {};
    const long double value = fields.RealValue(TPageField::TEdit);
    const std::string option = "Option --sample-time: \"" + options.SampleTime + "\" ";
    if (value < 0.0L) return option + "darf nicht negativ sein.";
    if (value > ResultMaxValue)
        return option + "liegt außerhalb des Wertebereichs (höchstens " + zx::FormatValue("%g", ResultMaxValue) + ").";
    return {};
}

// The computation's result, computed by the pool's threads or the one waiting for group, or
// at once without a group.
template <class Computation>
auto Start(TWorkGroup* group, Computation computation) {
    using TResult = std::invoke_result_t<Computation>;
    auto task = std::make_shared<std::packaged_task<TResult()>>(std::move(computation));
    std::future<TResult> result = task->get_future();
    if (group)
        group->Add([task] { (*task)(); });
    else
        (*task)();
    return result;
}

// The computations of a record only read its normalised lists, so with a pool they run at
// once on its threads, once the lists' summaries, which reading them would otherwise bring up
// to date, are complete: the model fits and the analyses that need no process type (the
// critical period, the PT1-Tt approximation) from the start, the others once the type is
// known. Their results are written in the order of AnalysisSteps, as pressing the buttons in
// that order writes them. Each kind has a group of its own, so that waiting for the fits does
// not wait for the analyses.
class TRecordComputations {
public:
    TRecordComputations(TTextPage& page, TWorkPool* pool) : FChain(page.Page) {
        const TLoopsmithPage& compute = FChain;
        if (pool) {
            FFitGroup.emplace(*pool);
            FUntypedGroup.emplace(*pool);
            FTypedGroup.emplace(*pool);
        }
        // Each list's summary is its own, so that a long record's three are made at once.
        constexpr int SummarisedApartFrom = 1 << 17;
        if (pool && page.TimeNormList.Count() >= SummarisedApartFrom) {
            TWorkGroup summaries(*pool);
            for (const zx::TSingleList* list : {&page.TimeNormList, &page.InNormList, &page.OutNormList})
                summaries.Add([list] { list->Summarise(); });
            summaries.Wait();
        } else {
            compute.SummariseNormalisedSignals();
        }
        FFits = Start(Group(FFitGroup), [&compute] { return FitPageModels(compute); });
        FCritical = Start(Group(FUntypedGroup), [&compute] { return compute.ComputeCriticalPeriod(); });
        FPT1Tt = Start(Group(FUntypedGroup), [&compute] { return compute.ComputePT1TtApproximation({}); });
    }

    // Another computation that needs no process type; its result is there once Write began.
    template <class Computation>
    auto StartUntyped(Computation computation) {
        return Start(Group(FUntypedGroup), std::move(computation));
    }

    TModelFits Fits() {
        if (FFitGroup) FFitGroup->Wait();
        return FFits.get();
    }

    void StartTyped(TProcessType type, std::optional<long double> stepSize) {
        const TLoopsmithPage& compute = FChain;
        TPageViewState& views = FChain.Views;
        FGain = Start(Group(FTypedGroup),
                      [&compute, type, stepSize] { return compute.ComputeProcessGain(type, stepSize); });
        FSumTime = Start(Group(FTypedGroup), [&compute, type] { return compute.ComputeSumTime(type); });
        FTangent = Start(Group(FTypedGroup), [&compute, type] { return compute.ComputeInflectionTangent(type); });
        FPTn = Start(Group(FTypedGroup), [&compute, &views, type] {
            return compute.ComputePTnApproximation(type, views.MarkTimes, views.MarkLevels);
        });
    }

    void Write(std::vector<TAnalysisNote>& notes) {
        if (FUntypedGroup) FUntypedGroup->Wait();
        if (FTypedGroup) FTypedGroup->Wait();
        TLoopsmithPage& chain = FChain;
        // Each step: the computed result written by its Apply…, then the message its button shows.
        auto write = [&](std::string_view field, auto& computed, auto apply, auto message) {
            RunNoting(notes, field, [&]() -> std::string {
                const auto result = computed.get();
                (chain.*apply)(result);
                return std::string(message(result));
            });
        };
        for (TAnalysisStep step : AnalysisSteps) {
            switch (step) {
                case TAnalysisStep::ProcessGain:
                    write("KS", FGain, &TLoopsmithPage::ApplyProcessGain, [](const auto& r) {
                        return r.Code == AnalysisNoInputStep ? NoInputStepCommandMessage() : ParameterMessage(r.Code);
                    });
                    break;
                case TAnalysisStep::SumTime:
                    write("TSum", FSumTime, &TLoopsmithPage::ApplySumTime,
                          [](const auto& r) { return SumTimeMessage(r.Code); });
                    break;
                case TAnalysisStep::InflectionTangent:
                    write("Tu", FTangent, &TLoopsmithPage::ApplyInflectionTangent,
                          [](const auto& r) { return ParameterMessage(r.Code); });
                    break;
                case TAnalysisStep::PTn:
                    write("n", FPTn, &TLoopsmithPage::ApplyPTnApproximation,
                          [&](const auto& r) { return PTnMessage(r, chain.RecordSource()); });
                    break;
                case TAnalysisStep::CriticalPeriod:
                    write("Tkrit", FCritical, &TLoopsmithPage::ApplyCriticalPeriod,
                          [](const auto& r) { return CriticalPeriodMessage(r); });
                    break;
                case TAnalysisStep::PT1Tt:
                    write("T1", FPT1Tt, &TLoopsmithPage::ApplyPT1TtApproximation, [](const auto& r) {
                        return r.Ok ? std::string_view() : std::string_view(PT1TtFailureMessage);
                    });
                    break;
            }
        }
    }

private:
    static TWorkGroup* Group(std::optional<TWorkGroup>& group) { return group ? &*group : nullptr; }

    TLoopsmithPage& FChain;
    // Declared before the results, so that the groups, which wait for their tasks, end last.
    std::optional<TWorkGroup> FFitGroup, FUntypedGroup, FTypedGroup;
    std::future<TModelFits> FFits;
    std::future<TCriticalPeriodResult> FCritical;
    std::future<PT1TtApproximationResult> FPT1Tt;
    std::future<TProcessGainResult> FGain;
    std::future<TSumTimeResult> FSumTime;
    std::future<TInflectionTangentResult> FTangent;
    std::future<TPTnApproximationResult> FPTn;
};

TRuleReport EvaluateRule(TTextPage& page, TDesignMethod method, TControllerType controller) {
    TRuleReport rule;
    rule.Method = method;
    rule.Controller = controller;
    // Checking the method's and the controller's button brings the page up to date, also
    // when they were checked already: another choice does so through the text page's
    // OnDesignChanged, the same one by the page's update itself.
    TDesignPageState choice = page.Page.DesignPageState();
    const bool same = choice.Method == method && choice.Controller == controller;
    choice.Method = method;
    choice.Controller = controller;
    page.Page.ChooseDesign(choice);
    if (same) page.Page.UpdateDesignPage();
    const TDesignResult result = page.Page.DetermineControllerParameters();
    rule.Ok = result.Succeeded();
    if (!rule.Ok) {
        rule.Reason = DesignFailureReason(page.Page.DesignPageState(), page.Page.Characteristics(), result);
        return rule;
    }
    rule.Picture = result.Picture;
    rule.KR = page.Fields.Text(TPageField::KREdit);
    if (page.Fields.IsEnabled(TPageField::TNEdit)) rule.TN = page.Fields.Text(TPageField::TNEdit);
    if (page.Fields.IsEnabled(TPageField::TVEdit)) rule.TV = page.Fields.Text(TPageField::TVEdit);
    return rule;
}

} // namespace

TRecordNormalisation NormalisationOf(const TAnalyseOptions& options) {
    TRecordNormalisation how;
    how.Given = {options.T1, options.T2, options.InOffset, options.OutOffset};
    how.SearchStep = !options.NoStepSearch;
    if (options.Step) how.StepChoice = *options.Step - 1;
    return how;
}

std::string TypedFieldError(const TAnalyseOptions& options) {
    TTextPage probe;
    std::string error = TypeOptionTexts(probe.Fields, options);
    if (error.empty()) error = SampleTimeError(probe.Fields, options);
    return error;
}

TRecordReport AnalyseRecord(TTextPage& page, const TMeasuredData& data, const TAnalyseOptions& options,
                            TWorkPool* pool) {
    TRecordReport report;
    TLoopsmithPage& chain = page.Page;
    const TRecordNormalisation how = NormalisationOf(options);
    report.Step = AdoptMeasuredRecord(chain, data.Time, data.Input, data.Output, data.HasInput, how);
    report.Samples = page.TimeList.Count();
    report.ColumnChoice = data.ColumnChoice;
    if (page.TimeNormList.Count() < 2 && report.Samples >= 2) {
        report.Error = "Im Zeitfenster t1 = " + page.Fields.Text(TPageField::tStartEdit) +
                       " bis t2 = " + page.Fields.Text(TPageField::tEndEdit) + " liegen " +
                       std::to_string(page.TimeNormList.Count()) +
                       " Messwerte, für eine Auswertung sind mindestens zwei nötig; die Aufzeichnung reicht von " +
                       zx::FormatValue("%.6g", page.TimeList.Value(0)) + " bis " +
                       zx::FormatValue("%.6g", page.TimeList.Value(page.TimeList.Count() - 1)) + ".";
        return report;
    }
    if (report.Step) {
        report.StepApplied = StepNormalisationOf(*report.Step, how.Given);
        report.StepWarnings = report.Step->Warnings;
        report.ReverseActing = chain.ReverseActing();
        if (report.ReverseActing)
            report.StepWarnings.push_back("Strecke wirkt umgekehrt (Ausgang fällt, wenn der Eingang steigt): KS, KIS "
                                          "und KR mit negativem Vorzeichen, Regler mit umgekehrtem Wirkungssinn.");
    }
    TypeOptionTexts(page.Fields, options);
    TDesignPageState criteria = chain.DesignPageState();
    criteria.SetPointCriterion = options.Criteria.SetPointCriterion;
    criteria.OvershootCriterion = options.Criteria.OvershootCriterion;
    criteria.NormalSetting = options.Criteria.NormalSetting;
    chain.ChooseDesign(criteria);

    TRecordComputations computations(page, pool);
    std::future<TProcessType> detected;
    if (options.Type) {
        chain.CheckProcessType(*options.Type);
        report.TypeByHand = true;
        report.TypeSource = TTypeSource::ByHand;
        // What the detection would have chosen, found beside the analyses.
        detected = computations.StartUntyped([&page] {
            try {
                return DetectProcessType(page.TimeNormList, page.OutNormList).Type;
            } catch (const zx::EZXError&) { return TProcessType::Unknown; }
        });
    } else {
        RunNoting(report.Notes, "Typ",
                  [&] { return std::string(ProcessTypeMessage(chain.DetectProcessType(), chain.RecordSource())); });
        report.TypeDetected = chain.CheckedProcessType();
        report.Fits = computations.Fits();
        const TProcessTypeChoice choice = ChooseProcessType(report.TypeDetected, SuggestProcessType(*report.Fits));
        report.TypeSource = choice.Source;
        if (choice.Source == TTypeSource::Models) {
            // As a user who follows the window's proposal.
            chain.CheckProcessType(choice.Type);
            report.StepWarnings.push_back("Streckentyp aus den angepassten Modellen: " +
                                          choice.Suggestion.Text().substr(std::string_view("Vorschlag: ").size()) +
                                          "; die Erkennung ergab \"" +
                                          std::string(ProcessTypeCaption(report.TypeDetected)) + "\".");
        }
    }
    report.Type = chain.CheckedProcessType();
    // An integrating process never settles; that is no lack of the record.
    if (report.Type == TProcessType::Integrating && report.Step && !report.Step->Settled)
        std::erase_if(report.StepWarnings,
                      [](const std::string& warning) { return warning.starts_with("nicht eingeschwungen"); });
    computations.StartTyped(report.Type, options.StepSize);
    computations.Write(report.Notes);
    if (detected.valid()) report.TypeDetected = detected.get();
    if (!report.Fits) report.Fits = computations.Fits();
    if (options.ModelTkrit) {
        page.Fields.SetRealValue(TPageField::TPkritEdit, *options.ModelTkrit);
        std::erase_if(report.Notes, [](const TAnalysisNote& note) { return note.Field == "Tkrit"; });
    }
    FitRecordModels(report, page);
    // --rules-from-model: the measured values stay what the record shows, the rules read the
    // model's, written as "Kennwerte übernehmen" writes them.
    std::array<std::string, PageFieldCount> measuredTexts;
    if (options.RulesFromModel && report.FromModel && report.FromModel->Ok) {
        for (std::size_t i = 0; i < PageFieldCount; ++i)
            measuredTexts[i] = page.Fields.Text(static_cast<TPageField>(i));
        TakeOverModelCharacteristics(page.Fields, report.FromModel->Values);
        report.RulesFromModel = true;
    }

    for (int m = 1; m <= DesignMethodCount; ++m) {
        const auto method = static_cast<TDesignMethod>(m);
        if (!MethodAcceptsProcess(method, report.Type)) continue;
        for (TControllerType controller : {ctP, ctPI, ctPD, ctPID})
            report.Rules.push_back(EvaluateRule(page, method, controller));
    }
    if (options.ClosedLoop) {
        const TCharacteristics values = chain.Characteristics();
        report.ClosedLoop = CheckRuleLoops(
            report.Rules, report.Type, options.Criteria, values,
            ChooseModel(report.Type, values, options.Model, report.Fits ? &*report.Fits : nullptr), options.Design,
            RecordActuator(page.InList, double(page.Fields.RealValue(TPageField::InOffsetEdit)), page.TimeNormList,
                           page.OutNormList));
        if (report.ReverseActing) ActInReverse(*report.ClosedLoop);
    }
    for (std::size_t i = 0; i < PageFieldCount; ++i) {
        report.Texts[i] = page.Fields.Text(static_cast<TPageField>(i));
        report.Enabled[i] = page.Fields.IsEnabled(static_cast<TPageField>(i));
    }
    if (report.RulesFromModel)
        for (TPageField field : ModelTakeOverFields(report.FromModel->Values))
            report.Texts[static_cast<std::size_t>(field)] = measuredTexts[static_cast<std::size_t>(field)];
    return report;
}

} // namespace loopsmith::cli
