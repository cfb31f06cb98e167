// The characteristic values of a fitted model's noise-free step response, found by the
// classic analyses themselves run on a dense sampling of that response, so that every
// classic rule can be applied to a stand-in of the plant that carries no noise; and the
// notes where a value measured on the record and the model's differ by more than the noise
// explains.
#pragma once

#include "analysis/LoopsmithProcessType.h"
#include "analysis/ModelFit.h"

#include <optional>
#include <string>
#include <vector>

namespace loopsmith {

// What the analyses give, each missing where its analysis refused or does not apply (TΣ,
// Tg and the PTn values exist only with self-regulation, KS and KIS by the type).
struct TCharacteristicValues {
    std::optional<double> KS, KIS, TSum, Tu, Tg, T10, T50, T90, Ta, T1, Tt;
    int n = 0; // order of the PTn approximation, 0 = none
};

struct TModelCharacteristics {
    bool Ok = false;
    TFitModelKind Model = TFitModelKind::PT1Tt;
    TProcessType Type = TProcessType::Unknown; // the model's: with or without self-regulation
    TCharacteristicValues Values;
    // How far each value moves when the model's parameters move by their uncertainty (the
    // root of the sum of squares over the parameters; the gain, which scales the response,
    // counts for the gains only); missing with the value.
    TCharacteristicValues Spread;
};

// Samples of the model's response that the analyses run on. Below 1000 the PT1-Tt
// approximation takes every sample.
inline constexpr int ModelResponseSamples = 999;

// The response runs from the record's first time over the record's span, and longer where the
// model needs that to settle (twelve times its lags after its dead time).
TModelCharacteristics CharacteristicsOfModel(const TModelFit& fit, double recordSpan);
// The same without the spread, which takes a run of the analyses per uncertain parameter.
TModelCharacteristics ValuesOfModel(const TModelFit& fit, double recordSpan);

// The notes for the values measured on the record: a value whose distance from the model's
// exceeds three times the model's spread, a tenth of the model's value and (for times) one
// sampling step of the record, e.g. "Wendetangente vom Rauschen bestimmt: Tu = 499.6 s
// gemessen, 0.1 s am Modell". German, in the order of the fields.
std::vector<std::string> ModelDeviationNotes(const TModelCharacteristics& model, const TCharacteristicValues& measured,
                                             double sampleStep);
// The same for the values of ValuesOfModel(fit, recordSpan): the spread is added to model only
// where a note depends on it, by the runs of the analyses that give those values, so that the
// notes are those of CharacteristicsOfModel's values.
std::vector<std::string> ModelDeviationNotes(TModelCharacteristics& model, const TModelFit& fit, double recordSpan,
                                             const TCharacteristicValues& measured, double sampleStep);

} // namespace loopsmith
