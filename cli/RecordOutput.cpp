#include "cli/RecordOutput.h"

#include "cli/RecordModels.h"
#include "closedloop/ComparisonTable.h"
#include "common/ZXFormat.h"

#include <algorithm>
#include <array>

namespace loopsmith::cli {
namespace {

using F = TPageField;

// The characteristic values in the order of the table, and the normalisation parameters.
constexpr std::array<TPageField, 16> CharacteristicFields{
    F::KSEdit, F::KISEdit,    F::InEdit,     F::OutEdit, F::TSumEdit, F::TuEdit,  F::TgEdit, F::T1Edit,
    F::TtEdit, F::KRkritEdit, F::TPkritEdit, F::T10Edit, F::T50Edit,  F::T90Edit, F::TaEdit, F::nEdit};
constexpr std::array<TPageField, 4> NormalisationFields{F::tStartEdit, F::tEndEdit, F::InOffsetEdit, F::OutOffsetEdit};

// A field's text as the output shows it: the gains of a reverse-acting process, which the
// fields hold for its mirrored output, with their negative sign.
std::string Text(const TRecordReport& report, TPageField field) {
    const std::string& text = report.Texts[static_cast<std::size_t>(field)];
    const bool gain = field == F::KSEdit || field == F::KISEdit;
    return report.ReverseActing && gain ? NegatedFieldText(text) : text;
}

std::string RuleKR(const TRecordReport& report, const TRuleReport& rule) {
    return report.ReverseActing ? NegatedFieldText(rule.KR) : rule.KR;
}

bool Enabled(const TRecordReport& report, TPageField field) {
    return report.Enabled[static_cast<std::size_t>(field)];
}

// A greyed field belongs to the other process type: it has no value for this record.
std::string FieldJson(const TRecordReport& report, TPageField field) {
    return Enabled(report, field) ? JsonNumber(Text(report, field)) : "null";
}

TJsonObject ClosedLoopModelJson(const TClosedLoopReport& loop) {
    TJsonObject model;
    model.Add("model", ProcessModelKey(loop.Model.Model.Kind));
    if (!loop.Model.Available()) {
        model.Add("error", loop.Model.MissingReason);
        return model;
    }
    for (const auto& [key, value] : ModelParameters(loop.Model.Model)) model.AddRaw(key, JsonFigure(value));
    model.AddRaw("N", JsonFigure(loop.DerivativeFilter));
    return model;
}

// The closed-loop section of the table: the model, then each rule's figures as the dialog
// shows them.
std::string ClosedLoopTable(const TRecordReport& report, const TClosedLoopReport& loop) {
    std::string table = "\nRegelkreis (Modell " + ProcessModelName(loop.Model.Model.Kind);
    if (!loop.Model.Available()) return table + "): " + loop.Model.MissingReason + "\n";
    for (const auto& [key, value] : ModelParameters(loop.Model.Model)) table += ", " + key + " = " + FigureText(value);
    table += "; N = " + FigureText(loop.DerivativeFilter) + ")\n  " + Padded("Verfahren", 34) + Padded("Regler", 8);
    using C = TComparisonColumn;
    for (int c = static_cast<int>(C::Overshoot); c < ComparisonColumnCount; ++c)
        table += FigureCell(ComparisonHeader(static_cast<C>(c)), static_cast<C>(c));
    table += "\n";
    for (std::size_t i = 0; i < report.Rules.size(); ++i) {
        if (!loop.Rows[i]) continue;
        const TRuleReport& rule = report.Rules[i];
        table +=
            "  " + Padded(DesignMethodCaption(rule.Method), 34) + Padded(ControllerTypeCaption(rule.Controller), 8);
        if (!loop.Rows[i]->Failure.empty()) {
            table += loop.Rows[i]->Failure + "\n";
            continue;
        }
        for (int c = static_cast<int>(C::Overshoot); c < ComparisonColumnCount; ++c)
            table += FigureCell(ComparisonCell(*loop.Rows[i], static_cast<C>(c)), static_cast<C>(c));
        table += "\n";
    }
    if (!loop.Model.Available()) return table;
    table += "\nWie er laufen wird (Anti-Windup durch Rückrechnung)\n  " + Padded("Verfahren", 34) +
             Padded("Regler", 8) + AsRunTableHeader() + "\n";
    for (std::size_t i = 0; i < report.Rules.size(); ++i) {
        if (!loop.RowsAsRun[i] || !loop.Rows[i]->Failure.empty()) continue;
        const TRuleReport& rule = report.Rules[i];
        table += "  " + Padded(DesignMethodCaption(rule.Method), 34) +
                 Padded(ControllerTypeCaption(rule.Controller), 8) + AsRunTableLine(*loop.RowsAsRun[i]) + "\n";
    }
    table += ModernTable(loop.Modern);
    table += "\nEmpfehlung: " +
             (loop.Recommended.Method.empty() ? std::string("keine")
                                              : loop.Recommended.Method + " " + loop.Recommended.Controller) +
             " – " + loop.Recommended.Reason + "\n";
    return table;
}

std::string_view StepSourceKey(const TRecordReport& report) {
    if (report.StepApplied.Given.Any()) return "given";
    return report.Step->Source == TStepSource::RecordStart ? "record start" : "found";
}

// The step the record was normalised at, with the values it took.
TJsonObject StepJson(const TRecordReport& report) {
    const TStepFinding& found = *report.Step;
    const TStepNormalisation& applied = report.StepApplied;
    TJsonObject step;
    const auto figure = [](long double value) { return JsonSample(static_cast<double>(value)); };
    step.AddRaw("time", figure(applied.tStart));
    step.AddRaw("input_before", figure(applied.InOffset));
    step.AddRaw("input_after", JsonSample(found.InputAfter));
    step.AddRaw("output_before", figure(applied.OutOffset));
    step.AddRaw("window_end", figure(applied.tEnd));
    step.Add("direction", found.Downward ? "down" : "up");
    step.Add("reverse_acting", found.ReverseActing);
    step.Add("source", StepSourceKey(report));
    step.AddRaw("noise", JsonFigure(found.Noise));
    step.Add("settled", found.Settled);
    step.AddRaw("drift", JsonFigure(found.Drift));
    std::vector<TJsonObject> steps;
    for (const TStepFinding::TListedStep& listed : found.Steps) {
        TJsonObject entry;
        entry.AddRaw("time", JsonSample(listed.Time));
        entry.AddRaw("input_before", JsonSample(listed.InputBefore));
        entry.AddRaw("input_after", JsonSample(listed.InputAfter));
        steps.push_back(entry);
    }
    step.Add("steps", steps);
    return step;
}

} // namespace

std::string ShownFieldText(const TRecordReport& report, TPageField field) {
    return Text(report, field);
}

std::vector<std::string> RecordWarnings(const TRecordReport& report) {
    std::vector<std::string> warnings = report.Warnings;
    warnings.insert(warnings.end(), report.StepWarnings.begin(), report.StepWarnings.end());
    warnings.insert(warnings.end(), report.ModelWarnings.begin(), report.ModelWarnings.end());
    return warnings;
}

TJsonObject RecordJson(const TRecordReport& report) {
    TJsonObject json;
    json.Add("file", report.File);
    json.Add("samples", static_cast<std::int64_t>(report.Samples));
    json.Add("mergedRows", static_cast<std::int64_t>(report.MergedRows));
    json.Add("droppedRows", static_cast<std::int64_t>(report.DroppedRows));
    json.Add("warnings", RecordWarnings(report));
    if (!report.ColumnChoice.empty()) json.Add("columns", report.ColumnChoice);
    if (report.Step)
        json.Add("step", StepJson(report));
    else
        json.AddRaw("step", "null");
    TJsonObject normalisation;
    for (TPageField field : NormalisationFields) normalisation.AddRaw(FieldKey(field), JsonNumber(Text(report, field)));
    json.Add("normalisation", normalisation);
    json.Add("type", ProcessTypeCaption(report.Type));
    json.Add("typeByHand", report.TypeByHand);
    json.Add("type_detected", ProcessTypeCaption(report.TypeDetected));
    json.Add("type_source", TypeSourceKey(report.TypeSource));
    for (TPageField field : CharacteristicFields) json.AddRaw(FieldKey(field), FieldJson(report, field));
    json.AddRaw(FieldKey(F::TEdit), JsonNumber(Text(report, F::TEdit)));
    TJsonObject notes;
    for (const TAnalysisNote& note : report.Notes) notes.Add(note.Field, note.Text);
    json.Add("notes", notes);
    AddModelsJson(json, report);
    if (report.ClosedLoop) json.Add("closed_loop", ClosedLoopModelJson(*report.ClosedLoop));
    std::vector<TJsonObject> rules;
    for (std::size_t i = 0; i < report.Rules.size(); ++i) {
        const TRuleReport& rule = report.Rules[i];
        TJsonObject entry;
        entry.Add("method", DesignMethodCaption(rule.Method));
        entry.Add("controller", ControllerTypeCaption(rule.Controller));
        if (!rule.Ok) {
            entry.Add("reason", rule.Reason);
        } else {
            entry.AddRaw("KR", JsonNumber(RuleKR(report, rule)));
            if (!rule.TN.empty()) entry.AddRaw("TN", JsonNumber(rule.TN));
            if (!rule.TV.empty()) entry.AddRaw("TV", JsonNumber(rule.TV));
            entry.Add("picture", static_cast<std::int64_t>(rule.Picture));
            if (report.ClosedLoop && report.ClosedLoop->Rows[i]) {
                const TRuleComparisonRow& row = *report.ClosedLoop->Rows[i];
                AddLoopFigures(entry, row);
                if (row.Failure.empty()) {
                    AddAsRunFigures(entry, *report.ClosedLoop->RowsAsRun[i]);
                    entry.Add("forms", FormsJson(row.Controller, report.ClosedLoop->Modern.Spans));
                }
            }
        }
        rules.push_back(entry);
    }
    if (report.ClosedLoop && report.ClosedLoop->Model.Available()) {
        const TModernLoops& modern = report.ClosedLoop->Modern;
        for (std::size_t i = 0; i < modern.Rows.size(); ++i)
            rules.push_back(ModernRuleJson(modern.Rows[i], modern.AsRun[i], modern.Spans));
        json.Add("recommended", RecommendedJson(report.ClosedLoop->Recommended));
        json.Add("loop_as_run", AsRunSettingsJson(modern.AsRunChoices));
    }
    json.Add("rules", rules);
    return json;
}

TJsonObject UnreadableJson(std::string_view file, std::string_view error) {
    TJsonObject json;
    json.Add("file", file);
    json.Add("error", error);
    return json;
}

std::string RecordTable(const TRecordReport& report) {
    std::string table = "Datei: " + report.File + "\n";
    table += "Werte: " + std::to_string(report.Samples) + "\n";
    if (!report.ColumnChoice.empty()) table += "Spalten: " + report.ColumnChoice + "\n";
    if (report.Step)
        table +=
            std::string(report.StepApplied.Given.Any() ? "Gefunden (teils ersetzt durch Angaben): " : "Gefunden: ") +
            StepFindingText(*report.Step) + "\n";
    // The reader's notes say what it merged and left out, the normalisation's what the record
    // lacks.
    for (const std::string& warning : RecordWarnings(report)) table += "Hinweis: " + warning + "\n";
    table += "Zeitfenster: t1 = " + Text(report, F::tStartEdit) + ", t2 = " + Text(report, F::tEndEdit) +
             "; Offset: In = " + Text(report, F::InOffsetEdit) + ", Out = " + Text(report, F::OutOffsetEdit) + "\n";
    return table + ResultsTable(report);
}

std::string ResultsTable(const TRecordReport& report) {
    const char* source = report.TypeSource == TTypeSource::ByHand   ? " (von Hand)"
                         : report.TypeSource == TTypeSource::Models ? " (aus den angepassten Modellen)"
                                                                    : "";
    std::string table = "Streckentyp: " + std::string(ProcessTypeCaption(report.Type)) + source + "\n\nKennwerte\n";
    for (TPageField field : CharacteristicFields) {
        if (!Enabled(report, field)) continue;
        table += "  " + Padded(FieldKey(field), 8) + "= " + Text(report, field) + "\n";
    }
    for (const TAnalysisNote& note : report.Notes) table += "  " + Padded(note.Field, 8) + ": " + note.Text + "\n";
    table += ModelsTable(report);

    table +=
        std::string("\nReglerparameter") +
        (report.RulesFromModel ? " (aus den Kennwerten am Modell " + std::string(FitModelName(*report.Fits->Best)) + ")"
                               : std::string()) +
        "\n  " + Padded("Verfahren", 34) + Padded("Regler", 8) + Padded("KR", 12) + Padded("TN", 12) +
        Padded("TV", 12) + "Bild\n";
    if (report.Rules.empty())
        table += "  Für den Streckentyp \"" + std::string(ProcessTypeCaption(report.Type)) +
                 "\" gibt es kein Entwurfsverfahren.\n";
    for (const TRuleReport& rule : report.Rules) {
        table +=
            "  " + Padded(DesignMethodCaption(rule.Method), 34) + Padded(ControllerTypeCaption(rule.Controller), 8);
        if (rule.Ok)
            table += Padded(RuleKR(report, rule), 12) + Padded(rule.TN.empty() ? "-" : rule.TN, 12) +
                     Padded(rule.TV.empty() ? "-" : rule.TV, 12) + std::to_string(rule.Picture) + "\n";
        else
            table += rule.Reason + "\n";
    }
    if (report.ClosedLoop) table += ClosedLoopTable(report, *report.ClosedLoop);
    return table;
}

} // namespace loopsmith::cli
