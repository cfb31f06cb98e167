// The times a benchmark program compares at its end: each benchmark's real and CPU time, in
// its unit, by its function's name and arguments ("BM_FourFits/3600", "BM_ReadCsvFile"),
// from the median of its repetitions where it was repeated, else from its one run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace loopsmith::bench {

class TRunTimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            FTimes[name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // 0 for a benchmark that did not run (left out by a filter, or failed).
    double Real(const std::string& name) const { return Find(name).Real; }
    double Cpu(const std::string& name) const { return Find(name).Cpu; }

private:
    struct TTimes {
        double Real = 0.0, Cpu = 0.0;
    };
    TTimes Find(const std::string& name) const {
        const auto found = FTimes.find(name);
        return found == FTimes.end() ? TTimes{} : found->second;
    }
    std::map<std::string, TTimes> FTimes;
};

} // namespace loopsmith::bench
