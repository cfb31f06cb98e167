// "loopsmith audit": a plant's logs analysed with the options of "analyse" (the closed-loop
// check always on), each log a row of audit/summary.csv and of the sortable
// audit/index.html with a thumbnail and a link to its report audit/<name>.html. The audit
// of one log depends on nothing but the log and the options, so a plant's logs may be split
// over machines and the parts joined with --merge.
#pragma once

#include "cli/LoopsmithCommand.h"

#include <string>
#include <vector>

namespace loopsmith::cli {

// arguments after "audit".
int RunAudit(const std::vector<std::string>& arguments, TCommandStreams streams);

} // namespace loopsmith::cli
