// One file as every command of the command line analyses it: read with the options'
// choices, adopted and normalised on a page of its own, analysed, every rule evaluated.
// The page stays with the result, so that a report or an audit can draw the record.
#pragma once

#include "cli/RecordAnalysis.h"
#include "cli/WorkPool.h"

#include <memory>
#include <string>

namespace loopsmith::cli {

struct TFileAnalysis {
    // German: why the file could not be read or analysed; empty when it was.
    std::string Error;
    std::unique_ptr<TTextPage> Page;
    TMeasuredData Data;
    TRecordReport Report;
    bool Ok() const { return Error.empty(); }
};

TFileAnalysis AnalyseFile(const std::string& file, const TAnalyseOptions& options, const TReadProgress& progress,
                          TWorkPool* pool);

} // namespace loopsmith::cli
