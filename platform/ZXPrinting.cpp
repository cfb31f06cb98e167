#include "platform/ZXPrinting.h"

#include "common/ZXSimFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace zx::platform {
namespace {

std::function<TPrintDestination(const QString&)>& Factory() {
    static std::function<TPrintDestination(const QString&)> factory;
    return factory;
}

std::string NotSaved(const std::string& reason) {
    return "Der Ausdruck konnte nicht als PDF-Datei gespeichert werden: " + reason;
}

// A new empty file in folder for the printer to write to; empty and errno set on failure.
QString NewTemporaryFile(const QString& folder) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString path = QDir(folder).filePath(QStringLiteral(".~zx%1-%2.pdf.tmp").arg(::getpid()).arg(counter++));
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) break;
    }
    return {};
}

// The errno value that keeps the file from being complete on disk, or -1 when it is there
// but no complete PDF (the printer stopped writing), or 0.
int CompletenessFault(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    // Some file systems report a full disk only when the data reach it.
    int fault = ::fsync(fd) == 0 ? 0 : errno;
    // A PDF ends with its end-of-file marker; a file cut short by a write error has none.
    constexpr off_t TailBytes = 64;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    char tail[TailBytes] = {};
    const off_t from = size > TailBytes ? size - TailBytes : 0;
    const ssize_t got = size > 0 ? ::pread(fd, tail, static_cast<std::size_t>(size - from), from) : 0;
    if (fault == 0 &&
        (got <= 0 || std::string_view(tail, static_cast<std::size_t>(got)).find("%%EOF") == std::string_view::npos))
        fault = -1;
    ::close(fd);
    return fault;
}

// Moves from to to unless to exists; errno EEXIST when it does.
bool MoveWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    // A file system without that kind of rename: a second link cannot replace a file either.
    if (::link(source.constData(), target.constData()) != 0) return false;
    ::unlink(source.constData());
    return true;
}

TPrintDestination SystemDestination(const QString& jobName) {
    if (QPrinterInfo::defaultPrinter().isNull()) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir().mkpath(folder)) folder = QDir::homePath();
        return PdfDestination(folder, jobName);
    }
    TPrintDestination destination;
    destination.Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    destination.Printer->setDocName(jobName);
    return destination;
}

} // namespace

TPrintDestination::~TPrintDestination() {
    if (!TemporaryPdf.isEmpty()) QFile::remove(TemporaryPdf);
}

TPrintDestination PdfDestination(const QString& folder, const QString& jobName) {
    TPrintDestination destination =
        PdfFileDestination(folder, jobName + QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmmss")));
    destination.Printer->setDocName(jobName);
    return destination;
}

TPrintDestination PdfFileDestination(const QString& folder, const QString& baseName) {
    TPrintDestination destination;
    destination.Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    destination.Printer->setDocName(baseName);
    destination.PdfFolder = folder;
    destination.PdfBaseName = baseName;
    destination.TemporaryPdf = NewTemporaryFile(folder);
    if (destination.TemporaryPdf.isEmpty()) {
        destination.ErrorText = NotSaved(FileErrorReason(errno));
        return destination;
    }
    destination.Printer->setOutputFormat(QPrinter::PdfFormat);
    destination.Printer->setOutputFileName(destination.TemporaryPdf);
    return destination;
}

TPrintDestination PrintDestination(const QString& jobName) {
    return Factory() ? Factory()(jobName) : SystemDestination(jobName);
}

void SetPrintDestinationFactory(std::function<TPrintDestination(const QString&)> factory) {
    Factory() = std::move(factory);
}

TPdfSaveResult SavePrintedPdf(TPrintDestination& destination) {
    TPdfSaveResult result;
    if (const int fault = CompletenessFault(destination.TemporaryPdf)) {
        result.ErrorText = NotSaved(fault < 0 ? "Die Datei ist unvollständig; vermutlich ist der Datenträger voll."
                                              : FileErrorReason(fault));
        return result; // the destination removes the temporary file
    }
    for (int number = 1; number < 10000; ++number) {
        const QString name = destination.PdfBaseName + (number > 1 ? QStringLiteral("-%1").arg(number) : QString());
        const QString path = QDir(destination.PdfFolder).filePath(name + QStringLiteral(".pdf"));
        if (MoveWithoutReplacing(destination.TemporaryPdf, path)) {
            destination.TemporaryPdf.clear();
            result.Saved = true;
            result.PdfFile = path;
            return result;
        }
        if (errno != EEXIST) break;
    }
    result.ErrorText = NotSaved(FileErrorReason(errno));
    return result;
}

} // namespace zx::platform
