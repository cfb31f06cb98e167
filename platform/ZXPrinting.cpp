#include "platform/ZXPrinting.h"

#include <QDateTime>
#include <QDir>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace zx::platform {
namespace {

std::function<TPrintDestination(const QString&)>& Factory() {
    static std::function<TPrintDestination(const QString&)> factory;
    return factory;
}

TPrintDestination SystemDestination(const QString& jobName) {
    TPrintDestination destination;
    destination.Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    destination.Printer->setDocName(jobName);
    if (!QPrinterInfo::defaultPrinter().isNull()) return destination;

    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) folder = QDir::homePath();
    destination.PdfFile = QDir(folder).filePath(
        jobName + QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmmss")) + QStringLiteral(".pdf"));
    destination.Printer->setOutputFormat(QPrinter::PdfFormat);
    destination.Printer->setOutputFileName(destination.PdfFile);
    return destination;
}

} // namespace

TPrintDestination PrintDestination(const QString& jobName) {
    return Factory() ? Factory()(jobName) : SystemDestination(jobName);
}

void SetPrintDestinationFactory(std::function<TPrintDestination(const QString&)> factory) {
    Factory() = std::move(factory);
}

} // namespace zx::platform
