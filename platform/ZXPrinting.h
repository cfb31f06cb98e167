// Where the block prints: the system's current printer, or, on a machine without any
// printer, a PDF file in the user's documents folder, so that a printout is never lost.
// A PDF file is written under a temporary name and gets its own name only once it is
// complete; it never takes the name of a file that exists.
#pragma once

#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>
#include <string>

namespace zx::platform {

struct TPrintDestination {
    TPrintDestination() = default;
    TPrintDestination(TPrintDestination&&) = default;
    TPrintDestination& operator=(TPrintDestination&&) = default;
    // Removes a temporary PDF file that was not saved.
    ~TPrintDestination();

    std::unique_ptr<QPrinter> Printer;
    // For a PDF file: the temporary file the printer writes to, in the folder of the PDF,
    // and the name the PDF is to have there ("-2", "-3", … are added while it is taken).
    // All empty for a real printer.
    QString TemporaryPdf;
    QString PdfFolder;
    QString PdfBaseName;
    // Why no printout is possible (no temporary file could be made); empty when it is.
    std::string ErrorText;
};

TPrintDestination PrintDestination(const QString& jobName);
// The PDF destination in folder, named after the job and the time of day.
TPrintDestination PdfDestination(const QString& folder, const QString& jobName);

// The PDF destination for a file the user named: baseName.pdf in folder, or "-2", "-3", …
// added where that name is taken.
TPrintDestination PdfFileDestination(const QString& folder, const QString& baseName);

// Tests print into a destination of their own; an empty function restores the default.
void SetPrintDestinationFactory(std::function<TPrintDestination(const QString&)> factory);

struct TPdfSaveResult {
    bool Saved = false;
    QString PdfFile;
    // The German text for the user when the PDF was not saved.
    std::string ErrorText;
};

// After the printer has finished a PDF destination: checks that the temporary file holds
// a complete PDF and gives it the first free name; on failure the file is removed.
TPdfSaveResult SavePrintedPdf(TPrintDestination& destination);

} // namespace zx::platform
