#include "analysis/ModelCharacteristics.h"

#include "analysis/InflectionTangent.h"
#include "analysis/PT1TtApproximation.h"
#include "analysis/PTnApproximation.h"
#include "analysis/ProcessGain.h"
#include "analysis/SumTimeConstant.h"
#include "common/ZXFault.h"
#include "common/ZXFormat.h"
#include "signals/ZXList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace loopsmith {
namespace {

// Each analysis on its own: one that refuses or faults leaves its values missing and the
// others still run, as a user pressing the buttons one after the other would see.
template <class F>
void Guarded(F&& analysis) {
    try {
        analysis();
    } catch (const zx::EZXError&) {}
}

// The analyses of the response, each of which gives some of the values.
enum TResponseAnalysis : unsigned {
    GainAnalysis = 1u << 0,
    TangentAnalysis = 1u << 1,
    SumTimeAnalysis = 1u << 2,
    PTnAnalysis = 1u << 3,
    PT1TtAnalysis = 1u << 4,
    EveryAnalysis = (1u << 5) - 1,
};

// The analyses chosen run independently of each other, so a value is the same whichever of
// the others ran beside it.
TCharacteristicValues AnalyseResponse(TFitModelKind kind, const TFitModelParameters& p, double stepHeight,
                                      double horizon, TProcessType type, unsigned analyses) {
    zx::TSingleList time, input, output;
    time.Reserve(ModelResponseSamples);
    input.Reserve(ModelResponseSamples);
    output.Reserve(ModelResponseSamples);
    for (int k = 0; k < ModelResponseSamples; ++k) {
        const double t = horizon * k / (ModelResponseSamples - 1);
        time.Add(static_cast<float>(t));
        input.Add(static_cast<float>(stepHeight));
        output.Add(static_cast<float>(ModelStepResponse(kind, p, stepHeight, t)));
    }
    TCharacteristicValues v;
    const bool self = type == TProcessType::SelfRegulating;
    if (analyses & GainAnalysis)
        Guarded([&] {
            const TProcessGainResult gain = DetermineProcessGain(time, input, output, type);
            if (gain.Code != AnalysisOk) return;
            if (self)
                v.KS = static_cast<double>(gain.KS);
            else
                v.KIS = static_cast<double>(gain.KIS);
        });
    if (analyses & TangentAnalysis)
        Guarded([&] {
            const TInflectionTangentResult tangent = DetermineInflectionTangent(time, output, type);
            if (tangent.Code != AnalysisOk) return;
            v.Tu = static_cast<double>(tangent.Tu);
            if (tangent.TgWritten) v.Tg = static_cast<double>(tangent.Tg);
        });
    if (!self) return v;
    if (analyses & SumTimeAnalysis)
        Guarded([&] {
            const TSumTimeResult sum = DetermineSumTime(time, output, type);
            if (sum.Code == AnalysisOk) v.TSum = static_cast<double>(sum.TSum);
        });
    if (analyses & PTnAnalysis)
        Guarded([&] {
            std::array<long double, 3> markTimes{}, markLevels{};
            const TPTnApproximationResult ptn = DeterminePTnApproximation(time, output, type, markTimes, markLevels);
            if (ptn.Code != AnalysisOk) return;
            v.T10 = static_cast<double>(ptn.T10);
            v.T50 = static_cast<double>(ptn.T50);
            v.T90 = static_cast<double>(ptn.T90);
            v.Ta = static_cast<double>(ptn.T);
            v.n = ptn.n;
        });
    if (analyses & PT1TtAnalysis)
        Guarded([&] {
            const PT1TtApproximationResult pt1 = DeterminePT1TtApproximation(time, input, output);
            if (!pt1.Ok) return;
            v.T1 = static_cast<double>(pt1.T1);
            v.Tt = static_cast<double>(pt1.Tt);
        });
    return v;
}

using TField = std::optional<double> TCharacteristicValues::*;

struct TFieldNote {
    TField Field;
    const char* Method; // "Wendetangente", …
    const char* Symbol; // "Tu", …
    bool IsTime;
    TResponseAnalysis Analysis; // the one that gives the value
};

constexpr TFieldNote FieldNotes[] = {
    {&TCharacteristicValues::KS, "Streckenverstärkung", "KS", false, GainAnalysis},
    {&TCharacteristicValues::KIS, "Streckenverstärkung", "KIS", false, GainAnalysis},
    {&TCharacteristicValues::TSum, "Summen-Zeitkonstante", "TΣ", true, SumTimeAnalysis},
    {&TCharacteristicValues::Tu, "Wendetangente", "Tu", true, TangentAnalysis},
    {&TCharacteristicValues::Tg, "Wendetangente", "Tg", true, TangentAnalysis},
    {&TCharacteristicValues::T1, "P-T1-Tt-Approximation", "T1", true, PT1TtAnalysis},
    {&TCharacteristicValues::Tt, "P-T1-Tt-Approximation", "Tt", true, PT1TtAnalysis},
    {&TCharacteristicValues::T10, "Betragsoptimum", "T(10%)", true, PTnAnalysis},
    {&TCharacteristicValues::T50, "Betragsoptimum", "T(50%)", true, PTnAnalysis},
    {&TCharacteristicValues::T90, "Betragsoptimum", "T(90%)", true, PTnAnalysis},
    {&TCharacteristicValues::Ta, "Betragsoptimum", "T", true, PTnAnalysis},
};

// The response runs over the record's span, and longer where the model needs that to settle.
double ResponseHorizon(const TFitModelParameters& p, double recordSpan) {
    return std::max(recordSpan, p.Tt + 12.0 * (p.T1 + p.T2));
}

// The spread of the values whose fields are in fields (indices of FieldNotes): one run per
// uncertain parameter, moved by its uncertainty, of the analyses that give those values. The
// gain only scales the response, which moves none of the times: its run is made for the gains
// alone (on the times it moved nothing but the rounding, a thousandth of a second on a heater's
// TΣ, while its run of the PT1-Tt approximation cost as much as all the other analyses).
void AddSpread(TModelCharacteristics& c, const TModelFit& fit, double recordSpan,
               const std::array<bool, std::size(FieldNotes)>& fields) {
    if (!c.Ok || !fit.Uncertainty) return;
    unsigned analyses = 0, gainAnalyses = 0;
    for (std::size_t i = 0; i < std::size(FieldNotes); ++i) {
        if (!fields[i]) continue;
        analyses |= FieldNotes[i].Analysis;
        if (!FieldNotes[i].IsTime) gainAnalyses |= FieldNotes[i].Analysis;
    }
    if (analyses == 0) return;
    const TFitModelParameters& p = fit.Parameters;
    const double horizon = ResponseHorizon(p, recordSpan);
    std::array<double, std::size(FieldNotes)> squares{};
    std::array<bool, std::size(FieldNotes)> seen{};
    const TFitModelParameters& u = *fit.Uncertainty;
    for (double TFitModelParameters::*param :
         {&TFitModelParameters::Gain, &TFitModelParameters::T1, &TFitModelParameters::T2, &TFitModelParameters::Tt}) {
        const bool gain = param == &TFitModelParameters::Gain;
        const unsigned chosen = gain ? gainAnalyses : analyses;
        if (!(u.*param > 0.0) || chosen == 0) continue;
        TFitModelParameters moved = p;
        moved.*param += u.*param;
        const TCharacteristicValues v = AnalyseResponse(fit.Kind, moved, fit.StepHeight, horizon, c.Type, chosen);
        for (std::size_t i = 0; i < std::size(FieldNotes); ++i) {
            const TField f = FieldNotes[i].Field;
            if (!fields[i] || (gain && FieldNotes[i].IsTime) || !(c.Values.*f) || !(v.*f)) continue;
            const double d = *(v.*f) - *(c.Values.*f);
            squares[i] += d * d;
            seen[i] = true;
        }
    }
    for (std::size_t i = 0; i < std::size(FieldNotes); ++i)
        if (seen[i]) c.Spread.*(FieldNotes[i].Field) = std::sqrt(squares[i]);
}

// The allowance of a note without the spread's share; a distance within it is no note
// whatever the spread, as the spread only widens it.
double AllowedWithoutSpread(const TFieldNote& n, double model, double sampleStep) {
    return 0.1 * std::abs(model) + (n.IsTime ? sampleStep : 0.0);
}

} // namespace

