// The chain of the window's pages without the window: the signal set taken over at the end
// of a recording and normalised, the analyses writing their fields in the order the window
// writes them, and the design page's evaluation. The page owns the block's state: the lists,
// the fields as the texts they show, the checked buttons, and what the views show (markers,
// constructions, cursors, zoom). Data flows one way: a user's edit reaches the page (EnterText,
// TypeText, the choices), the page changes its state and tells its owner (OnFieldChanged,
// OnStatusText, OnDesignChanged), and the window's widgets show what it says. The window and
// the command line drive the same page, so both give the same numbers by construction; what
// only a window has (messages, repainting) stays with the caller.
#pragma once

#include "analysis/AnalysisMessages.h"
#include "analysis/CriticalPeriod.h"
#include "analysis/InflectionTangent.h"
#include "analysis/PT1TtApproximation.h"
#include "analysis/PTnApproximation.h"
#include "analysis/ProcessGain.h"
#include "analysis/SumTimeConstant.h"
#include "design/LoopsmithDesignPage.h"
#include "design/LoopsmithDesignRule.h"
#include "page/LoopsmithPageFields.h"
#include "page/PageFieldTexts.h"
#include "page/PageReadouts.h"
#include "page/PageViewState.h"
#include "signals/ZXSignalSet.h"
#include "page/StepNormalisation.h"
#include "signals/ZXList.h"

#include <array>
#include <functional>
#include <optional>
#include <span>

namespace loopsmith {

// The lists of the signal set (recorded during a run or loaded, normalised by the "Norm."
// buttons) and of the model curve of the PT1-Tt fit.
struct TPageSignals {
    zx::TSingleList TimeList, InList, OutList;
    zx::TSingleList TimeNormList, InNormList, OutNormList;
    zx::TSingleList ApproxTimeList, ApproxOutList;
};

// What UpdateDesignPage found: the enabled states to apply to the page's other controls,
// and the silent evaluation of the rule.
struct TDesignPageUpdate {
    TDesignPageEnabling Enabling;
    TDesignResult Result;
};

class TLoopsmithPage {
public:
    TLoopsmithPage();
    TLoopsmithPage(const TLoopsmithPage&) = delete;
    TLoopsmithPage& operator=(const TLoopsmithPage&) = delete;

    // --- Fields ---------------------------------------------------------------------------
    // The texts of the fields. A write through them shows at once where the owner shows the
    // field, but has none of the consequences of the page's own writes (KS from the end
    // values).
    TPageFieldTexts& Fields() { return FFields; }
    const TPageFieldTexts& Fields() const { return FFields; }
    // Every write of a field's text (also of the text it already shows) and of its enabled
    // state, the page's own and the user's.
    std::function<void(TPageField, TFieldChange)> OnFieldChanged;
    // What a long command says while it runs (panel 0 of the window's status bar).
    std::function<void(std::string_view)> OnStatusText;

    // --- Signal set -------------------------------------------------------------------
    // Measured samples (of equal counts) become the recorded lists, as a run records them.
    void RecordSamples(std::span<const float> time, std::span<const float> input, std::span<const float> output);
    // The end of a recording: the normalised lists become copies of the recorded ones, the
    // window spans the whole record and both offsets are 0.
    void AdoptRecording();
    // New data: every result computed from the previous data is gone. The controller
    // parameters show their first text again (and "In Zwischenablage" copies that), the
    // rule's stored values are 0, the fitted model curve is empty, and the analysis view
    // shows no construction and no level marks. The markers stay where the user left them.
    void ResetResultsOfPreviousData();
    // A record becomes the signal set as at the end of a run, for measured data as for the
    // command line: the analysis reset, the samples recorded and adopted, then the parameters
    // given applied as their "Norm." buttons apply them, with one build of the normalised lists.
    void AdoptRecord(std::span<const float> time, std::span<const float> input, std::span<const float> output,
                     const TNormalisationValues& given = {});
    // The parameters given take their values (shown and read back in their Formats), then the
    // normalised lists are rebuilt once; nothing happens when none is given.
    void NormaliseBy(const TNormalisationValues& given);
    // A "Norm." button: the normalisation parameter takes value (shown and read back in its
    // Format), then the normalised lists are rebuilt.
    void Normalise(TPageField parameter, long double value);
    // The normalised lists from the four parameter fields as they read back, or as a found
    // step keeps them (NormaliseAtStep).
    void BuildNormalisedSignals();
    zx::TNormalisation NormalisationParameters();
    // The page's lists. A run appends to the recorded ones directly, sample by sample.
    TPageSignals& Signals() { return FSignals; }
    const TPageSignals& Signals() const { return FSignals; }
    // A record taken over by AdoptRecord is measured data; AdoptRecording alone ends a run.
    TRecordSource RecordSource() const { return FSource; }

