// Conversions between the controller forms.
#include "design/ControllerForms.h"

#include "common/ZXFormat.h"

#include <cmath>

namespace loopsmith {

TIdealForm IdealFromSeries(const TSeriesForm& s) {
    if (s.TN == 0.0) return s;
    return {s.KR * (1.0 + s.TV / s.TN), s.TN + s.TV, s.TN * s.TV / (s.TN + s.TV)};
}

std::optional<TSeriesForm> SeriesFromIdeal(const TIdealForm& ideal) {
    if (ideal.TN == 0.0 || ideal.TV == 0.0) return ideal;
    const double discriminant = 1.0 - 4.0 * ideal.TV / ideal.TN;
    if (!(discriminant >= 0.0)) return std::nullopt;
    const double r = std::sqrt(discriminant);
    return TSeriesForm{ideal.KR * (1.0 + r) / 2.0, ideal.TN * (1.0 + r) / 2.0, ideal.TN * (1.0 - r) / 2.0};
}

TParallelForm ParallelFromIdeal(const TIdealForm& ideal) {
    return {ideal.KR, ideal.TN == 0.0 ? 0.0 : ideal.KR / ideal.TN, ideal.KR * ideal.TV};
}

TControllerForms ControllerFormsOf(const TIdealForm& ideal, double derivativeFilter, const TSpans& spans) {
    TControllerForms forms;
    forms.Ideal = ideal;
    forms.Parallel = ParallelFromIdeal(ideal);
    forms.Series = SeriesFromIdeal(ideal);
    double relativeGain = ideal.KR;
    if (spans.Input && spans.Output && *spans.Input > 0.0 && *spans.Output > 0.0)
        relativeGain = ideal.KR * *spans.Input / *spans.Output;
    if (relativeGain != 0.0 && std::isfinite(relativeGain)) forms.XPPercent = 100.0 / relativeGain;
    if (ideal.TN != 0.0) {
        forms.TNMinutes = ideal.TN / 60.0;
        forms.RepeatsPerMinute = 60.0 / ideal.TN;
    }
    if (ideal.TV != 0.0) {
        forms.TVMinutes = ideal.TV / 60.0;
        if (derivativeFilter > 0.0) forms.Tf = ideal.TV / derivativeFilter;
    }
    return forms;
}

namespace {

std::string Cell(std::optional<double> value) {
    return value ? zx::TrimBlanks(zx::FormatValue("%12.4g", static_cast<long double>(*value))) : "–";
}

} // namespace

std::vector<std::vector<std::string>> ControllerFormsLines(const TControllerForms& f) {
    std::vector<std::vector<std::string>> lines;
    lines.push_back({"Ideal KR, TN, TV", Cell(f.Ideal.KR), Cell(f.Ideal.TN), Cell(f.Ideal.TV)});
    lines.push_back({"Parallel KP, KI, KD", Cell(f.Parallel.KP), Cell(f.Parallel.KI), Cell(f.Parallel.KD)});
    if (f.Series)
        lines.push_back({"Seriell KR', TN', TV'", Cell(f.Series->KR), Cell(f.Series->TN), Cell(f.Series->TV)});
    else
        lines.push_back({"Seriell (nur für TN ≥ 4·TV)", "–", "–", "–"});
    lines.push_back({"Proportionalband XP/%", Cell(f.XPPercent)});
    lines.push_back({"TN, TV/min", Cell(f.TNMinutes), Cell(f.TVMinutes)});
    lines.push_back({"Wiederholungen/min", Cell(f.RepeatsPerMinute)});
    lines.push_back({"Filterzeit Tf = TV/N", Cell(f.Tf)});
    return lines;
}

std::string ControllerFormsText(const TControllerForms& forms) {
    std::string text;
    for (const auto& line : ControllerFormsLines(forms)) {
        for (std::size_t i = 0; i < line.size(); ++i) text += (i > 0 ? "\t" : "") + line[i];
        text += "\r\n";
    }
    return text;
}

} // namespace loopsmith
