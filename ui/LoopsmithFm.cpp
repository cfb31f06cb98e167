#include "ui/LoopsmithFm.h"

#include "ui/widgets/zxcomps.h"
#include "page/LoopsmithPageModel.h"
#include "platform/ZXQtCanvas.h"
#include "plot/ZXGraphic.h"
#include "ui/EventGuard.h"
#include "ui/FormPageFields.h"
#include "ui/TPaintBox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>

namespace loopsmith {

TForm1::TForm1()
    : QMainWindow(nullptr), FPageModel(std::make_unique<TLoopsmithPage>()),
      FPageFields(std::make_unique<TFormPageFields>(*this, *FPageModel)) {
    // What the page announces shows on the window's widgets.
    FPageModel->OnFieldChanged = [this](TPageField field, TFieldChange change) { FPageFields->Show(field, change); };
    FPageModel->OnReadoutsChanged = [this](TPageReadout readout) { ShowReadout(readout); };
    FPageModel->OnStatusText = [this](std::string_view text) {
        SetStatusText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    // The page's choice of buttons changed: they show it and the design page follows, under
    // the general error handler as the buttons' own handlers.
    FPageModel->OnDesignChanged = [this] {
        ShowDesignChoice();
        RunGuarded(this, [this] { UpdateDesignPage(); });
    };
    FormCreate();
}

TForm1::~TForm1() {
    FormDestroy();
}

void TForm1::FormCreate() {
    CreateFrame();
    NameWidgets();
    // The plot object starts out bound to the original-signal view; every drawing binds it
    // to its own surface.
    zx::platform::TZXQtCanvas measure(PaintBox1->Canvas());
    Graphic = std::make_unique<zx::TZXGraphic>(measure, zx::TDeviceRect{0, 0, PaintBox1->width(), PaintBox1->height()});
    Graphic->Canvas = nullptr;
    FPageFields->Connect();
    UpdateDesignPage();
}

void TForm1::FormDestroy() {
    Graphic.reset();
    InList.Clear();
    OutList.Clear();
    TimeList.Clear();
    InNormList.Clear();
    OutNormList.Clear();
    TimeNormList.Clear();
    ApproxTimeList.Clear();
    ApproxOutList.Clear();
}

QLineEdit* TForm1::PageFieldWidget(TPageField field) const {
    const auto index = static_cast<std::size_t>(field);
    if (index < FResultFields.size()) return FResultFields[index];
    switch (field) {
        case TPageField::tStartEdit: return tStartEdit;
        case TPageField::tEndEdit: return tEndEdit;
        case TPageField::InOffsetEdit: return InOffsetEdit;
        case TPageField::OutOffsetEdit: return OutOffsetEdit;
        case TPageField::TEdit: return TEdit;
        case TPageField::KREdit: return KREdit;
        case TPageField::TNEdit: return TNEdit;
        default: return TVEdit;
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose(event);
}

void TForm1::FormClose(QCloseEvent* event) {
    event->ignore();
    showMinimized();
}

void TForm1::PaintAllViews() {
    PaintBox1->PaintNow();
    PaintNormalisedViews();
}

void TForm1::PaintNormalisedViews() {
    PaintBox2->PaintNow();
    PaintBox3->PaintNow();
}

void TForm1::SetStatusText(const QString& text) {
    StatusPanel0->setText(text);
    // A long command shows its progress while it runs: paint the panel now.
    StatusPanel0->repaint();
}

QString TForm1::StatusText() const {
    return StatusPanel0->text();
}

} // namespace loopsmith
