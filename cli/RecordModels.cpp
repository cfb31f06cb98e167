#include "cli/RecordModels.h"

#include "cli/ModernLoops.h"
#include "closedloop/ComparisonTable.h"
#include "common/ZXFormat.h"
#include "page/ModelTakeOver.h"
#include "page/ProcessTypeChoice.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace loopsmith::cli {
namespace {

using TValue = std::optional<double> TCharacteristicValues::*;

// A measured value, by its field and the note key of the analysis that writes it.
struct TMeasuredField {
    TValue Value;
    TPageField Field;
    const char* NoteKey;
};

constexpr TMeasuredField MeasuredFields[] = {
    {&TCharacteristicValues::KS, TPageField::KSEdit, "KS"},
    {&TCharacteristicValues::KIS, TPageField::KISEdit, "KS"},
    {&TCharacteristicValues::TSum, TPageField::TSumEdit, "TSum"},
    {&TCharacteristicValues::Tu, TPageField::TuEdit, "Tu"},
    {&TCharacteristicValues::Tg, TPageField::TgEdit, "Tu"},
    {&TCharacteristicValues::T1, TPageField::T1Edit, "T1"},
    {&TCharacteristicValues::Tt, TPageField::TtEdit, "T1"},
    {&TCharacteristicValues::T10, TPageField::T10Edit, "n"},
    {&TCharacteristicValues::T50, TPageField::T50Edit, "n"},
    {&TCharacteristicValues::T90, TPageField::T90Edit, "n"},
    {&TCharacteristicValues::Ta, TPageField::TaEdit, "n"},
};

// The keys of "characteristics_from_model" and the table's line, gains last.
constexpr std::pair<const char*, TValue> ModelCharacteristicKeys[] = {
    {"Tu", &TCharacteristicValues::Tu},   {"Tg", &TCharacteristicValues::Tg},   {"TSum", &TCharacteristicValues::TSum},
    {"T10", &TCharacteristicValues::T10}, {"T50", &TCharacteristicValues::T50}, {"T90", &TCharacteristicValues::T90},
    {"Ta", &TCharacteristicValues::Ta},
};

TCharacteristicValues MeasuredValues(const TRecordReport& report, TTextPage& page) {
    TCharacteristicValues measured;
    for (const TMeasuredField& m : MeasuredFields) {
        const bool noted = std::any_of(report.Notes.begin(), report.Notes.end(),
                                       [&](const TAnalysisNote& note) { return note.Field == m.NoteKey; });
        if (noted || !page.Fields.IsEnabled(m.Field)) continue;
        measured.*(m.Value) = static_cast<double>(page.Fields.RealValue(m.Field));
    }
    return measured;
}

// The gains of a reverse-acting process carry the sign that the mirrored record lacks.
double Signed(const TRecordReport& report, double gain) {
    return report.ReverseActing ? -gain : gain;
}

// The parameters of a model by their names, its gain signed.
std::vector<std::pair<std::string, double>> Parameters(const TRecordReport& report, const TModelFit& fit,
                                                       const TFitModelParameters& p, bool uncertainty) {
    const bool integrating = IsIntegratingModel(fit.Kind);
    std::vector<std::pair<std::string, double>> out;
    out.emplace_back(integrating ? "KIS" : "KS", uncertainty ? p.Gain : Signed(report, p.Gain));
    if (fit.Kind != TFitModelKind::ITt) out.emplace_back("T1", p.T1);
    if (fit.Kind == TFitModelKind::PT2Tt) out.emplace_back("T2", p.T2);
    out.emplace_back("Tt", p.Tt);
    return out;
}

std::string BestName(const TRecordReport& report) {
    const TModelFit* best = report.Fits ? report.Fits->BestFit() : nullptr;
    return best ? std::string(FitModelName(best->Kind)) : std::string();
}

} // namespace

void FitRecordModels(TRecordReport& report, TTextPage& page) {
    if (!report.Fits) report.Fits = FitPageModels(page.Page);
    const TModelFits& fits = *report.Fits;
    if (!fits.Ok) {
        report.ModelWarnings.push_back("Modellanpassung: " + fits.Failure);
        return;
    }
    if (fits.GlitchesDropped > 0)
        report.ModelWarnings.push_back("Modellanpassung: " + std::to_string(fits.GlitchesDropped) +
                                       (fits.GlitchesDropped == 1 ? " einzelner Ausreißer" : " einzelne Ausreißer") +
                                       " ausgelassen");
    const TModelFit* best = fits.BestFit();
    if (!best) return;
    // Only the notes read the spread of the values, and only where it decides them.
    report.FromModel = ValuesOfModel(*best, fits.RecordSpan);
    if (best->FitPercent < UsableFitPercent) return;
    const int count = page.TimeNormList.Count();
    const double step = count > 1 ? fits.RecordSpan / (count - 1) : 0.0;
    for (std::string& note :
         ModelDeviationNotes(*report.FromModel, *best, fits.RecordSpan, MeasuredValues(report, page), step))
        report.ModelWarnings.push_back(std::move(note));
}

