#include "report/ReportFile.h"

#include "report/ReportPictures.h"
#include "common/ZXSimFile.h"
#include "platform/ZXPrinting.h"

#include <QFileInfo>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace loopsmith {
namespace {

// The pictures' sizes in the page: the width of A4's text, the views as flat as the window's.
// The printed document's text is narrower than a browser's page (its margins add to the
// body's), so its pictures are shown narrower too.
constexpr int ViewWidth = 900, ViewHeight = 300, LoopWidth = 900, LoopHeight = 520, ShownWidth = 640,
              PrintedWidth = 600;

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

TReportImage Shown(const TReportPicture& picture, std::string source, int width) {
    return {std::move(source), picture.Caption, width, width * picture.Image.height() / picture.Image.width()};
}

// text into a new file at path or, where that exists, at "name-2.ext", "name-3.ext", …
TReportWritten WriteNewFile(const std::filesystem::path& path, const std::string& text) {
    TReportWritten written;
    for (int number = 1; number < 10000; ++number) {
        std::filesystem::path candidate = path;
        if (number > 1)
            candidate.replace_filename(path.stem().string() + "-" + std::to_string(number) + path.extension().string());
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        int error = fd < 0 ? errno : 0;
        for (std::size_t done = 0; error == 0 && done < text.size();) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno != EINTR) error = errno;
            if (n > 0) done += static_cast<std::size_t>(n);
        }
        if (fd >= 0 && ::fsync(fd) != 0 && error == 0) error = errno;
        if (fd >= 0 && ::close(fd) != 0 && error == 0) error = errno;
        if (error != 0) {
            if (fd >= 0) ::unlink(candidate.c_str());
            written.Error = "Der Bericht \"" + candidate.string() +
                            "\" konnte nicht geschrieben werden: " + zx::FileErrorReason(error);
            return written;
        }
        written.Path = candidate.string();
        return written;
    }
    written.Error = "Der Bericht \"" + path.string() + "\" konnte nicht geschrieben werden: alle Namen sind vergeben.";
    return written;
}

TReportWritten WritePdf(const std::string& html, const std::vector<TReportPicture>& pictures, const std::string& file) {
    TReportWritten written;
    const QFileInfo target(QString::fromStdString(file));
    zx::platform::TPrintDestination destination =
        zx::platform::PdfFileDestination(target.absolutePath(), target.completeBaseName());
    if (!destination.ErrorText.empty()) {
        written.Error = destination.ErrorText;
        return written;
    }
    QPrinter& printer = *destination.Printer;
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The document lays its text out 2 cm inside the sheet but draws inside the printer's
    // margins on top of that: with margins of its own the printer would narrow the text
    // without narrowing the pictures, and cut them at the sheet's right edge.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QTextDocument document;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9.5);
    document.setDefaultFont(font);
    for (const TReportPicture& picture : pictures)
        document.addResource(QTextDocument::ImageResource, QUrl(QString::fromStdString("bild:" + picture.Key)),
                             picture.Image);
    document.setHtml(QString::fromStdString(html));
    document.print(&printer);
    const zx::platform::TPdfSaveResult saved = zx::platform::SavePrintedPdf(destination);
    if (!saved.Saved)
        written.Error = saved.ErrorText;
    else
        written.Path = saved.PdfFile.toStdString();
    return written;
}

} // namespace

std::optional<TReportFormat> ReportFormat(const std::string& file) {
    const std::string extension = Lowered(std::filesystem::path(file).extension().string());
    if (extension == ".pdf") return TReportFormat::Pdf;
    if (extension == ".html" || extension == ".htm") return TReportFormat::Html;
    return std::nullopt;
}

TReportWritten WriteLoopReport(TLoopReportData data, TLoopsmithPage* page, const std::string& file) {
    const std::unique_ptr<QGuiApplication> application = ReportApplication();
    const TReportFormat format = ReportFormat(file).value_or(TReportFormat::Html);
    std::vector<TReportPicture> pictures;
    if (page && data.Error.empty()) pictures = PageViewPictures(*page, ViewWidth, ViewHeight);
    if (const TRuleComparisonRow* row = data.ChosenRow())
        pictures.push_back(LoopPicture(*row, RuleTitle(*row), LoopWidth, LoopHeight));
    for (const TReportPicture& picture : pictures) {
        // Inline in an HTML file, so that it opens anywhere; a resource of the printed document.
        const std::string source =
            format == TReportFormat::Html
                ? "data:image/png;base64," + QByteArray::fromStdString(PngBytes(picture.Image)).toBase64().toStdString()
                : "bild:" + picture.Key;
        const int width = format == TReportFormat::Html ? ShownWidth : PrintedWidth;
        if (picture.Key == "regelkreis")
            data.Loop = Shown(picture, source, width);
        else
            data.Views.push_back(Shown(picture, source, width));
    }
    const std::string html = LoopReportHtml(data);
    return format == TReportFormat::Pdf ? WritePdf(html, pictures, file) : WriteNewFile(file, html);
}

} // namespace loopsmith
