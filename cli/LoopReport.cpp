#include "cli/LoopReport.h"

#include "cli/RecordOutput.h"
#include "closedloop/ModernComparison.h"

#include <array>

namespace loopsmith::cli {
namespace {

using F = TPageField;

// Today's rules and the optimum first, then the classic rules that were checked: the
// order in which the recommendation of the command line weighs them.
std::vector<TRuleComparisonRow> PresentRows(const TRecordReport& report) {
    std::vector<TRuleComparisonRow> rows;
    if (!report.ClosedLoop) return rows;
    rows = report.ClosedLoop->Modern.Rows;
    for (const std::optional<TRuleComparisonRow>& row : report.ClosedLoop->Rows)
        if (row) rows.push_back(*row);
    return rows;
}

} // namespace

TChosenRule ChooseRule(const TRecordReport& report) {
    TChosenRule chosen;
    if (!report.ClosedLoop || !report.ClosedLoop->Model.Available()) {
        chosen.Reason = "Ohne Regelkreisprüfung gibt es keine Empfehlung.";
        return chosen;
    }
    const TRecommendation recommendation = Recommend(PresentRows(report), report.ClosedLoop->Modern.MsMax);
    chosen.Reason = recommendation.Reason;
    chosen.Row = recommendation.Row;
    return chosen;
}

TLoopReportData ReportDataOf(const TFileAnalysis& analysis) {
    const TRecordReport& report = analysis.Report;
    TLoopReportData data;
    data.Title = report.File;
    data.Error = analysis.Error;
    data.ColumnChoice = report.ColumnChoice;
    data.Samples = report.Samples;
    data.MergedRows = report.MergedRows;
    data.DroppedRows = report.DroppedRows;
    const auto text = [&](F field) { return ShownFieldText(report, field); };
    data.tStart = text(F::tStartEdit);
    data.tEnd = text(F::tEndEdit);
    data.InOffset = text(F::InOffsetEdit);
    data.OutOffset = text(F::OutOffsetEdit);
    data.Step = report.Step;
    data.Type = report.Type;
    data.TypeByHand = report.TypeByHand;
    data.Warnings = RecordWarnings(report);
    if (analysis.Page) {
        const TTextPage& page = *analysis.Page;
        data.Original = ReportCurveOf(page.TimeList, page.InList, page.OutList);
        data.Normalised = ReportCurveOf(page.TimeNormList, page.InNormList, page.OutNormList);
    }
    static constexpr std::array<F, 16> Fields{
        F::KSEdit, F::KISEdit,    F::InEdit,     F::OutEdit, F::TSumEdit, F::TuEdit,  F::TgEdit, F::T1Edit,
        F::TtEdit, F::KRkritEdit, F::TPkritEdit, F::T10Edit, F::T50Edit,  F::T90Edit, F::TaEdit, F::nEdit};
    for (F field : Fields)
        if (report.Enabled[static_cast<std::size_t>(field)])
            data.Characteristics.emplace_back(FieldKey(field), ShownFieldText(report, field));
    for (const TAnalysisNote& note : report.Notes) data.Notes.emplace_back(note.Field, note.Text);
    data.Fits = report.Fits;
    if (report.ClosedLoop) {
        data.Model = report.ClosedLoop->Model;
        data.DerivativeFilter = report.ClosedLoop->DerivativeFilter;
        data.Rows = PresentRows(report);
        const TChosenRule chosen = ChooseRule(report);
        data.Chosen = chosen.Row;
        data.ChosenHeading = "Empfehlung";
        data.ChosenReason = chosen.Reason;
    }
    return data;
}

} // namespace loopsmith::cli