    // --- Step finder (StepNormalisation.h) ------------------------------------------------
    // A found step: the four parameters written as their "Norm." buttons write them, each kept
    // at full precision where its read-back would move it by more than ExactShare of the
    // step (the window's length for t1 and t2), the mirrors set, the lists rebuilt once.
    void NormaliseAtStep(const TStepNormalisation& step);
    // The normalised lists are mirrored so that the output rises: KS, KIS and KR then hold
    // the magnitudes of the process's negative values.
    bool ReverseActing() const { return FMirrorInput != FMirrorOutput; }
    bool MirrorsInput() const { return FMirrorInput; }
    // The value a normalisation parameter has in the normalised lists.
    long double NormalisationValue(TPageField parameter);

    // --- The checked buttons of "Streckentyp" and of the page "Entwurf" ------------------
    // The page holds them; the window's buttons show them. Checking another process type or
    // choosing other buttons of "Entwurf" tells the owner (OnDesignChanged), which brings the
    // design page up to date; the same choice again does nothing, as a checked button's.
    TProcessType CheckedProcessType() const { return FDesign.Process; }
    void CheckProcessType(TProcessType type);
    // The checked buttons of "Entwurf", with Process the checked process type.
    const TDesignPageState& DesignPageState() const { return FDesign; }
    // The method, controller type and criteria of choice; its Process is not used.
    void ChooseDesign(const TDesignPageState& choice);
    std::function<void()> OnDesignChanged;

    // --- Page "Analyse": each writes its result fields in the window's order ------------
    void ResetAnalysis();
    int DetectProcessType();
    // A value or a text entered into a field as a user enters it, with what the entry brings
    // about (KS from the end values): the window hands it every change of an edit widget's
    // text. TypeText is the check when the focus leaves the field (TPageFieldTexts::TypeText).
    void EnterValue(TPageField field, long double value) { WriteRealValue(field, value); }
    void EnterText(TPageField field, std::string_view text) { WriteText(field, text); }
    int TypeText(TPageField field, std::string_view text);
    // InEdit's or OutEdit's text changed (an edit, or the page's own write): KS from the two
    // as displayed.
    void OutEditChange();
    // Each Determine… is its Apply… of its Compute… for the checked process type. A Compute…
    // only reads the normalised lists, so several of them may run at once on other threads
    // once SummariseNormalisedSignals has been called and while nothing changes the lists;
    // the Apply… write the fields, on the page's thread.
    void SummariseNormalisedSignals() const;
    int DetermineProcessGain();
    // stepSize, when given, is the input's step height instead of its end value.
    TProcessGainResult ComputeProcessGain(TProcessType type, std::optional<long double> stepSize = std::nullopt) const;
    int ApplyProcessGain(const TProcessGainResult& result);
    TSumTimeResult DetermineSumTime();
    TSumTimeResult ComputeSumTime(TProcessType type) const;
    void ApplySumTime(const TSumTimeResult& result);
    TInflectionTangentResult DetermineInflectionTangent();
    TInflectionTangentResult ComputeInflectionTangent(TProcessType type) const;
    void ApplyInflectionTangent(const TInflectionTangentResult& result);
    // Shows its progress through OnStatusText.
    PT1TtApproximationResult DeterminePT1TtApproximation();
    PT1TtApproximationResult ComputePT1TtApproximation(const PT1TtProgress& progress) const;
    void ApplyPT1TtApproximation(const PT1TtApproximationResult& result);
    TCriticalPeriodResult DetermineCriticalPeriod();
    TCriticalPeriodResult ComputeCriticalPeriod() const;
    void ApplyCriticalPeriod(const TCriticalPeriodResult& result);
    // The level marks of the views receive the crossings as the analysis finds them.
    TPTnApproximationResult DeterminePTnApproximation();
    TPTnApproximationResult ComputePTnApproximation(TProcessType type, std::array<long double, 3>& markTimes,
                                                    std::array<long double, 3>& markLevels) const;
    void ApplyPTnApproximation(const TPTnApproximationResult& result);

