// What "loopsmith analyse" writes for a record: a JSON object whose keys are the window's
// field names, or a readable German table of the same values.
#pragma once

#include "cli/Json.h"
#include "cli/RecordAnalysis.h"

#include <string>
#include <string_view>

namespace loopsmith::cli {

// One object per record; members are added here, so that a further figure of a record is
// one more line of this function.
TJsonObject RecordJson(const TRecordReport& report);
// A file that could not be read.
TJsonObject UnreadableJson(std::string_view file, std::string_view error);

std::string RecordTable(const TRecordReport& report);
// The table from the process type on, without the record's lines.
std::string ResultsTable(const TRecordReport& report);

// A field's text as the output shows it: the gains of a reverse-acting process with their
// negative sign.
std::string ShownFieldText(const TRecordReport& report, TPageField field);

// The reader's warnings, then the normalisation's.
std::vector<std::string> RecordWarnings(const TRecordReport& report);

} // namespace loopsmith::cli
