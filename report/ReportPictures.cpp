#include "report/ReportPictures.h"

#include "closedloop/ClosedLoopDrawing.h"
#include "page/PageViews.h"
#include "platform/ZXQtCanvas.h"
#include "plot/ZXGraphic.h"

#include <QBuffer>
#include <QPainter>

namespace loopsmith {
namespace {

// A white picture and a plot object bound to it with the window's font, as the views'
// boxes have them.
template <class Draw>
QImage Drawn(int width, int height, Draw draw) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    zx::platform::TZXQtCanvas canvas(painter);
    const zx::TDeviceRect rect{0, 0, width, height};
    zx::TZXGraphic graphic(canvas, rect);
    draw(graphic, canvas, rect);
    return picture;
}

} // namespace

std::vector<TReportPicture> PageViewPictures(TLoopsmithPage& page, int width, int height) {
    const struct {
        TPageView View;
        const char* Key;
        const char* Caption;
    } views[] = {{TPageView::Original, "original", "Signale original"},
                 {TPageView::Normalised, "normiert", "Signale normiert"},
                 {TPageView::Analysis, "analyse", "Analyse"}};
    std::vector<TReportPicture> pictures;
    for (const auto& view : views)
        pictures.push_back({view.Key, view.Caption, Drawn(width, height, [&](auto& graphic, auto& canvas, auto& rect) {
                                DrawPageView(graphic, canvas, rect, page, view.View);
                            })});
    return pictures;
}

TReportPicture LoopPicture(const TRuleComparisonRow& row, const std::string& title, int width, int height) {
    return {"regelkreis", title, Drawn(width, height, [&](zx::TZXGraphic& graphic, zx::TZXCanvas& canvas, auto&) {
                canvas.Font.Name = "ARIAL";
                graphic.SetMinFontSize(8);
                graphic.MinFontSizeSet = true;
                DrawClosedLoop(graphic, canvas, row.Check, title, 0.0f, 0.0f, 1.0f, 1.0f);
            })};
}

std::string PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

std::unique_ptr<QGuiApplication> ReportApplication() {
    if (QCoreApplication::instance()) return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "loopsmith";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace loopsmith
