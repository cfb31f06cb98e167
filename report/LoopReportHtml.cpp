#include "report/LoopReportData.h"

#include "analysis/AnalysisFields.h"

#include "closedloop/ComparisonTable.h"
#include "common/ZXFormat.h"
#include "report/SvgChart.h"
#include "design/ControllerForms.h"
#include "design/LoopsmithDesignPage.h"

#include <array>
#include <ctime>

namespace loopsmith {
namespace {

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

// A parameter as the page's result fields show it.
std::string ResultText(double value) {
    return zx::TrimBlanks(zx::FormatValue("%12.4g", static_cast<long double>(value)));
}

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

std::string Section(std::string_view heading) {
    return "<h2>" + HtmlEscaped(heading) + "</h2>\n";
}

std::string Warnings(const std::vector<std::string>& texts) {
    if (texts.empty()) return {};
    std::string html = "<ul class=\"warnings\">\n";
    for (const std::string& text : texts) html += "<li>" + HtmlEscaped(text) + "</li>\n";
    return html + "</ul>\n";
}

std::string DataSection(const TLoopReportData& data) {
    std::string html = Section("Daten") + Table() + "\n";
    html += Row("Datei", data.Title);
    if (!data.ColumnChoice.empty()) html += Row("Spalten", data.ColumnChoice);
    html += Row("Messwerte", std::to_string(data.Samples));
    if (data.MergedRows > 0) html += Row("Zusammengefasste Zeilen", std::to_string(data.MergedRows));
    if (data.DroppedRows > 0) html += Row("Ausgelassene Zeilen", std::to_string(data.DroppedRows));
    html += Row("Zeitfenster", "t1 = " + zx::TrimBlanks(data.tStart) + ", t2 = " + zx::TrimBlanks(data.tEnd));
    html +=
        Row("Arbeitspunkt", "Eingang " + zx::TrimBlanks(data.InOffset) + ", Ausgang " + zx::TrimBlanks(data.OutOffset));
    if (data.Step) {
        const TStepFinding& step = *data.Step;
        const auto value = [](double v) { return zx::FormatValue("%.4g", static_cast<long double>(v)); };
        html += Row("Sprung", "bei t = " + value(step.Time) + " von " + value(step.InputBefore) + " auf " +
                                  value(step.InputAfter) + (step.Downward ? " (abwärts)" : "") + ", Fenster bis " +
                                  value(step.WindowEnd));
        html += Row("Rauschen des Ausgangs", value(step.Noise));
        if (step.ReverseActing) html += Row("Wirkungsrichtung", "umgekehrt (Ausgang fällt, wenn der Eingang steigt)");
    }
    html += Row("Streckentyp", std::string(ProcessTypeCaption(data.Type)) + (data.TypeByHand ? " (von Hand)" : ""));
    return html + "</table>\n" + Warnings(data.Warnings);
}

std::string RecordSection(const TLoopReportData& data) {
    std::string html = Section(data.Views.empty() ? "Verlauf" : "Ansichten");
    if (!data.Views.empty()) {
        for (const TReportImage& view : data.Views)
            html += "<p class=\"caption\"><b>" + HtmlEscaped(view.Caption) + "</b></p>\n" + Image(view);
        return html;
    }
    const auto chart = [](const TReportCurve& curve, std::string_view title) {
        return "<figure>" +
               SvgChart(
                   {{"Eingang", "#2060c0", curve.Time, curve.Input}, {"Ausgang", "#c03020", curve.Time, curve.Output}},
                   title, "t in s") +
               "</figure>\n";
    };
    return html + chart(data.Original, "Signale original") + chart(data.Normalised, "Signale normiert");
}

std::string CharacteristicsSection(const TLoopReportData& data) {
    std::string html = Section("Kennwerte") + Table() + "\n<tr><th>Kennwert</th><th>Wert</th></tr>\n";
    for (const auto& [name, text] : data.Characteristics)
        html += "<tr><td>" + HtmlEscaped(name) + "</td><td class=\"number\">" + HtmlEscaped(zx::TrimBlanks(text)) +
                "</td></tr>\n";
    html += "</table>\n";
    std::vector<std::string> notes;
    for (const auto& [field, text] : data.Notes) notes.push_back(field + ": " + text);
    return html + Warnings(notes);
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

// A parameter and its standard deviation, where it is known.
std::string WithUncertainty(std::string_view name, double value, const std::optional<double>& sigma) {
    std::string text = std::string(name) + " = " + ResultText(value);
    if (sigma) text += " ± " + ResultText(*sigma);
    return text;
}

std::string ModelsSection(const TLoopReportData& data) {
    if (!data.Fits) return {};
    const TModelFits& fits = *data.Fits;
    std::string html = Section("Modelle");
    if (!fits.Ok) return html + "<p>" + HtmlEscaped(fits.Failure) + "</p>\n";
    html += Table() + "\n<tr><th>Modell</th><th>Parameter</th><th>Fit %</th><th>RMSE</th></tr>\n";
    for (const TModelFit& fit : fits.Models) {
        const bool best = fits.BestFit() == &fit;
        html += best ? "<tr class=\"chosen\">" : "<tr>";
        html += "<td>" + HtmlEscaped(FitModelName(fit.Kind)) + (best ? " (bestes)" : "") + "</td>";
        if (!fit.Ok) {
            html += "<td colspan=\"3\">" + HtmlEscaped(fit.Failure) + "</td></tr>\n";
            continue;
        }
        const TFitModelParameters& p = fit.Parameters;
        const auto sigma = [&](double TFitModelParameters::*member) -> std::optional<double> {
            if (!fit.Uncertainty) return std::nullopt;
            return (*fit.Uncertainty).*member;
        };
        std::string parameters =
            WithUncertainty(IsIntegratingModel(fit.Kind) ? "KIS" : "KS", p.Gain, sigma(&TFitModelParameters::Gain));
        if (fit.Kind != TFitModelKind::ITt)
            parameters += ", " + WithUncertainty("T1", p.T1, sigma(&TFitModelParameters::T1));
        if (fit.Kind == TFitModelKind::PT2Tt)
            parameters += ", " + WithUncertainty("T2", p.T2, sigma(&TFitModelParameters::T2));
        parameters += ", " + WithUncertainty("Tt", p.Tt, sigma(&TFitModelParameters::Tt));
        html += "<td>" + HtmlEscaped(parameters) + "</td><td class=\"number\">" +
                zx::FormatValue("%.1f", static_cast<long double>(fit.FitPercent)) + "</td><td class=\"number\">" +
                HtmlEscaped(ResultText(fit.Rmse)) + "</td></tr>\n";
    }
    html += "</table>\n";
    if (fits.GlitchesDropped > 0)
        html += "<p>" + std::to_string(fits.GlitchesDropped) +
                " einzelne Ausreißer weit außerhalb des Rauschens blieben bei allen Modellen unberücksichtigt.</p>\n";
    return html;
}

std::string DesignSection(const TLoopReportData& data) {
    if (!data.Model) return {};
    std::string html = Section("Entwurf");
    if (!data.Model->Available()) return html + "<p>" + HtmlEscaped(data.Model->MissingReason) + "</p>\n";
    html += "<p>Regelkreis am Modell " + HtmlEscaped(ModelCaption(*data.Model)) + ".</p>\n";
    const TRuleComparisonRow* row = data.ChosenRow();
    if (!row) return html + "<p>" + HtmlEscaped(data.ChosenReason) + "</p>\n";
    html += "<p><b>" + HtmlEscaped(data.ChosenHeading) + ": " + HtmlEscaped(RuleTitle(*row)) + "</b>. " +
            HtmlEscaped(data.ChosenReason) + "</p>\n";
    html += FormsTable(*row, data.DerivativeFilter);
    html += Section("Regelkreis");
    if (data.Loop) return html + Image(*data.Loop) + LoopFigures(*row);
    const TLoopSimulation& simulation = row->Check.Simulation;
    html += "<figure>" +
            SvgChart({{"Führung: y", "#c03020", simulation.SetPoint.Time, simulation.SetPoint.Output},
                      {"Störung am Prozesseingang: y", "#2060c0", simulation.Disturbance.Time,
                       simulation.Disturbance.Output}},
                     RuleTitle(*row), "t in s") +
            "</figure>\n";
    return html + LoopFigures(*row);
}

std::string ComparisonSection(const TLoopReportData& data) {
    if (!data.Model || !data.Model->Available() || data.Rows.empty()) return {};
    using C = TComparisonColumn;
    // The columns that decide between rules; the dialog and the command line show the rest.
    static constexpr std::array<C, 10> Columns{
        C::Rule,           C::KR,          C::TN, C::TV,        C::Overshoot, C::Settling2,
        C::IaeDisturbance, C::PhaseMargin, C::Ms, C::Robustness};
    // Widths as attributes: the printed document gives a column only what its widest word needs.
    std::string html = Section("Vergleich aller Regeln") + Table("comparison") + "\n<tr><th width=\"6%\">Regler</th>";
    for (C column : Columns)
        html += std::string(column == C::Rule ? "<th width=\"25%\">" : "<th width=\"7.6%\">") +
                HtmlEscaped(ComparisonHeader(column)) + "</th>";
    html += "</tr>\n";
    for (const TRuleComparisonRow& row : data.Rows) {
        html += &row == data.ChosenRow() ? "<tr class=\"chosen\">" : "<tr>";
        html += "<td>" + HtmlEscaped(ControllerTypeCaption(row.Page.Controller)) + "</td>";
        for (C column : Columns) {
            html +=
                column == C::Rule || column == C::Stable || column == C::Robustness ? "<td>" : "<td class=\"number\">";
            html += HtmlEscaped(column == C::Rule ? RuleLabel(row) : ComparisonCell(row, column)) + "</td>";
        }
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

} // namespace

TReportCurve ReportCurveOf(const zx::TSingleList& time, const zx::TSingleList& input, const zx::TSingleList& output) {
    const auto doubles = [](const zx::TSingleList& list) {
        std::vector<double> values(static_cast<std::size_t>(list.Count()));
        for (int i = 0; i < list.Count(); ++i) values[static_cast<std::size_t>(i)] = list.Value(i);
        return values;
    };
    return {doubles(time), doubles(input), doubles(output)};
}

std::string RuleLabel(const TRuleComparisonRow& row) {
    return row.Method.empty() ? row.Name : row.Method;
}

std::string RuleTitle(const TRuleComparisonRow& row) {
    return RuleLabel(row) + ", " + std::string(ControllerTypeCaption(row.Page.Controller));
}

std::string HtmlEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

std::string GermanDate() {
    static constexpr std::array<const char*, 12> Months{"Januar",    "Februar", "März",     "April",
                                                        "Mai",       "Juni",    "Juli",     "August",
                                                        "September", "Oktober", "November", "Dezember"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_mday) + ". " + Months[static_cast<std::size_t>(local.tm_mon)] + " " +
           std::to_string(local.tm_year + 1900);
}

std::string LoopReportHtml(const TLoopReportData& data) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>Reglerentwurf " +
                       HtmlEscaped(data.Title) + "</title>\n<style>\n" + std::string(Style) +
                       "\n</style>\n</head>\n<body>\n<h1>Reglerentwurf</h1>\n<p class=\"date\">" +
                       HtmlEscaped(data.Title) + " · " + HtmlEscaped(data.Date) + "</p>\n";
    if (!data.Project.empty()) {
        html += Section("Projekt") + Table() + "\n";
        for (const auto& [label, text] : data.Project) html += Row(label, text);
        html += "</table>\n";
    }
    html += DataSection(data);
    if (!data.Error.empty()) return html + "<p>" + HtmlEscaped(data.Error) + "</p>\n</body>\n</html>\n";
    html += RecordSection(data);
    html += CharacteristicsSection(data);
    html += ModelsSection(data);
    html += DesignSection(data);
    html += ComparisonSection(data);
    return html + "</body>\n</html>\n";
}

} // namespace loopsmith
