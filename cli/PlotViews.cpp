#include "cli/PlotViews.h"

#include "cli/RecordAnalysis.h"
#include "closedloop/ClosedLoopDrawing.h"
#include "common/ZXSimFile.h"
#include "ui/widgets/zxcomps.h"
#include "page/LoopsmithPageModel.h"
#include "platform/ZXQtCanvas.h"
#include "plot/ZXGraphic.h"
#include "ui/LoopsmithFm.h"
#include "ui/TPaintBox.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <memory>

namespace loopsmith::cli {
namespace {

QPushButton* StepButton(TForm1& form, TAnalysisStep step) {
    switch (step) {
        case TAnalysisStep::ProcessGain: return form.Button8;
        case TAnalysisStep::SumTime: return form.Button9;
        case TAnalysisStep::InflectionTangent: return form.Button10;
        case TAnalysisStep::PTn: return form.Button15;
        case TAnalysisStep::CriticalPeriod: return form.Button12;
        case TAnalysisStep::PT1Tt: break;
    }
    return form.Button11;
}

void TypeInto(zx::TRealEdit* field, const std::string& text) {
    if (text.empty()) return;
    field->setText(QString::fromStdString(text));
    field->ValidateOnExit();
}

// The closed loop of the page's rule (or the first rule that can be checked) on the record's
// model, drawn as the dialog "Regelkreis prüfen" draws it; a picture of the reason when
// there is no loop to draw.
QImage ClosedLoopPicture(TForm1& form, const TAnalyseOptions& options, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const TDesignPageState page = form.DesignPageState();
    const TCharacteristics values = form.PageModel().Characteristics();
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

void RunChainInWindow(TForm1& form, const TMeasuredData& data, const TAnalyseOptions& options) {
    form.AdoptMeasuredData(data, QString(), NormalisationOf(options));
    TypeInto(form.KRkritEdit, options.KRkrit);
    TypeInto(form.TEdit, options.SampleTime);
    (options.Criteria.SetPointCriterion ? form.wOptRB : form.zOptRB)->setChecked(true);
    (options.Criteria.OvershootCriterion ? form.OvershootRB : form.AperiodicRB)->setChecked(true);
    (options.Criteria.NormalSetting ? form.NormalRB : form.FastRB)->setChecked(true);
    if (options.Type) form.CheckProcessType(*options.Type);
    else form.Button1->click();
    for (TAnalysisStep step : AnalysisSteps) StepButton(form, step)->click();
}

std::string PlotViews(const TMeasuredData& data, const TAnalyseOptions& options, const std::string& file) {
    std::unique_ptr<QApplication> application;
    if (!QApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "loopsmith";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
    }
    QImage picture;
    {
        TForm1 form;
        form.resize(900, 640);
        form.show();
        RunChainInWindow(form, data, options);
        std::vector<QImage> views;
        for (int page = 0; page < 3; ++page) {
            form.PageControl1->setCurrentIndex(page);
            TPaintBox* box = page == 0 ? form.PaintBox1 : page == 1 ? form.PaintBox2 : form.PaintBox3;
            QApplication::processEvents();
            box->PaintNow();
            views.push_back(box->Canvas().copy());
        }
        if (options.ClosedLoop) views.push_back(ClosedLoopPicture(form, options, views.front().width(), views.front().height()));
        int width = 0, height = 0;
        for (const QImage& view : views) {
            width = std::max(width, view.width());
            height += view.height();
        }
        picture = QImage(width, height, QImage::Format_RGB32);
        picture.fill(Qt::white);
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
