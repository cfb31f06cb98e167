#include "ui/LoopsmithFm.h"

#include "ui/TPaintBox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>

namespace loopsmith {

TForm1::TForm1() : QMainWindow(nullptr) {
    FormCreate();
}

TForm1::~TForm1() {
    FormDestroy();
}

void TForm1::FormCreate() {
    CreateFrame();
    // The plot object and the views' drawing come with the signal views; the lists and the
    // cursor, marker and option fields already hold their initial values.
    UpdateDesignPage();
}

void TForm1::FormDestroy() {
    InList.Clear();
    OutList.Clear();
    TimeList.Clear();
    InNormList.Clear();
    OutNormList.Clear();
    TimeNormList.Clear();
    ApproxTimeList.Clear();
    ApproxOutList.Clear();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose(event);
}

void TForm1::FormClose(QCloseEvent* event) {
    event->ignore();
    showMinimized();
}

void TForm1::PaintBox1Paint(TPaintBox*) {}

void TForm1::PaintBox2Paint(TPaintBox*) {
    // A view with curves to draw updates the marker readout after drawing them.
    if (TimeNormList.Count() >= 2) UpdateMarkerReadout();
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
