// Where the block prints: the system's current printer, or, on a machine without any
// printer, a PDF file in the user's documents folder, so that a printout is never lost.
#pragma once

#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>

namespace zx::platform {

struct TPrintDestination {
    std::unique_ptr<QPrinter> Printer;
    // The PDF file printed to when there is no printer; empty for a real printer.
    QString PdfFile;
};

TPrintDestination PrintDestination(const QString& jobName);

// Tests print into a destination of their own; an empty function restores the default.
void SetPrintDestinationFactory(std::function<TPrintDestination(const QString&)> factory);

} // namespace zx::platform