    // --- Page "Entwurf" ---------------------------------------------------------------
    // Every characteristic as its field's Value, the last accepted number, so that a
    // half-typed text never reaches a rule.
    TCharacteristics Characteristics();
    // Enables the controller parameters and the sample time that the checked buttons allow,
    // then evaluates the rule silently.
    TDesignPageUpdate UpdateDesignPage();
    // Applies the selected rule to FKR, FTN, FTV. What the rule computed before a fault
    // stays stored, as the rule had written it.
    TDesignResult EvaluateDesignRule();
    // "Ermitteln": evaluates, and on success writes KR, and TN and TV where enabled.
    TDesignResult DetermineControllerParameters();

    long double FKR = 0.0L, FTN = 0.0L, FTV = 0.0L;

    // What the views show besides the signals. The Apply… of the analyses set the markers and
    // the construction of their method, as the window's buttons always have. Whoever changes
    // it directly (the toolbar's switches, a command that sets the cursors) tells ViewsChanged.
    TPageViewState Views;

    // --- Readouts of the signal pages (PageReadouts.h) ---------------------------------------
    // The page computes them whenever what they read changes and tells each computation by
    // OnReadoutsChanged, naming the readout. Where a view would draw no cursors or markers
    // (fewer than two samples, the cursors switched off, no signal shown) its readout keeps
    // what it showed; the cursors are read only once the original view has scaled the
    // record's time axis (OriginalViewScaled).
    const TCursorReadout& CursorReadout() const { return FCursorReadout; }
    const TMarkerReadout& MarkerReadout() const { return FMarkerReadout; }
    std::function<void(TPageReadout)> OnReadoutsChanged;
    // A cursor (1 or 2) or a marker moved by the user, dragged or typed: its readout follows
    // also where the view draws no cursors.
    void MoveCursor(int cursor, float time);
    // A text the user typed into a field of the cursor readout, on every change; the page
    // keeps it until it reads the cursors again. TypeCursorText is the check when the focus
    // leaves the field (TypeReadout), CursorFieldValue what the field reads back as, which a
    // typed time moves its cursor to and "Norm." takes.
    void EnterCursorText(TCursorField field, std::string_view text);
    int TypeCursorText(TCursorField field, std::string_view text);
    long double CursorFieldValue(TCursorField field);
    void MoveMarker(int marker, float time, float value);
    // Views was changed directly: the readouts follow what the views now show.
    void ViewsChanged();
    // The window's drawing of the original view with at least two samples scaled its time
    // axis, which on the whole record ends at timeEnd (OriginalTimeEnd in PageViews.h), and
    // pulled the cursors back onto it; the cursor readout is told only where that changed it.
    void OriginalViewScaled(long double timeEnd);

private:
    // Which of tStart, tEnd, InOffset, OutOffset a found step keeps at full precision, and at
    // which value; a "Norm." press or a new record gives the field's read-back back its say.
    std::array<std::optional<long double>, 4> FExact;
    bool FMirrorInput = false;
    bool FMirrorOutput = false;
    void ForgetExact(TPageField parameter);

    TPageSignals FSignals;
    TDesignPageState FDesign;

    TCursorReadout FCursorReadout;
    TMarkerReadout FMarkerReadout;
    // Where the original view's last drawing of these lists ended their time axis.
    std::optional<long double> FCursorTimeEnd;
    bool CursorsReadable() const;
    bool MarkersShown() const;
    // The cursor readout computed anew from the cursor times and the recorded lists; whether
    // it changed.
    bool UpdateCursorReadout();
    // The marker readout computed anew where the views show the markers, and told.
    void UpdateMarkerReadout();
    void Tell(TPageReadout readout);

    // The page's own writes of its fields; where InEdit's or OutEdit's text changes, the
    // page then runs OutEditChange itself.
    void WriteRealValue(TPageField field, long double value);
    // A normalisation parameter; a time with the digits that one sample step of the record
    // needs there (TimeFieldFormat.h).
    void WriteParameter(TPageField parameter, long double value);
    void WriteText(TPageField field, std::string_view text);
    template <class Write>
    void WriteField(TPageField field, Write write);
    TPageFieldTexts FFields;
    TRecordSource FSource = TRecordSource::Simulation;
};

} // namespace loopsmith