TModelCharacteristics ValuesOfModel(const TModelFit& fit, double recordSpan) {
    TModelCharacteristics c;
    c.Model = fit.Kind;
    if (!fit.Ok || !(recordSpan > 0.0)) return c;
    c.Type = IsIntegratingModel(fit.Kind) ? TProcessType::Integrating : TProcessType::SelfRegulating;
    const double horizon = ResponseHorizon(fit.Parameters, recordSpan);
    if (!std::isfinite(horizon) || !(horizon > 0.0)) return c;
    c.Values = AnalyseResponse(fit.Kind, fit.Parameters, fit.StepHeight, horizon, c.Type, EveryAnalysis);
    c.Ok = true;
    return c;
}

TModelCharacteristics CharacteristicsOfModel(const TModelFit& fit, double recordSpan) {
    TModelCharacteristics c = ValuesOfModel(fit, recordSpan);
    std::array<bool, std::size(FieldNotes)> every;
    every.fill(true);
    AddSpread(c, fit, recordSpan, every);
    return c;
}

std::vector<std::string> ModelDeviationNotes(const TModelCharacteristics& model, const TCharacteristicValues& measured,
                                             double sampleStep) {
    std::vector<std::string> notes;
    if (!model.Ok) return notes;
    for (const TFieldNote& n : FieldNotes) {
        const std::optional<double>& m = model.Values.*(n.Field);
        const std::optional<double>& v = measured.*(n.Field);
        if (!m || !v || !std::isfinite(*v)) continue;
        const double spread = (model.Spread.*(n.Field)).value_or(0.0);
        const double allowed = 3.0 * spread + 0.1 * std::abs(*m) + (n.IsTime ? sampleStep : 0.0);
        if (!(std::abs(*v - *m) > allowed)) continue;
        const std::string unit = n.IsTime ? " s" : "";
        std::string note = std::string(n.Method) + " vom Rauschen bestimmt: " + n.Symbol + " = ";
        note.append(zx::FormatValue("%.4g", *v)).append(unit).append(" gemessen, ");
        note.append(zx::FormatValue("%.4g", *m)).append(unit).append(" am Modell");
        notes.push_back(std::move(note));
    }
    return notes;
}

std::vector<std::string> ModelDeviationNotes(TModelCharacteristics& model, const TModelFit& fit, double recordSpan,
                                             const TCharacteristicValues& measured, double sampleStep) {
    std::array<bool, std::size(FieldNotes)> undecided{};
    for (std::size_t i = 0; i < std::size(FieldNotes); ++i) {
        const TFieldNote& n = FieldNotes[i];
        const std::optional<double>& m = model.Values.*(n.Field);
        const std::optional<double>& v = measured.*(n.Field);
        undecided[i] = m && v && std::isfinite(*v) && std::abs(*v - *m) > AllowedWithoutSpread(n, *m, sampleStep);
    }
    AddSpread(model, fit, recordSpan, undecided);
    return ModelDeviationNotes(model, measured, sampleStep);
}

} // namespace loopsmith
