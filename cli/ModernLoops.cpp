#include "cli/ModernLoops.h"

#include "closedloop/ComparisonTable.h"
#include "design/LoopsmithDesignPage.h"

#include <algorithm>

namespace loopsmith::cli {
namespace {

TIdealForm IdealOf(const TController& c) {
    return {c.KR, c.Integral ? c.TN : 0.0, c.Derivative ? c.TV : 0.0};
}

std::string ControllerCaptionOf(const TRuleComparisonRow& row) {
    return std::string(ControllerTypeCaption(row.Page.Controller));
}

} // namespace

namespace {

// Umlauts take two bytes but one column.
std::size_t Columns(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

std::string Padded(std::string_view text, std::size_t width) {
    std::string padded(text);
    const std::size_t columns = Columns(padded);
    if (columns < width) padded.append(width - columns, ' ');
    return padded;
}

std::string FigureCell(std::string_view text, TComparisonColumn column) {
    return Padded(text, std::max<std::size_t>(12, Columns(ComparisonHeader(column)))) + " ";
}

TModernLoops CheckModernLoops(const TProcessModel& model, const TDesignChoices& choices, const TLoopAsRunChoices& asRun,
                              double derivativeFilter) {
    TModernLoops loops;
    const TModernChoices modern = ModernChoicesOf(choices, derivativeFilter);
    loops.MsMax = modern.Optimum.MsMax;
    loops.Spans = SpansOf(choices);
    loops.AsRunChoices = asRun;
    for (TControllerType type : {ctPI, ctPID})
        for (TRuleComparisonRow& row : CompareModernRules(model, type, modern)) loops.Rows.push_back(std::move(row));
    for (const TRuleComparisonRow& row : loops.Rows) loops.AsRun.push_back(AsRunOf(model, row, asRun));
    return loops;
}

TLoopAsRun AsRunOf(const TProcessModel& model, const TRuleComparisonRow& row, const TLoopAsRunChoices& choices) {
    if (!row.Failure.empty()) {
        TLoopAsRun run;
        run.Failure = row.Failure;
        return run;
    }
    return RunLoopAsItWill(model, row.Controller, row.Check, choices);
}

TRecommended RecommendedOf(std::span<const TRuleComparisonRow* const> rows, double msMax) {
    std::vector<TRuleComparisonRow> copies;
    copies.reserve(rows.size());
    for (const TRuleComparisonRow* row : rows) copies.push_back(*row);
    const TRecommendation recommendation = Recommend(copies, msMax);
    TRecommended recommended;
    recommended.Reason = recommendation.Reason;
    if (recommendation.Row >= 0) {
        const TRuleComparisonRow& row = *rows[static_cast<std::size_t>(recommendation.Row)];
        recommended.Method = row.Method.empty() ? row.Name : row.Method;
        recommended.Controller = ControllerCaptionOf(row);
    }
    return recommended;
}

TJsonObject RecommendedJson(const TRecommended& r) {
    TJsonObject json;
    json.AddRaw("method", r.Method.empty() ? "null" : JsonString(r.Method));
    json.AddRaw("controller", r.Controller.empty() ? "null" : JsonString(r.Controller));
    json.Add("reason", r.Reason);
    return json;
}

void AddLoopFigures(TJsonObject& entry, const TRuleComparisonRow& row) {
    if (!row.Failure.empty()) {
        entry.Add("closed_loop_reason", row.Failure);
        return;
    }
    const TLoopFigures& f = row.Check.Figures;
    const std::pair<const char*, std::optional<double>> figures[] = {
        {"overshoot_percent", f.OvershootPercent}, {"rise_time", f.RiseTime},
        {"settling_time_2", f.SettlingTime2},      {"settling_time_5", f.SettlingTime5},
        {"remaining_error", f.RemainingError},     {"iae_setpoint", f.IaeSetPoint},
        {"iae_disturbance", f.IaeDisturbance},     {"peak_disturbance", f.PeakDisturbance},
        {"gain_margin", f.Margins.GainMargin},     {"phase_margin_deg", f.Margins.PhaseMarginDeg},
        {"delay_margin", f.Margins.DelayMargin},   {"Ms", f.Margins.Ms}};
    for (const auto& [key, value] : figures) entry.AddRaw(key, JsonFigure(value));
    entry.Add("stable", f.Stable);
    entry.Add("weakly_robust", f.Stable && WeaklyRobust(f));
}

void AddAsRunFigures(TJsonObject& entry, const TLoopAsRun& run) {
    TJsonObject json;
    if (!run.Failure.empty()) {
        json.Add("reason", run.Failure);
    } else {
        json.AddRaw("setpoint_step", JsonFigure(run.SetPointStep));
        json.AddRaw("overshoot_percent", JsonFigure(run.OvershootPercent));
        json.AddRaw("settling_time_2", JsonFigure(run.SettlingTime2));
        json.AddRaw("iae_setpoint", JsonFigure(run.Iae));
        json.Add("saturated", run.Saturated);
        json.AddRaw("noise_std_u", JsonFigure(run.NoiseStdU));
    }
    entry.Add("as_run", json);
}

TJsonObject FormsJson(const TController& controller, const TSpans& spans) {
    const TControllerForms forms = ControllerFormsOf(IdealOf(controller), controller.N, spans);
    auto form = [](const char* a, double x, const char* b, double y, const char* c, double z) {
        TJsonObject json;
        json.AddRaw(a, JsonFigure(x));
        json.AddRaw(b, JsonFigure(y));
        json.AddRaw(c, JsonFigure(z));
        return json;
    };
    TJsonObject json;
    json.Add("ideal", form("KR", forms.Ideal.KR, "TN", forms.Ideal.TN, "TV", forms.Ideal.TV));
    json.Add("parallel", form("KP", forms.Parallel.KP, "KI", forms.Parallel.KI, "KD", forms.Parallel.KD));
    if (forms.Series)
        json.Add("series", form("KR", forms.Series->KR, "TN", forms.Series->TN, "TV", forms.Series->TV));
    else
        json.AddRaw("series", "null");
    json.AddRaw("XP_percent", JsonFigure(forms.XPPercent));
    json.AddRaw("TN_min", JsonFigure(forms.TNMinutes));
    json.AddRaw("TV_min", JsonFigure(forms.TVMinutes));
    json.AddRaw("repeats_per_min", JsonFigure(forms.RepeatsPerMinute));
    json.AddRaw("Tf", JsonFigure(forms.Tf));
    return json;
}

TJsonObject AsRunSettingsJson(const TLoopAsRunChoices& c) {
    TJsonObject json;
    if (c.Limits) {
        json.AddRaw("limits", "[" + JsonFigure(c.Limits->Low) + "," + JsonFigure(c.Limits->High) + "]");
        json.AddRaw("operating_point", JsonFigure(c.Limits->OperatingPoint));
    } else {
        json.AddRaw("limits", "null");
    }
    json.Add("anti_windup", "back-calculation");
    json.AddRaw("setpoint_weight", JsonFigure(c.SetPointWeight));
    json.Add("derivative", c.Derivative == TDerivativeInput::Measurement ? "measurement" : "error");
    json.AddRaw("noise_std_y", JsonFigure(c.NoiseStd));
    return json;
}

TJsonObject ModernRuleJson(const TRuleComparisonRow& row, const TLoopAsRun& run, const TSpans& spans) {
    TJsonObject entry;
    entry.Add("method", row.Method);
    entry.Add("controller", ControllerCaptionOf(row));
    entry.Add("name", row.Name);
    if (!row.Note.empty()) entry.Add("note", row.Note);
    if (!row.Failure.empty()) {
        entry.Add("reason", row.Failure);
        return entry;
    }
    entry.AddRaw("KR", JsonFigure(row.KR));
    entry.AddRaw("TN", JsonFigure(row.TN));
    if (row.TV) entry.AddRaw("TV", JsonFigure(row.TV));
    AddLoopFigures(entry, row);
    AddAsRunFigures(entry, run);
    entry.Add("forms", FormsJson(row.Controller, spans));
    return entry;
}

std::string AsRunTableHeader() {
    return Padded("begr. Übersch./%", 17) + Padded("begr. Ausr. 2%", 15) + Padded("begr. IAE", 12) +
           Padded("sättigt", 9) + "σu";
}

std::string AsRunTableLine(const TLoopAsRun& run) {
    if (!run.Failure.empty()) return run.Failure;
    return Padded(FigureText(run.OvershootPercent), 17) + Padded(FigureText(run.SettlingTime2), 15) +
           Padded(FigureText(run.Iae), 12) + Padded(run.Saturated ? "ja" : "nein", 9) + FigureText(run.NoiseStdU);
}

std::string FormsTableHeader() {
    return Padded("KP", 11) + Padded("KI", 11) + Padded("KD", 11) + Padded("seriell KR/TN/TV", 28) +
           Padded("XP/%", 10) + Padded("TN/min", 10) + Padded("TV/min", 10) + Padded("Wdh./min", 10) + "Tf";
}

std::string FormsTableLine(const std::string& name, const TController& controller, const TSpans& spans) {
    const TControllerForms f = ControllerFormsOf(IdealOf(controller), controller.N, spans);
    const std::string series =
        f.Series ? FigureText(f.Series->KR) + "/" + FigureText(f.Series->TN) + "/" + FigureText(f.Series->TV) : "–";
    return "  " + Padded(name, 34) + Padded(FigureText(f.Parallel.KP), 11) + Padded(FigureText(f.Parallel.KI), 11) +
           Padded(FigureText(f.Parallel.KD), 11) + Padded(series, 28) + Padded(FigureText(f.XPPercent), 10) +
           Padded(FigureText(f.TNMinutes), 10) + Padded(FigureText(f.TVMinutes), 10) +
           Padded(FigureText(f.RepeatsPerMinute), 10) + FigureText(f.Tf) + "\n";
}

std::string ModernTable(const TModernLoops& loops) {
    using C = TComparisonColumn;
    std::string table = "\nHeutige Regeln und Optimum\n  " + Padded("Verfahren", 34) + Padded("Regler", 8) +
                        Padded("KR", 12) + Padded("TN", 12) + Padded("TV", 12);
    for (int c = static_cast<int>(C::Overshoot); c < ComparisonColumnCount; ++c)
        table += FigureCell(ComparisonHeader(static_cast<C>(c)), static_cast<C>(c));
    table += "\n";
    for (const TRuleComparisonRow& row : loops.Rows) {
        table += "  " + Padded(row.Name, 34) + Padded(ControllerCaptionOf(row), 8);
        if (!row.Failure.empty()) {
            table += row.Failure + "\n";
            continue;
        }
        for (C c : {C::KR, C::TN, C::TV}) table += Padded(ComparisonCell(row, c), 12);
        for (int c = static_cast<int>(C::Overshoot); c < ComparisonColumnCount; ++c)
            table += FigureCell(ComparisonCell(row, static_cast<C>(c)), static_cast<C>(c));
        if (!row.Note.empty()) table += " (" + row.Note + ")";
        table += "\n";
    }
    table += "\nWie er laufen wird (Anti-Windup durch Rückrechnung)\n  " + Padded("Verfahren", 34) +
             Padded("Regler", 8) + AsRunTableHeader() + "\n";
    for (std::size_t i = 0; i < loops.Rows.size(); ++i) {
        if (!loops.Rows[i].Failure.empty()) continue;
        table += "  " + Padded(loops.Rows[i].Name, 34) + Padded(ControllerCaptionOf(loops.Rows[i]), 8) +
                 AsRunTableLine(loops.AsRun[i]) + "\n";
    }
    table += "\nReglerformen\n  " + Padded("Verfahren", 34) + FormsTableHeader() + "\n";
    for (const TRuleComparisonRow& row : loops.Rows)
        if (row.Failure.empty())
            table += FormsTableLine(row.Name + " " + ControllerCaptionOf(row), row.Controller, loops.Spans);
    return table;
}

} // namespace loopsmith::cli
