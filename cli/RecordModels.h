// The least-squares models of a record on the command line: fitted to the normalised record
// after the classic analyses, the characteristic values of the best one's response, the
// notes where the measured values stray from them, and their JSON keys and table section.
#pragma once

#include "cli/Json.h"
#include "cli/RecordAnalysis.h"

#include <string>

namespace loopsmith::cli {

// Fills report.Fits (unless the type's choice fitted them already), FromModel and
// ModelWarnings from the page's normalised record and the measured values its fields hold
// (those of an analysis that gave a note do not count).
void FitRecordModels(TRecordReport& report, TTextPage& page);

// "models", "best_model", "characteristics_from_model", and "rules_from_model" where the
// rules were applied to the model's values.
void AddModelsJson(TJsonObject& json, const TRecordReport& report);

// The section "Modelle" of the table.
std::string ModelsTable(const TRecordReport& report);

} // namespace loopsmith::cli
