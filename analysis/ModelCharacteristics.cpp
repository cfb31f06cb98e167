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

TCharacteristicValues AnalyseResponse(TFitModelKind kind, const TFitModelParameters& p, double stepHeight,
                                      double horizon, TProcessType type) {
    zx::TSingleList time, input, output;
    for (int k = 0; k < ModelResponseSamples; ++k) {
        const double t = horizon * k / (ModelResponseSamples - 1);
        time.Add(static_cast<float>(t));
        input.Add(static_cast<float>(stepHeight));
        output.Add(static_cast<float>(ModelStepResponse(kind, p, stepHeight, t)));
    }
    TCharacteristicValues v;
    const bool self = type == TProcessType::SelfRegulating;
    Guarded([&] {
        const TProcessGainResult gain = DetermineProcessGain(time, input, output, type);
        if (gain.Code != AnalysisOk) return;
        if (self)
            v.KS = static_cast<double>(gain.KS);
        else
            v.KIS = static_cast<double>(gain.KIS);
    });
    Guarded([&] {
        const TInflectionTangentResult tangent = DetermineInflectionTangent(time, output, type);
        if (tangent.Code != AnalysisOk) return;
        v.Tu = static_cast<double>(tangent.Tu);
        if (tangent.TgWritten) v.Tg = static_cast<double>(tangent.Tg);
    });
    if (!self) return v;
    Guarded([&] {
        const TSumTimeResult sum = DetermineSumTime(time, output, type);
        if (sum.Code == AnalysisOk) v.TSum = static_cast<double>(sum.TSum);
    });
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
};

constexpr TFieldNote FieldNotes[] = {
    {&TCharacteristicValues::KS, "Streckenverstärkung", "KS", false},
    {&TCharacteristicValues::KIS, "Streckenverstärkung", "KIS", false},
    {&TCharacteristicValues::TSum, "Summen-Zeitkonstante", "TΣ", true},
    {&TCharacteristicValues::Tu, "Wendetangente", "Tu", true},
    {&TCharacteristicValues::Tg, "Wendetangente", "Tg", true},
    {&TCharacteristicValues::T1, "P-T1-Tt-Approximation", "T1", true},
    {&TCharacteristicValues::Tt, "P-T1-Tt-Approximation", "Tt", true},
    {&TCharacteristicValues::T10, "Betragsoptimum", "T(10%)", true},
    {&TCharacteristicValues::T50, "Betragsoptimum", "T(50%)", true},
    {&TCharacteristicValues::T90, "Betragsoptimum", "T(90%)", true},
    {&TCharacteristicValues::Ta, "Betragsoptimum", "T", true},
};

} // namespace

TModelCharacteristics CharacteristicsOfModel(const TModelFit& fit, double recordSpan) {
    TModelCharacteristics c;
    c.Model = fit.Kind;
    if (!fit.Ok || !(recordSpan > 0.0)) return c;
    const TFitModelParameters& p = fit.Parameters;
    c.Type = IsIntegratingModel(fit.Kind) ? TProcessType::Integrating : TProcessType::SelfRegulating;
    const double lags = p.T1 + p.T2;
    const double horizon = std::max(recordSpan, p.Tt + 12.0 * lags);
    if (!std::isfinite(horizon) || !(horizon > 0.0)) return c;
    c.Values = AnalyseResponse(fit.Kind, p, fit.StepHeight, horizon, c.Type);
    c.Ok = true;
    if (!fit.Uncertainty) return c;

    // The spread: one run per parameter moved by its uncertainty.
    std::array<double, std::size(FieldNotes)> squares{};
    std::array<bool, std::size(FieldNotes)> seen{};
    const TFitModelParameters& u = *fit.Uncertainty;
    for (double TFitModelParameters::*param :
         {&TFitModelParameters::Gain, &TFitModelParameters::T1, &TFitModelParameters::T2, &TFitModelParameters::Tt}) {
        if (!(u.*param > 0.0)) continue;
        TFitModelParameters moved = p;
        moved.*param += u.*param;
        const TCharacteristicValues v = AnalyseResponse(fit.Kind, moved, fit.StepHeight, horizon, c.Type);
        for (std::size_t i = 0; i < std::size(FieldNotes); ++i) {
            const TField f = FieldNotes[i].Field;
            if (!(c.Values.*f) || !(v.*f)) continue;
            const double d = *(v.*f) - *(c.Values.*f);
            squares[i] += d * d;
            seen[i] = true;
        }
    }
    for (std::size_t i = 0; i < std::size(FieldNotes); ++i)
        if (seen[i]) c.Spread.*(FieldNotes[i].Field) = std::sqrt(squares[i]);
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

} // namespace loopsmith
