#include "page/LoopsmithPageModel.h"

#include "analysis/ProcessGain.h"
#include "analysis/ProcessType.h"
#include "common/ZXFormat.h"
#include "page/TimeFieldFormat.h"
#include "signals/ZXSignalSet.h"

namespace loopsmith {

TLoopsmithPage::TLoopsmithPage() {
    FFields.OnChanged = [this](TPageField field, TFieldChange change) {
        if (OnFieldChanged) OnFieldChanged(field, change);
    };
}

void TLoopsmithPage::RecordSamples(std::span<const float> time, std::span<const float> input,
                                   std::span<const float> output) {
    auto fill = [](zx::TSingleList& list, std::span<const float> samples) {
        list.Clear();
        list.Append(samples);
    };
    fill(FSignals.TimeList, time);
    fill(FSignals.InList, input);
    fill(FSignals.OutList, output);
    FCursorTimeEnd.reset();
}

void TLoopsmithPage::AdoptRecording() {
    // The recording is complete: the room that growth left behind is given back.
    FSignals.TimeList.ShrinkToFit();
    FSignals.InList.ShrinkToFit();
    FSignals.OutList.ShrinkToFit();
    FSignals.TimeNormList.CopyFrom(FSignals.TimeList);
    FSignals.InNormList.CopyFrom(FSignals.InList);
    FSignals.OutNormList.CopyFrom(FSignals.OutList);
    FSource = TRecordSource::Simulation;
    const zx::TSingleList& time = FSignals.TimeList;
    WriteParameter(TPageField::tStartEdit, 0.0L);
    // A record without samples has no last time; its window then ends at 0.
    WriteParameter(TPageField::tEndEdit, time.Count() > 0 ? time.Value(time.Count() - 1) : 0.0f);
    WriteRealValue(TPageField::InOffsetEdit, 0.0L);
    WriteRealValue(TPageField::OutOffsetEdit, 0.0L);
    FExact = {};
    FMirrorInput = FMirrorOutput = false;
    ResetResultsOfPreviousData();
    // The original view scales the new record's time axis when it is drawn next.
    FCursorTimeEnd.reset();
    UpdateMarkerReadout();
}

void TLoopsmithPage::ResetResultsOfPreviousData() {
    for (TPageField field : {TPageField::KREdit, TPageField::TNEdit, TPageField::TVEdit})
        WriteText(field, PageFieldSettings(field).InitialText);
    FKR = FTN = FTV = 0.0L;
    FSignals.ApproxTimeList.Clear();
    FSignals.ApproxOutList.Clear();
    Views.AnalysisConstruction = ConstructionNone;
    Views.MarkTimes = {};
    Views.MarkLevels = {};
}

void TLoopsmithPage::AdoptRecord(std::span<const float> time, std::span<const float> input,
                                 std::span<const float> output, const TNormalisationValues& given) {
    ResetAnalysis();
    RecordSamples(time, input, output);
    AdoptRecording();
    FSource = TRecordSource::MeasuredData;
    NormaliseBy(given);
}

void TLoopsmithPage::NormaliseBy(const TNormalisationValues& given) {
    const std::pair<const std::optional<long double>&, TPageField> parameters[] = {
        {given.tStart, TPageField::tStartEdit},
        {given.tEnd, TPageField::tEndEdit},
        {given.InOffset, TPageField::InOffsetEdit},
        {given.OutOffset, TPageField::OutOffsetEdit}};
    bool changed = false;
    for (const auto& [value, field] : parameters)
        if (value) {
            WriteParameter(field, *value);
            ForgetExact(field);
            changed = true;
        }
    if (changed) BuildNormalisedSignals();
}

void TLoopsmithPage::Normalise(TPageField parameter, long double value) {
    WriteParameter(parameter, value);
    ForgetExact(parameter);
    BuildNormalisedSignals();
}

zx::TNormalisation TLoopsmithPage::NormalisationParameters() {
    return {NormalisationValue(TPageField::tStartEdit),
            NormalisationValue(TPageField::tEndEdit),
            NormalisationValue(TPageField::InOffsetEdit),
            NormalisationValue(TPageField::OutOffsetEdit),
            FMirrorInput,
            FMirrorOutput};
}

void TLoopsmithPage::BuildNormalisedSignals() {
    zx::NormaliseSignals(FSignals.TimeList, FSignals.InList, FSignals.OutList, NormalisationParameters(),
                         FSignals.TimeNormList, FSignals.InNormList, FSignals.OutNormList);
    UpdateMarkerReadout();
}

void TLoopsmithPage::SummariseNormalisedSignals() const {
    FSignals.TimeNormList.Summarise();
    FSignals.InNormList.Summarise();
    FSignals.OutNormList.Summarise();
}

void TLoopsmithPage::WriteRealValue(TPageField field, long double value) {
    WriteField(field, [&] { FFields.SetRealValue(field, value); });
}

void TLoopsmithPage::WriteParameter(TPageField parameter, long double value) {
    const std::string_view fieldFormat = PageFieldSettings(parameter).Format;
    const bool time = parameter == TPageField::tStartEdit || parameter == TPageField::tEndEdit;
    const std::string format =
        time ? TimeFieldFormat(fieldFormat, value, SampleStepAt(FSignals.TimeList, value)) : std::string(fieldFormat);
    if (format == fieldFormat)
        WriteRealValue(parameter, value);
    else
        WriteText(parameter, zx::TrimBlanks(zx::FormatValue(format, value)));
}

void TLoopsmithPage::WriteText(TPageField field, std::string_view text) {
    WriteField(field, [&] { FFields.SetText(field, text); });
}

int TLoopsmithPage::TypeText(TPageField field, std::string_view text) {
    int code = zx::ValueValid;
    WriteField(field, [&] { code = FFields.TypeText(field, text); });
    return code;
}

template <class Write>
void TLoopsmithPage::WriteField(TPageField field, Write write) {
    const bool endValue = field == TPageField::InEdit || field == TPageField::OutEdit;
    if (!endValue) return write();
    const std::string before = FFields.Text(field);
    write();
    // A changed end value gives KS anew, as the user's edit of it does.
    if (FFields.Text(field) != before) OutEditChange();
}

bool TLoopsmithPage::CursorsReadable() const {
    return FCursorTimeEnd && FSignals.TimeList.Count() >= 2;
}

bool TLoopsmithPage::MarkersShown() const {
    return FSignals.TimeNormList.Count() >= 2 && (Views.ShowIn || Views.ShowOut) && Views.Cursors;
}

bool TLoopsmithPage::UpdateCursorReadout() {
    const TCursorReadout before = FCursorReadout;
    FCursorReadout =
        loopsmith::ReadCursors(FSignals.TimeList, FSignals.InList, FSignals.OutList, Views, *FCursorTimeEnd);
    return FCursorReadout != before;
}

void TLoopsmithPage::UpdateMarkerReadout() {
    if (!MarkersShown()) return;
    FMarkerReadout = ReadMarkers(FSignals.TimeNormList, Views);
    Tell(TPageReadout::Markers);
}

void TLoopsmithPage::Tell(TPageReadout readout) {
    if (OnReadoutsChanged) OnReadoutsChanged(readout);
}

void TLoopsmithPage::MoveCursor(int cursor, float time) {
    (cursor == 1 ? Views.Cursor1Time : Views.Cursor2Time) = time;
    if (!CursorsReadable()) return;
    UpdateCursorReadout();
    Tell(TPageReadout::Cursors);
}

void TLoopsmithPage::EnterCursorText(TCursorField field, std::string_view text) {
    CursorField(FCursorReadout, field).Text = std::string(text);
}

int TLoopsmithPage::TypeCursorText(TCursorField field, std::string_view text) {
    const int code = TypeReadout(CursorField(FCursorReadout, field), text);
    if (code != zx::ValueValid) Tell(TPageReadout::Cursors);
    return code;
}

long double TLoopsmithPage::CursorFieldValue(TCursorField field) {
    return ReadBack(CursorField(FCursorReadout, field));
}

void TLoopsmithPage::MoveMarker(int marker, float time, float value) {
    (marker == 1 ? Views.Marker1Time : Views.Marker2Time) = time;
    (marker == 1 ? Views.Marker1Value : Views.Marker2Value) = value;
    FMarkerReadout = ReadMarkers(FSignals.TimeNormList, Views);
    Tell(TPageReadout::Markers);
}

void TLoopsmithPage::ViewsChanged() {
    if (CursorsReadable() && Views.Cursors) {
        UpdateCursorReadout();
        Tell(TPageReadout::Cursors);
    }
    UpdateMarkerReadout();
}

void TLoopsmithPage::OriginalViewScaled(long double timeEnd) {
    FCursorTimeEnd = timeEnd;
    if (Views.Cursors && UpdateCursorReadout()) Tell(TPageReadout::Cursors);
}

void TLoopsmithPage::CheckProcessType(TProcessType type) {
    if (type == FDesign.Process) return;
    FDesign.Process = type;
    if (OnDesignChanged) OnDesignChanged();
}

void TLoopsmithPage::ChooseDesign(const TDesignPageState& choice) {
    const bool same = choice.Method == FDesign.Method && choice.Controller == FDesign.Controller &&
                      choice.SetPointCriterion == FDesign.SetPointCriterion &&
                      choice.OvershootCriterion == FDesign.OvershootCriterion &&
                      choice.NormalSetting == FDesign.NormalSetting;
    if (same) return;
    const TProcessType process = FDesign.Process;
    FDesign = choice;
    FDesign.Process = process;
    if (OnDesignChanged) OnDesignChanged();
}

void TLoopsmithPage::ResetAnalysis() {
    auto reset = [this](TAnalysisField field) {
        if (field == TAnalysisField::nEdit) return FFields.SetIntegerValue(TPageField::nEdit, 0);
        WriteRealValue(PageField(field), 0.0L);
    };
    for (TAnalysisField field : ResetBeforeTypeReset) reset(field);
    CheckProcessType(ResetProcessType);
    for (TAnalysisField field : ResetAfterTypeReset) reset(field);
}

int TLoopsmithPage::DetectProcessType() {
    const TProcessTypeResult result = loopsmith::DetectProcessType(FSignals.TimeNormList, FSignals.OutNormList);
    CheckProcessType(result.Type);
    return result.Code;
}

int TLoopsmithPage::DetermineProcessGain() {
    return ApplyProcessGain(ComputeProcessGain(CheckedProcessType()));
}

TProcessGainResult TLoopsmithPage::ComputeProcessGain(TProcessType type, std::optional<long double> stepSize) const {
    return loopsmith::DetermineProcessGain(FSignals.TimeNormList, FSignals.InNormList, FSignals.OutNormList, type,
                                           stepSize);
}

int TLoopsmithPage::ApplyProcessGain(const TProcessGainResult& result) {
    using F = TPageField;
    if (result.Code == AnalysisOk && result.Type == TProcessType::SelfRegulating) {
        WriteRealValue(F::KSEdit, result.KS);
        WriteRealValue(F::InEdit, result.In);
        WriteRealValue(F::OutEdit, result.Out);
    } else if (result.Code == AnalysisOk && result.Type == TProcessType::Integrating) {
        WriteRealValue(F::KISEdit, result.KIS);
        WriteRealValue(F::InEdit, result.In);
        WriteText(F::OutEdit, IntegratingOutText);
    }
    if (result.UpdatesEnabledStates) {
        FFields.SetEnabled(F::InEdit, result.States.InEnabled);
        FFields.SetEnabled(F::OutEdit, result.States.OutEnabled);
        FFields.SetEnabled(F::KSEdit, result.States.KSEnabled);
        FFields.SetEnabled(F::KISEdit, result.States.KISEnabled);
    }
    return result.Code;
}

void TLoopsmithPage::OutEditChange() {
    if (auto gain = GainFromEndValues(FFields.RealValue(TPageField::OutEdit), FFields.RealValue(TPageField::InEdit)))
        WriteRealValue(TPageField::KSEdit, *gain);
}

TSumTimeResult TLoopsmithPage::DetermineSumTime() {
    const TSumTimeResult result = ComputeSumTime(CheckedProcessType());
    ApplySumTime(result);
    return result;
}

TSumTimeResult TLoopsmithPage::ComputeSumTime(TProcessType type) const {
    return loopsmith::DetermineSumTime(FSignals.TimeNormList, FSignals.OutNormList, type);
}

void TLoopsmithPage::ApplySumTime(const TSumTimeResult& result) {
    if (result.Code == AnalysisOk) WriteRealValue(TPageField::TSumEdit, result.TSum);
    Views.AnalysisConstruction = ConstructionSumTime;
}

TInflectionTangentResult TLoopsmithPage::DetermineInflectionTangent() {
    const TInflectionTangentResult result = ComputeInflectionTangent(CheckedProcessType());
    ApplyInflectionTangent(result);
    return result;
}

TInflectionTangentResult TLoopsmithPage::ComputeInflectionTangent(TProcessType type) const {
    return loopsmith::DetermineInflectionTangent(FSignals.TimeNormList, FSignals.OutNormList, type);
}

void TLoopsmithPage::ApplyInflectionTangent(const TInflectionTangentResult& result) {
    if (result.Code != AnalysisOk) return;
    if (result.TgWritten) WriteRealValue(TPageField::TgEdit, result.Tg);
    WriteRealValue(TPageField::TuEdit, result.Tu);
    FFields.SetEnabled(TPageField::TgEdit, result.TgEnabled);
    // The tangent is drawn on the output; hidden, the markers stay where they were.
    if (!Views.ShowOut) return;
    const TTangentMarkers markers =
        result.Markers(FFields.RealValue(TPageField::TuEdit), FFields.RealValue(TPageField::TgEdit));
    Views.Marker1Time = markers.Marker1Time;
    Views.Marker1Value = markers.Marker1Value;
    Views.Marker2Time = markers.Marker2Time;
    Views.Marker2Value = markers.Marker2Value;
    Views.AnalysisConstruction = ConstructionInflectionTangent;
    UpdateMarkerReadout();
}

PT1TtApproximationResult TLoopsmithPage::DeterminePT1TtApproximation() {
    PT1TtApproximationResult result = ComputePT1TtApproximation([this](int i, int count) {
        if (OnStatusText) OnStatusText(PT1TtProgressText(i, count));
    });
    ApplyPT1TtApproximation(result);
    return result;
}

PT1TtApproximationResult TLoopsmithPage::ComputePT1TtApproximation(const PT1TtProgress& progress) const {
    return loopsmith::DeterminePT1TtApproximation(FSignals.TimeNormList, FSignals.InNormList, FSignals.OutNormList,
                                                  progress);
}

void TLoopsmithPage::ApplyPT1TtApproximation(const PT1TtApproximationResult& result) {
    result.ApplyCurve(FSignals.ApproxTimeList, FSignals.ApproxOutList);
    WriteRealValue(TPageField::TtEdit, result.Tt);
    WriteRealValue(TPageField::T1Edit, result.T1);
    if (!result.Ok || !Views.ShowOut) return;
    // The times as the fields show them.
    Views.Marker1Time = static_cast<float>(FFields.RealValue(TPageField::TtEdit));
    Views.Marker1Value = result.FirstOutput;
    Views.Marker2Time =
        static_cast<float>(FFields.RealValue(TPageField::TtEdit) + FFields.RealValue(TPageField::T1Edit));
    Views.Marker2Value = result.LastOutput;
    Views.AnalysisConstruction = ConstructionPT1Tt;
    UpdateMarkerReadout();
}

TCriticalPeriodResult TLoopsmithPage::DetermineCriticalPeriod() {
    const TCriticalPeriodResult result = ComputeCriticalPeriod();
    ApplyCriticalPeriod(result);
    return result;
}

TCriticalPeriodResult TLoopsmithPage::ComputeCriticalPeriod() const {
    return loopsmith::DetermineCriticalPeriod(FSignals.TimeNormList, FSignals.OutNormList);
}

void TLoopsmithPage::ApplyCriticalPeriod(const TCriticalPeriodResult& result) {
    if (!result.Ok) return;
    WriteRealValue(TPageField::TPkritEdit, result.TPkrit);
    Views.Marker1Time = result.Ta;
    Views.Marker2Time = result.Tb;
    Views.AnalysisConstruction = ConstructionCriticalPeriod;
    UpdateMarkerReadout();
}

TPTnApproximationResult TLoopsmithPage::DeterminePTnApproximation() {
    const TPTnApproximationResult result =
        ComputePTnApproximation(CheckedProcessType(), Views.MarkTimes, Views.MarkLevels);
    ApplyPTnApproximation(result);
    return result;
}

TPTnApproximationResult TLoopsmithPage::ComputePTnApproximation(TProcessType type,
                                                                std::array<long double, 3>& markTimes,
                                                                std::array<long double, 3>& markLevels) const {
    return loopsmith::DeterminePTnApproximation(FSignals.TimeNormList, FSignals.OutNormList, type, markTimes,
                                                markLevels);
}

void TLoopsmithPage::ApplyPTnApproximation(const TPTnApproximationResult& result) {
    using F = TPageField;
    if (result.OrderCleared) FFields.SetIntegerValue(F::nEdit, 0);
    if (result.Code == AnalysisOk) {
        WriteRealValue(F::T10Edit, result.T10);
        WriteRealValue(F::T50Edit, result.T50);
        WriteRealValue(F::T90Edit, result.T90);
        FFields.SetIntegerValue(F::nEdit, result.n);
        WriteRealValue(F::TaEdit, result.T);
    }
    Views.AnalysisConstruction = ConstructionLevelMarks;
}

TCharacteristics TLoopsmithPage::Characteristics() {
    using F = TPageField;
    TCharacteristics values;
    values.KS = FFields.RealValue(F::KSEdit);
    values.KIS = FFields.RealValue(F::KISEdit);
    values.TSum = FFields.RealValue(F::TSumEdit);
    values.Tu = FFields.RealValue(F::TuEdit);
    values.Tg = FFields.RealValue(F::TgEdit);
    values.T1 = FFields.RealValue(F::T1Edit);
    values.Tt = FFields.RealValue(F::TtEdit);
    values.KRkrit = FFields.RealValue(F::KRkritEdit);
    values.Tkrit = FFields.RealValue(F::TPkritEdit);
    values.Tn1 = FFields.RealValue(F::TaEdit);
    values.n = FFields.IntegerValue(F::nEdit);
    values.T = FFields.RealValue(F::TEdit);
    return values;
}

TDesignPageUpdate TLoopsmithPage::UpdateDesignPage() {
    TDesignPageUpdate update;
    update.Enabling = DesignPageEnabling(DesignPageState());
    FFields.SetEnabled(TPageField::TNEdit, update.Enabling.TNEdit);
    FFields.SetEnabled(TPageField::TVEdit, update.Enabling.TVEdit);
    FFields.SetEnabled(TPageField::KREdit, update.Enabling.KREdit);
    FFields.SetEnabled(TPageField::TEdit, update.Enabling.TEdit);
    update.Result = EvaluateDesignRule();
    return update;
}

TDesignResult TLoopsmithPage::EvaluateDesignRule() {
    TDesignResult result = loopsmith::EvaluateDesignRule(DesignPageState(), Characteristics());
    if (result.KR) FKR = *result.KR;
    if (result.TN) FTN = *result.TN;
    if (result.TV) FTV = *result.TV;
    return result;
}

TDesignResult TLoopsmithPage::DetermineControllerParameters() {
    TDesignResult result = EvaluateDesignRule();
    if (!result.Succeeded()) return result;
    WriteRealValue(TPageField::KREdit, FKR);
    if (FFields.IsEnabled(TPageField::TNEdit)) WriteRealValue(TPageField::TNEdit, FTN);
    if (FFields.IsEnabled(TPageField::TVEdit)) WriteRealValue(TPageField::TVEdit, FTV);
    return result;
}

} // namespace loopsmith