void AddModelsJson(TJsonObject& json, const TRecordReport& report) {
    if (!report.Fits) return;
    std::vector<TJsonObject> models;
    for (const TModelFit& fit : report.Fits->Models) {
        TJsonObject model;
        model.Add("model", FitModelName(fit.Kind));
        if (!fit.Ok) {
            model.Add("error", fit.Failure);
            models.push_back(model);
            continue;
        }
        for (const auto& [key, value] : Parameters(report, fit, fit.Parameters, false))
            model.AddRaw(key, JsonFigure(value));
        model.AddRaw("fit_percent", JsonFigure(fit.FitPercent));
        model.AddRaw("rmse", JsonFigure(fit.Rmse));
        TJsonObject uncertainty;
        for (const auto& [key, value] : Parameters(report, fit, fit.Uncertainty.value_or(TFitModelParameters{}), true))
            uncertainty.AddRaw(key, fit.Uncertainty ? JsonFigure(value) : "null");
        model.Add("uncertainty", uncertainty);
        models.push_back(model);
    }
    json.Add("models", models);
    const std::string best = BestName(report);
    if (best.empty())
        json.AddRaw("best_model", "null");
    else
        json.Add("best_model", best);
    if (report.FromModel && report.FromModel->Ok) {
        const TCharacteristicValues& v = report.FromModel->Values;
        TJsonObject values;
        for (const auto& [key, value] : ModelCharacteristicKeys) values.AddRaw(key, JsonFigure(v.*value));
        if (report.FromModel->Type == TProcessType::Integrating)
            values.AddRaw("KIS", JsonFigure(v.KIS ? std::optional(Signed(report, *v.KIS)) : std::nullopt));
        else
            values.AddRaw("KS", JsonFigure(v.KS ? std::optional(Signed(report, *v.KS)) : std::nullopt));
        json.Add("characteristics_from_model", values);
    } else {
        json.AddRaw("characteristics_from_model", "null");
    }
    if (report.RulesFromModel) json.Add("rules_from_model", best);
}

std::string ModelsTable(const TRecordReport& report) {
    if (!report.Fits) return {};
    const TModelFits& fits = *report.Fits;
    std::string table = "\nModelle";
    if (!fits.Ok) return table + ": " + fits.Failure + "\n";
    const int used = fits.Models[0].SamplesUsed;
    table += " (kleinste Quadrate über " + std::to_string(used) + " Messwerte; bestes nach BIC: " + BestName(report) +
             ")\n  " + Padded("Modell", 10) + Padded("Fit/%", 9) + Padded("RMSE", 12) +
             "Parameter ± Standardabweichung\n";
    for (const TModelFit& fit : fits.Models) {
        const bool best = fits.Best && *fits.Best == fit.Kind;
        table += "  " + Padded(std::string(FitModelName(fit.Kind)) + (best ? " *" : ""), 10);
        if (!fit.Ok) {
            table += fit.Failure + "\n";
            continue;
        }
        table += Padded(zx::FormatValue("%.1f", fit.FitPercent), 9) + Padded(FigureText(fit.Rmse), 12);
        const auto values = Parameters(report, fit, fit.Parameters, false);
        const auto spreads = Parameters(report, fit, fit.Uncertainty.value_or(TFitModelParameters{}), true);
        for (std::size_t i = 0; i < values.size(); ++i) {
            table += (i ? ", " : "") + values[i].first + " = " + FigureText(values[i].second);
            if (fit.Uncertainty) table += " ± " + FigureText(spreads[i].second);
        }
        table += "\n";
    }
    const std::string suggestion = SuggestProcessType(fits).Text();
    if (!suggestion.empty()) table += "  " + suggestion + "\n";
    if (report.FromModel && report.FromModel->Ok) {
        const TCharacteristicValues& v = report.FromModel->Values;
        const bool integrating = report.FromModel->Type == TProcessType::Integrating;
        const std::optional<double> gain = integrating ? v.KIS : v.KS;
        table += "  Kennwerte am Modell " + BestName(report) + ": " + (integrating ? "KIS" : "KS") + " = " +
                 FigureText(gain ? std::optional(Signed(report, *gain)) : std::nullopt);
        for (const auto& [key, value] : ModelCharacteristicKeys)
            if (v.*value) table += ", " + std::string(key) + " = " + FigureText(v.*value);
        table += "\n";
    }
    return table;
}

} // namespace loopsmith::cli
