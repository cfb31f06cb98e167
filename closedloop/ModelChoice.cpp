#include "closedloop/ModelChoice.h"

#include "closedloop/ComparisonTable.h"

namespace loopsmith {

TProcessModelKind DefaultModelKind(TProcessType process,
                                   const std::array<TModelAvailability, ProcessModelKindCount>& models) {
    for (const TModelAvailability& model : models)
        if (model.Available() && model.Best) return model.Model.Kind;
    for (const TModelAvailability& model : models)
        if (model.Available()) return model.Model.Kind;
    return process == TProcessType::Integrating ? TProcessModelKind::Integrating : TProcessModelKind::PT1Tt;
}

TModelAvailability ChooseModel(TProcessType process, const TCharacteristics& values,
                               std::optional<TProcessModelKind> wanted, const TModelFits* fits) {
    const auto models = AvailableModels(process, values, fits);
    return models[static_cast<std::size_t>(wanted.value_or(DefaultModelKind(process, models)))];
}

std::vector<std::pair<std::string, double>> ModelParameters(const TProcessModel& m) {
    switch (m.Kind) {
        case TProcessModelKind::PT1Tt:
            if (m.SecondLag > 0.0) return {{"KS", m.Gain}, {"T1", m.Lag}, {"T2", m.SecondLag}, {"Tt", m.DeadTime}};
            return {{"KS", m.Gain}, {"T1", m.Lag}, {"Tt", m.DeadTime}};
        case TProcessModelKind::PTn: return {{"KS", m.Gain}, {"T", m.Lag}, {"n", double(m.Order)}};
        case TProcessModelKind::Tangent: return {{"KS", m.Gain}, {"Tg", m.Lag}, {"Tu", m.DeadTime}};
        case TProcessModelKind::Integrating: return {{"KIS", m.Gain}, {"Tu", m.DeadTime}};
        case TProcessModelKind::FittedPT1Tt: return {{"KS", m.Gain}, {"T1", m.Lag}, {"Tt", m.DeadTime}};
        case TProcessModelKind::FittedPT2Tt:
            return {{"KS", m.Gain}, {"T1", m.Lag}, {"T2", m.SecondLag}, {"Tt", m.DeadTime}};
        case TProcessModelKind::FittedITt: return {{"KIS", m.Gain}, {"Tt", m.DeadTime}};
    }
    return {};
}

std::string ModelCaption(const TModelAvailability& model) {
    std::string caption = ProcessModelName(model.Model.Kind);
    if (!model.Available()) return caption + " – " + model.MissingReason;
    const char* separator = ": ";
    for (const auto& [name, value] : ModelParameters(model.Model)) {
        caption += separator + name + " = " + FigureText(value);
        separator = ", ";
    }
    return caption;
}

} // namespace loopsmith
