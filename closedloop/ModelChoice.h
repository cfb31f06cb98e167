// Which process model a closed-loop check uses and how it is named with its parameters: the
// dialog "Regelkreis prüfen" and the command line choose and show a model by these alone.
#pragma once

#include "closedloop/ClosedLoopModel.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace loopsmith {

// The model a check starts with: the best fitted model where one is offered; else the first
// the record allows (for a process with self-regulation the P-T1-Tt fit, then the PTn
// approximation, then the tangent; the integrator with dead time for one without); when
// none is allowed, the one of the process type, whose reason then says what is missing.
TProcessModelKind DefaultModelKind(TProcessType process,
                                   const std::array<TModelAvailability, ProcessModelKindCount>& models);

// The model asked for, or by default DefaultModelKind's.
TModelAvailability ChooseModel(TProcessType process, const TCharacteristics& values,
                               std::optional<TProcessModelKind> wanted, const TModelFits* fits = nullptr);

// The parameters that apply to the model, by the names of its fields: KS, T1, Tt; KS, T, n;
// KS, Tg, Tu; KIS, Tu; for the fitted ones KS, T1, (T2,) Tt or KIS, Tt.
std::vector<std::pair<std::string, double>> ModelParameters(const TProcessModel& model);

// "P-T1-Tt: KS = 2, T1 = 7, Tt = 1.5", or the name and why the model cannot be used.
std::string ModelCaption(const TModelAvailability& model);

} // namespace loopsmith
