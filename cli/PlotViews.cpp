#include "cli/PlotViews.h"

#include "closedloop/ClosedLoopDrawing.h"
#include "closedloop/ModelChoice.h"
#include "common/ZXSimFile.h"
#include "page/PageViews.h"
#include "platform/ZXQtCanvas.h"
#include "plot/ZXGraphic.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <array>
#include <memory>

namespace loopsmith::cli {
namespace {

// The views' boxes in the block's window of 900 × 640 pixels: the pages "Signale original"
// and "Signale normiert" leave the same room to their views, "Analyse" less above its groups.
// The picture has kept these sizes since the window drew it.
struct TViewSize {
    int Width, Height;
};
constexpr std::array<TViewSize, PageViewCount> ViewSizes{{{894, 480}, {894, 480}, {894, 330}}};

QImage WhitePicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

// The closed loop of the page's rule (or the first rule that can be checked) on the record's
// model, drawn as the dialog "Regelkreis prüfen" draws it; a picture of the reason when
// there is no loop to draw.
QImage ClosedLoopPicture(const TDesignPageState& page, const TCharacteristics& values, const TAnalyseOptions& options,
                         int width, int height) {
    QImage picture = WhitePicture(width, height);
    const TModelAvailability model = ChooseModel(page.Process, values, options.Model);
    std::vector<TRuleComparisonRow> rows;
    if (model.Available()) rows = CompareRules(page, values, model.Model, DefaultDerivativeFilter);
    const int shown = PreferredRow(rows);
    QPainter painter(&picture);
    zx::platform::TZXQtCanvas canvas(painter);
    const zx::TDeviceRect rect{0, 0, width, height};
    zx::TZXGraphic graphic(canvas, rect);
    canvas.Font.Name = "ARIAL";
    graphic.SetMinFontSize(8);
    graphic.MinFontSizeSet = true;
    if (shown >= 0) {
        DrawClosedLoop(graphic, canvas, rows[static_cast<std::size_t>(shown)].Check,
                       rows[static_cast<std::size_t>(shown)].Name + " – " + ProcessModelName(model.Model.Kind), 0.0f,
                       0.0f, 1.0f, 1.0f);
    } else {
        const std::string reason = model.Available() ? "keine Einstellregel mit allen Kennwerten" : model.MissingReason;
        graphic.DrawText("Regelkreis (" + ProcessModelName(model.Model.Kind) + "): " + reason, 0, 0.05f, 0.5f,
                         graphic.TitleFontSize);
    }
    return picture;
}

} // namespace

std::vector<QImage> ViewPictures(TLoopsmithPage& page) {
    std::vector<QImage> views;
    for (std::size_t i = 0; i < PageViewCount; ++i) {
        QImage view = WhitePicture(ViewSizes[i].Width, ViewSizes[i].Height);
        {
            QPainter painter(&view);
            zx::platform::TZXQtCanvas canvas(painter);
            DrawPageView(canvas, view.width(), view.height(), page, static_cast<TPageView>(i));
        }
        views.push_back(std::move(view));
    }
    return views;
}

std::string PlotViews(TTextPage& page, const TRecordReport& report, const TAnalyseOptions& options,
                      const std::string& file) {
    std::unique_ptr<QGuiApplication> application;
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "loopsmith";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    std::vector<QImage> views = ViewPictures(page.Page);
    if (options.ClosedLoop) {
        // The page's method and controller type as a new window has them, with the options'
        // criteria: the command checked every rule on the page, the window only its own.
        TDesignPageState rule;
        rule.Process = report.Type;
        rule.SetPointCriterion = options.Criteria.SetPointCriterion;
        rule.OvershootCriterion = options.Criteria.OvershootCriterion;
        rule.NormalSetting = options.Criteria.NormalSetting;
        views.push_back(ClosedLoopPicture(rule, page.Page.Characteristics(), options, views.front().width(),
                                          views.front().height()));
    }
    int width = 0, height = 0;
    for (const QImage& view : views) {
        width = std::max(width, view.width());
        height += view.height();
    }
    QImage picture = WhitePicture(width, height);
    {
        QPainter painter(&picture);
        int top = 0;
        for (const QImage& view : views) {
            painter.drawImage(0, top, view);
            top += view.height();
        }
    }
    // Encoded in memory first, so that a full disk or a folder that cannot be written shows
    // with its reason and an older picture of that name stays whole.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const std::string opening = "Das Bild \"" + file + "\" konnte nicht geschrieben werden";
    if (!picture.save(&buffer, PlotFormat(file).value_or("PNG").c_str())) return opening + ".";
    zx::TReplacingFile target(file);
    target.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!target.Commit()) return zx::WriteFailureText(opening, target);
    return {};
}

} // namespace loopsmith::cli
