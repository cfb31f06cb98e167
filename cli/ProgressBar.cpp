#include "cli/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace loopsmith::cli {

TProgressBar::TProgressBar(std::size_t fileCount)
    : FFileCount(fileCount), FFiles(std::make_unique<TFileProgress[]>(fileCount)) {}

TReadProgress TProgressBar::Reporter(std::size_t i) {
    TFileProgress* file = &FFiles[i];
    return [file](std::uint64_t bytesRead, std::uint64_t bytesTotal) {
        file->Read.store(bytesRead, std::memory_order_relaxed);
        file->Total.store(bytesTotal, std::memory_order_relaxed);
    };
}

void TProgressBar::FileDone(std::size_t i) {
    const std::uint64_t total = std::max(FFiles[i].Total.load(), FFiles[i].Read.load());
    FFiles[i].Total.store(std::max<std::uint64_t>(total, 1));
    FFiles[i].Read.store(std::max<std::uint64_t>(total, 1));
    ++FFilesDone;
}

void TProgressBar::Draw(std::ostream& err) {
    if (std::chrono::steady_clock::now() - FStart < ShowAfter) return;
    std::uint64_t read = 0, total = 0;
    for (std::size_t i = 0; i < FFileCount; ++i) {
        read += FFiles[i].Read.load(std::memory_order_relaxed);
        total += FFiles[i].Total.load(std::memory_order_relaxed);
    }
    const double share = total > 0 ? static_cast<double>(read) / static_cast<double>(total) : 0.0;
    err << '\r' << ProgressLine(share, FFilesDone.load(), FFileCount) << std::flush;
    FDrawn = true;
}

void TProgressBar::Clear(std::ostream& err) {
    if (!FDrawn) return;
    err << '\r' << std::string(ProgressLine(0.0, FFileCount, FFileCount).size(), ' ') << '\r' << std::flush;
    FDrawn = false;
}

std::string ProgressLine(double share, std::size_t filesDone, std::size_t fileCount) {
    share = std::clamp(share, 0.0, 1.0);
    const int filled = static_cast<int>(std::lround(share * TProgressBar::Width));
    std::string line = "Lesen [";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(TProgressBar::Width - filled), '.');
    line += "] " + std::to_string(std::lround(share * 100.0)) + " %";
    line += " (" + std::to_string(filesDone) + "/" + std::to_string(fileCount) + " Dateien)";
    return line;
}

} // namespace loopsmith::cli
