#include "cli/LoopReport.h"

#include "cli/AuditTable.h"
#include "cli/RecordOutput.h"
#include "cli/SvgChart.h"
#include "closedloop/ComparisonTable.h"
#include "closedloop/ModernComparison.h"
#include "common/ZXFormat.h"
#include "design/ControllerForms.h"
#include "design/LoopsmithDesignPage.h"

#include <array>
#include <ctime>

namespace loopsmith::cli {
namespace {

using F = TPageField;

constexpr std::string_view Style = R"(@page{size:A4;margin:18mm 16mm}
body{font-family:"Liberation Sans",Arial,sans-serif;font-size:10.5pt;color:#202020;max-width:180mm;margin:0 auto}
h1{font-size:17pt;margin:0 0 2pt}
h2{font-size:12.5pt;margin:16pt 0 5pt;border-bottom:1px solid #b0b8c8;break-after:avoid}
p.date{margin:0 0 10pt;color:#505050}
table{border-collapse:collapse;margin:2pt 0 6pt}
th,td{border:1px solid #c8c8c8;padding:2pt 5pt;text-align:left}
th{background:#e8ecf4}
td.number{text-align:right;font-variant-numeric:tabular-nums}
table.comparison{font-size:8pt}
tr.chosen td{background:#fff4c8}
ul.warnings li{color:#8a3000}
figure,p.picture{margin:4pt 0;break-inside:avoid}
p.caption{margin:8pt 0 0;break-after:avoid}
svg{max-width:100%;height:auto})";

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A parameter as the page's result fields show it.
std::string ResultText(double value) { return Trimmed(zx::FormatValue("%12.4g", static_cast<long double>(value))); }

std::string Row(std::string_view label, std::string_view value) {
    return "<tr><th>" + HtmlEscaped(label) + "</th><td>" + HtmlEscaped(value) + "</td></tr>\n";
}

// Borders as attributes too, for the document that prints the report, which knows little CSS.
std::string Table(std::string_view cssClass = {}) {
    return "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"" +
           (cssClass.empty() ? std::string() : " class=\"" + std::string(cssClass) + "\" width=\"100%\"") + ">";
}

std::string Image(const TReportImage& image) {
    return "<p class=\"picture\"><img src=\"" + HtmlEscaped(image.Source) + "\" width=\"" +
           std::to_string(image.Width) + "\" height=\"" + std::to_string(image.Height) + "\" alt=\"" +
           HtmlEscaped(image.Caption) + "\"></p>\n";
}

std::string Section(std::string_view heading) { return "<h2>" + HtmlEscaped(heading) + "</h2>\n"; }

std::vector<double> Doubles(const zx::TSingleList& list) {
    std::vector<double> values(static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) values[static_cast<std::size_t>(i)] = list.Value(i);
    return values;
}

std::string DataSection(const TFileAnalysis& analysis) {
    const TRecordReport& report = analysis.Report;
    const auto text = [&](F field) { return report.Texts[static_cast<std::size_t>(field)]; };
    std::string html = Section("Daten") + Table() + "\n";
    html += Row("Datei", report.File);
    if (!report.ColumnChoice.empty()) html += Row("Spalten", report.ColumnChoice);
    html += Row("Messwerte", std::to_string(report.Samples));
    if (report.MergedRows > 0) html += Row("Zusammengefasste Zeilen", std::to_string(report.MergedRows));
    if (report.DroppedRows > 0) html += Row("Ausgelassene Zeilen", std::to_string(report.DroppedRows));
    html += Row("Zeitfenster", "t1 = " + Trimmed(text(F::tStartEdit)) + ", t2 = " + Trimmed(text(F::tEndEdit)));
    html += Row("Arbeitspunkt", "Eingang " + Trimmed(text(F::InOffsetEdit)) + ", Ausgang " + Trimmed(text(F::OutOffsetEdit)));
    if (report.Step) {
        const TStepFinding& step = *report.Step;
        const auto value = [](double v) { return zx::FormatValue("%.4g", static_cast<long double>(v)); };
        html += Row("Sprung", "bei t = " + value(step.Time) + " von " + value(step.InputBefore) + " auf " +
                                  value(step.InputAfter) + (step.Downward ? " (abwärts)" : "") + ", Fenster bis " +
                                  value(step.WindowEnd));
        html += Row("Rauschen des Ausgangs", value(step.Noise));
        if (step.ReverseActing) html += Row("Wirkungsrichtung", "umgekehrt (Ausgang fällt, wenn der Eingang steigt)");
    }
    html += Row("Streckentyp", std::string(ProcessTypeCaption(report.Type)) + (report.TypeByHand ? " (von Hand)" : ""));
    html += "</table>\n";
    std::vector<std::string> warnings = report.Warnings;
    warnings.insert(warnings.end(), report.StepWarnings.begin(), report.StepWarnings.end());
    if (!warnings.empty()) {
        html += "<ul class=\"warnings\">\n";
        for (const std::string& warning : warnings) html += "<li>" + HtmlEscaped(warning) + "</li>\n";
        html += "</ul>\n";
    }
    return html;
}

std::string RecordSection(const TFileAnalysis& analysis, const TReportContext& context) {
    if (!analysis.Page) return {};
    const TTextPage& page = *analysis.Page;
    std::string html = Section(context.Views.empty() ? "Verlauf" : "Ansichten");
    if (!context.Views.empty()) {
        for (const TReportImage& view : context.Views)
            html += "<p class=\"caption\"><b>" + HtmlEscaped(view.Caption) + "</b></p>\n" + Image(view);
        return html;
    }
    html += "<figure>" +
            SvgChart({{"Eingang", "#2060c0", Doubles(page.TimeList), Doubles(page.InList)},
                      {"Ausgang", "#c03020", Doubles(page.TimeList), Doubles(page.OutList)}},
                     "Signale original", "t in s") +
            "</figure>\n";
    html += "<figure>" +
            SvgChart({{"Eingang", "#2060c0", Doubles(page.TimeNormList), Doubles(page.InNormList)},
                      {"Ausgang", "#c03020", Doubles(page.TimeNormList), Doubles(page.OutNormList)}},
                     "Signale normiert", "t in s") +
            "</figure>\n";
    return html;
}

std::string CharacteristicsSection(const TRecordReport& report) {
    static constexpr std::array<F, 16> Fields{F::KSEdit,     F::KISEdit,    F::InEdit,  F::OutEdit, F::TSumEdit, F::TuEdit,
                                             F::TgEdit,     F::T1Edit,     F::TtEdit,  F::KRkritEdit, F::TPkritEdit,
                                             F::T10Edit,    F::T50Edit,    F::T90Edit, F::TaEdit,  F::nEdit};
    std::string html = Section("Kennwerte") + Table() + "\n<tr><th>Kennwert</th><th>Wert</th></tr>\n";
    for (F field : Fields) {
        if (!report.Enabled[static_cast<std::size_t>(field)]) continue;
        html += "<tr><td>" + HtmlEscaped(FieldKey(field)) + "</td><td class=\"number\">" +
                HtmlEscaped(Trimmed(report.Texts[static_cast<std::size_t>(field)])) + "</td></tr>\n";
    }
    html += "</table>\n";
    if (!report.Notes.empty()) {
        html += "<ul class=\"warnings\">\n";
        for (const TAnalysisNote& note : report.Notes)
            html += "<li>" + HtmlEscaped(note.Field) + ": " + HtmlEscaped(note.Text) + "</li>\n";
        html += "</ul>\n";
    }
    return html;
}

std::string RuleTitle(const TRuleComparisonRow& row) {
    return RuleLabel(row) + ", " + std::string(ControllerTypeCaption(row.Key.Controller));
}

std::string FormsTable(const TRuleComparisonRow& row, double derivativeFilter) {
    TIdealForm ideal{double(row.KR), double(row.TN.value_or(0.0L)), double(row.TV.value_or(0.0L))};
    const TControllerForms forms = ControllerFormsOf(ideal, derivativeFilter);
    std::string html = Table() + "\n<tr><th>Form</th><th>Parameter</th></tr>\n";
    auto cell = [](std::string_view name, double value) { return std::string(name) + " = " + ResultText(value); };
    std::string idealText = cell("KR", ideal.KR);
    if (row.TN) idealText += ", " + cell("TN", ideal.TN) + " s";
    if (row.TV) idealText += ", " + cell("TV", ideal.TV) + " s";
    html += Row("Ideal (KR, TN, TV)", idealText);
    std::string parallel = cell("KP", forms.Parallel.KP);
    if (row.TN) parallel += ", " + cell("KI", forms.Parallel.KI) + " 1/s";
    if (row.TV) parallel += ", " + cell("KD", forms.Parallel.KD) + " s";
    html += Row("Parallel (KP, KI, KD)", parallel);
    if (forms.Series && row.TV)
        html += Row("Seriell (KR', TN', TV')", cell("KR'", forms.Series->KR) + ", " + cell("TN'", forms.Series->TN) +
                                                    " s, " + cell("TV'", forms.Series->TV) + " s");
    if (forms.XPPercent) html += Row("Proportionalbereich XP", ResultText(*forms.XPPercent) + " %");
    if (forms.TNMinutes && row.TN) html += Row("TN in min", ResultText(*forms.TNMinutes));
    if (forms.RepeatsPerMinute && row.TN) html += Row("Wiederholungen je min", ResultText(*forms.RepeatsPerMinute));
    if (forms.TVMinutes && row.TV) html += Row("TV in min", ResultText(*forms.TVMinutes));
    if (forms.Tf && row.TV) html += Row("Filterzeit TV/N", ResultText(*forms.Tf) + " s");
    return html + "</table>\n";
}

std::string LoopFigures(const TRuleComparisonRow& row) {
    using C = TComparisonColumn;
    std::string html = Table() + "\n";
    for (C column : {C::Stable, C::Robustness, C::Overshoot, C::RiseTime, C::Settling2, C::IaeSetPoint,
                     C::IaeDisturbance, C::GainMargin, C::PhaseMargin, C::Ms})
        html += Row(ComparisonHeader(column), ComparisonCell(row, column));
    return html + "</table>\n";
}

std::string DesignSection(const TRecordReport& report, const TReportContext& context) {
    if (!report.ClosedLoop) return {};
    const TClosedLoopReport& loop = *report.ClosedLoop;
    std::string html = Section("Entwurf");
    if (!loop.Model.Available()) return html + "<p>" + HtmlEscaped(loop.Model.MissingReason) + "</p>\n";
    std::string model = ProcessModelName(loop.Model.Model.Kind);
    for (const auto& [key, value] : ModelParameters(loop.Model.Model)) model += ", " + key + " = " + FigureText(value);
    html += "<p>Regelkreis am Modell " + HtmlEscaped(model) + ".</p>\n";
    const TChosenRule chosen = ChooseRule(report, context.MsMax);
    if (!chosen.Row) return html + "<p>" + HtmlEscaped(chosen.Reason) + "</p>\n";
    const TRuleComparisonRow& row = *chosen.Row;
    html += "<p><b>Empfehlung: " + HtmlEscaped(RuleTitle(row)) + "</b>. " + HtmlEscaped(chosen.Reason) + "</p>\n";
    html += FormsTable(row, loop.DerivativeFilter);
    html += Section("Regelkreis");
    const TLoopSimulation& simulation = row.Check.Simulation;
    if (context.Loop) return html + Image(*context.Loop) + LoopFigures(row);
    html += "<figure>" +
            SvgChart({{"Führung: y", "#c03020", simulation.SetPoint.Time, simulation.SetPoint.Output},
                      {"Störung am Prozesseingang: y", "#2060c0", simulation.Disturbance.Time,
                       simulation.Disturbance.Output}},
                     RuleTitle(row), "t in s") +
            "</figure>\n";
    html += LoopFigures(row);
    return html;
}

std::string ComparisonSection(const TRecordReport& report, const TReportContext& context) {
    if (!report.ClosedLoop || !report.ClosedLoop->Model.Available()) return {};
    using C = TComparisonColumn;
    const TChosenRule chosen = ChooseRule(report, context.MsMax);
    // The columns that decide between rules; the dialog and the command line show the rest.
    static constexpr std::array<C, 10> Columns{C::Rule,      C::KR,        C::TN,             C::TV, C::Overshoot,
                                               C::Settling2, C::IaeDisturbance, C::PhaseMargin, C::Ms, C::Robustness};
    // Widths as attributes: the printed document gives a column only what its widest word needs.
    std::string html = Section("Vergleich aller Regeln") + Table("comparison") + "\n<tr><th width=\"6%\">Regler</th>";
    for (C column : Columns)
        html += std::string(column == C::Rule ? "<th width=\"25%\">" : "<th width=\"7.6%\">") +
                HtmlEscaped(ComparisonHeader(column)) + "</th>";
    html += "</tr>\n";
    for (const std::optional<TRuleComparisonRow>& row : report.ClosedLoop->Rows) {
        if (!row) continue;
        html += &*row == chosen.Row ? "<tr class=\"chosen\">" : "<tr>";
        html += "<td>" + HtmlEscaped(ControllerTypeCaption(row->Key.Controller)) + "</td>";
        for (C column : Columns) {
            html += column == C::Rule || column == C::Stable || column == C::Robustness ? "<td>" : "<td class=\"number\">";
            html += HtmlEscaped(column == C::Rule ? RuleLabel(*row) : ComparisonCell(*row, column)) +
                    "</td>";
        }
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

} // namespace

std::string RuleLabel(const TRuleComparisonRow& row) { return row.Method.empty() ? row.Name : row.Method; }

TChosenRule ChooseRule(const TRecordReport& report, double msMax) {
    TChosenRule chosen;
    if (!report.ClosedLoop || !report.ClosedLoop->Model.Available()) {
        chosen.Reason = "Ohne Regelkreisprüfung gibt es keine Empfehlung.";
        return chosen;
    }
    std::vector<TRuleComparisonRow> rows;
    std::vector<const TRuleComparisonRow*> origin;
    for (const std::optional<TRuleComparisonRow>& row : report.ClosedLoop->Rows)
        if (row) {
            rows.push_back(*row);
            origin.push_back(&*row);
        }
    const TRecommendation recommendation = Recommend(rows, msMax);
    chosen.Reason = recommendation.Reason;
    if (recommendation.Row >= 0) chosen.Row = origin[static_cast<std::size_t>(recommendation.Row)];
    return chosen;
}

std::string GermanDate() {
    static constexpr std::array<const char*, 12> Months{"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_mday) + ". " + Months[static_cast<std::size_t>(local.tm_mon)] + " " +
           std::to_string(local.tm_year + 1900);
}

std::string LoopReportHtml(const TFileAnalysis& analysis, const TReportContext& context) {
    const TRecordReport& report = analysis.Report;
    std::string html = "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>Reglerentwurf " +
                       HtmlEscaped(report.File) + "</title>\n<style>\n" + std::string(Style) +
                       "\n</style>\n</head>\n<body>\n<h1>Reglerentwurf</h1>\n<p class=\"date\">" +
                       HtmlEscaped(report.File) + " · " + HtmlEscaped(context.Date) + "</p>\n";
    if (!context.Project.empty()) {
        html += Section("Projekt") + Table() + "\n";
        for (const auto& [label, text] : context.Project) html += Row(label, text);
        html += "</table>\n";
    }
    html += DataSection(analysis);
    if (!analysis.Ok()) return html + "<p>" + HtmlEscaped(analysis.Error) + "</p>\n</body>\n</html>\n";
    html += RecordSection(analysis, context);
    html += CharacteristicsSection(report);
    html += DesignSection(report, context);
    html += ComparisonSection(report, context);
    return html + "</body>\n</html>\n";
}

} // namespace loopsmith::cli
