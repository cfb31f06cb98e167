// The printout's destination, painter and messages.
#include "ui/PrintJob.h"

#include "common/ZXServices.h"
#include "platform/ZXPrinting.h"

#include <QPainter>

namespace loopsmith {

bool PrintSheet(const QString& jobName, QWidget* owner, const std::function<void(QPainter&)>& draw) {
    zx::platform::TPrintDestination destination = zx::platform::PrintDestination(jobName);
    if (!destination.ErrorText.empty()) {
        zx::ShowMessage({destination.ErrorText, "Drucken", zx::TMsgIcon::Error, false, owner});
        return false;
    }
    QPainter painter;
    if (!painter.begin(destination.Printer.get())) {
        zx::ShowMessage({"Der Drucker kann nicht angesprochen werden; es wurde nichts gedruckt.", "Drucken",
                         zx::TMsgIcon::Error, false, owner});
        return false;
    }
    draw(painter);
    painter.end();
    if (destination.TemporaryPdf.isEmpty()) return true;
    const zx::platform::TPdfSaveResult saved = zx::platform::SavePrintedPdf(destination);
    if (saved.Saved)
        zx::ShowMessage({"Es ist kein Drucker eingerichtet. Der Ausdruck wurde als PDF-Datei gespeichert:\n" +
                             saved.PdfFile.toStdString(),
                         "Drucken", zx::TMsgIcon::Information, false, owner});
    else
        zx::ShowMessage(
            {"Es ist kein Drucker eingerichtet. " + saved.ErrorText, "Drucken", zx::TMsgIcon::Error, false, owner});
    return saved.Saved;
}

} // namespace loopsmith
