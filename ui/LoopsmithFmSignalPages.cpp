// The pages "Signale original" and "Signale normiert": the two signal views with the
// cursor readouts and "Norm." buttons, the normalisation parameters and the marker readout.
#include "ui/LoopsmithFm.h"

#include "ui/widgets/zxcomps.h"
#include "page/LoopsmithPageModel.h"
#include "ui/EventGuard.h"
#include "ui/PageLayout.h"
#include "ui/TPaintBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <array>
#include <utility>

namespace loopsmith {
namespace {

const QColor Navy(0, 0, 128);
const QColor Green(0, 128, 0);

// One labelled readout in a grid row.
zx::TRealEdit* AddReadout(QGridLayout* grid, int row, int column, const QString& label, const QColor& colour,
                          bool readOnly) {
    QWidget* parent = grid->parentWidget();
    grid->addWidget(CreateLabel(label, colour, parent), row, column);
    zx::TRealEdit* field = CreateReadout(parent, readOnly);
    grid->addWidget(field, row, column + 1);
    return field;
}

} // namespace

void TForm1::CreateSignalPages() {
    const TViewPage original = CreateViewPage(PageControl1, QStringLiteral("Signale original"), 79,
                                              [this](TPaintBox* box) { PaintBox1Paint(box); });
    TabSheet1 = original.Page;
    ScrollBox1 = original.ScrollBox;
    PaintBox1 = original.PaintBox;
    ConnectViewMouse(PaintBox1, &TForm1::PaintBox1MouseDown, &TForm1::PaintBox1MouseMove, &TForm1::PaintBox1MouseUp);
    ConnectViewZoom(PaintBox1);
    CreateFindStepAction();
    auto* originalPanel = new QHBoxLayout(original.LowerPanel);
    originalPanel->setContentsMargins(2, 0, 2, 2);
    NormCursorGroup = CreateGroup(QStringLiteral("Normierung (Arbeitspunkt) und Zeitfenster"), original.LowerPanel);
    originalPanel->addWidget(NormCursorGroup);

    QGridLayout* cursors = CompactGrid(NormCursorGroup);
    auto addNormButton = [&](int row, int column, int tag) {
        auto* button = new QPushButton(QStringLiteral("Norm."), NormCursorGroup);
        button->setProperty("Tag", tag);
        button->setFixedWidth(42);
        cursors->addWidget(button, row, column);
        ConnectGuarded(button, &QPushButton::clicked, this, [this, tag] { Button2Click(tag); });
        return button;
    };
    t1CursorEdit = AddReadout(cursors, 0, 0, QStringLiteral("t1 ="), Navy, false);
    Button2 = addNormButton(0, 2, 1);
    In1CursorEdit = AddReadout(cursors, 0, 3, QStringLiteral("IN1 ="), Navy, false);
    Button4 = addNormButton(0, 5, 3);
    Out1CursorEdit = AddReadout(cursors, 0, 6, QStringLiteral("OUT1 ="), Navy, false);
    Button7 = addNormButton(0, 8, 5);
    t2CursorEdit = AddReadout(cursors, 1, 0, QStringLiteral("t2 ="), Green, false);
    Button3 = addNormButton(1, 2, 2);
    In2CursorEdit = AddReadout(cursors, 1, 3, QStringLiteral("IN2 ="), Green, false);
    Button5 = addNormButton(1, 5, 4);
    Out2CursorEdit = AddReadout(cursors, 1, 6, QStringLiteral("OUT2 ="), Green, false);
    Button6 = addNormButton(1, 8, 6);
    dtCursorEdit = AddReadout(cursors, 1, 9, QStringLiteral("dt ="), Qt::black, false);
    // What the user types into the readout goes to the page, which checks it when the field
    // is left; a time confirmed moves its cursor.
    const std::array<zx::TRealEdit*, 7> readout = CursorReadoutEdits();
    for (std::size_t i = 0; i < readout.size(); ++i) {
        zx::TRealEdit* edit = readout[i];
        const auto field = static_cast<TCursorField>(i);
        ConnectGuarded(edit, &QLineEdit::textChanged, this,
                       [this, edit, field] { FPageModel->EnterCursorText(field, edit->text().toStdString()); });
        edit->SetOwnersCheck([this, edit, field] {
            int code = zx::ValueValid;
            RunGuarded(this, [&] { code = FPageModel->TypeCursorText(field, edit->text().toStdString()); });
            return code;
        });
    }
    t1CursorEdit->SetOnConfirmed([this] { RunGuarded(this, [this] { CursorTimeEditConfirmed(1); }); });
    t2CursorEdit->SetOnConfirmed([this] { RunGuarded(this, [this] { CursorTimeEditConfirmed(2); }); });

    const TViewPage normalised = CreateViewPage(PageControl1, QStringLiteral("Signale normiert"), 79,
                                                [this](TPaintBox* box) { PaintBox2Paint(box); });
    TabSheet2 = normalised.Page;
    ScrollBox2 = normalised.ScrollBox;
    PaintBox2 = normalised.PaintBox;
    ConnectViewMouse(PaintBox2, &TForm1::PaintBox2MouseDown, &TForm1::PaintBox2MouseMove, &TForm1::PaintBox2MouseUp);
    ConnectViewZoom(PaintBox2);
    auto* normalisedPanel = new QHBoxLayout(normalised.LowerPanel);
    normalisedPanel->setContentsMargins(2, 0, 2, 2);
    NormWindowGroup = CreateGroup(QStringLiteral("Normierung und Zeitfenster"), normalised.LowerPanel);
    MarkerGroup = CreateGroup(QStringLiteral("Marker"), normalised.LowerPanel);
    normalisedPanel->addWidget(NormWindowGroup, 2);
    normalisedPanel->addWidget(MarkerGroup, 3);

    QGridLayout* window = CompactGrid(NormWindowGroup);
    tStartEdit = AddReadout(window, 0, 0, QStringLiteral("t1 ="), Qt::black, true);
    tEndEdit = AddReadout(window, 1, 0, QStringLiteral("t2 ="), Qt::black, true);
    InOffsetEdit = AddReadout(window, 0, 2, QStringLiteral("In Offset ="), Qt::black, true);
    OutOffsetEdit = AddReadout(window, 1, 2, QStringLiteral("Out Offset ="), Qt::black, true);

    QGridLayout* markers = CompactGrid(MarkerGroup);
    t1CursorNormEdit = AddReadout(markers, 0, 0, QStringLiteral("t1 ="), Navy, true);
    y1CursorNormEdit = AddReadout(markers, 0, 2, QStringLiteral("y1 ="), Navy, true);
    dtNormEdit = AddReadout(markers, 0, 4, QStringLiteral("dt ="), Qt::black, true);
    dydtNormEdit = AddReadout(markers, 0, 6, QStringLiteral("dy/dt ="), Qt::black, true);
    t2CursorNormEdit = AddReadout(markers, 1, 0, QStringLiteral("t2 ="), Green, true);
    y2CursorNormEdit = AddReadout(markers, 1, 2, QStringLiteral("y2 ="), Green, true);
    dyNormEdit = AddReadout(markers, 1, 4, QStringLiteral("dy ="), Qt::black, true);
    y2y1NormEdit = AddReadout(markers, 1, 6, QStringLiteral("y2/y1 ="), Qt::black, true);
}

void TForm1::ConnectViewMouse(TPaintBox* box, void (TForm1::*down)(Qt::MouseButton, int, int),
                              void (TForm1::*move)(int, int), void (TForm1::*up)()) {
    box->SetOnMouse(
        [this, down](Qt::MouseButton button, int x, int y) { RunGuarded(this, [&] { (this->*down)(button, x, y); }); },
        [this, move](Qt::MouseButton, int x, int y) { RunGuarded(this, [&] { (this->*move)(x, y); }); },
        [this, up](Qt::MouseButton, int, int) { RunGuarded(this, [&] { (this->*up)(); }); });
}

void TForm1::Button2Click(int tag) {
    struct TCopy {
        TCursorField From;
        TPageField To;
    };
    using F = TPageField;
    using C = TCursorField;
    const TCopy copies[] = {{C::Time1, F::tStartEdit}, {C::Time2, F::tEndEdit},     {C::In1, F::InOffsetEdit},
                            {C::In2, F::InOffsetEdit}, {C::Out1, F::OutOffsetEdit}, {C::Out2, F::OutOffsetEdit}};
    if (tag >= 1 && tag <= 6) {
        const TCopy& copy = copies[tag - 1];
        FPageModel->Normalise(copy.To, FPageModel->CursorFieldValue(copy.From));
    } else {
        FPageModel->BuildNormalisedSignals();
    }
    PaintAllViews();
}

void TForm1::CursorTimeEditConfirmed(int cursor) {
    // The page reads the cursor there at once, also with the cursors hidden; drawing the view
    // draws the cursor at its new place.
    const TCursorField time = cursor == 1 ? TCursorField::Time1 : TCursorField::Time2;
    FPageModel->MoveCursor(cursor, static_cast<float>(FPageModel->CursorFieldValue(time)));
    PaintBox1->PaintNow();
}

std::array<zx::TRealEdit*, 7> TForm1::CursorReadoutEdits() const {
    return {t1CursorEdit, In1CursorEdit, Out1CursorEdit, t2CursorEdit, In2CursorEdit, Out2CursorEdit, dtCursorEdit};
}

void TForm1::ShowReadout(TPageReadout readout) {
    // The page computes its readouts while the window is still being built.
    if (!y2y1NormEdit) return;
    // Shown without handing the text back to the page.
    auto show = [](zx::TRealEdit* edit, const TReadout& shown) {
        const QSignalBlocker quiet(edit);
        if (shown.Value)
            edit->ShowValue(*shown.Value, shown.Text);
        else
            edit->setText(QString::fromStdString(shown.Text));
    };
    if (readout == TPageReadout::Cursors) {
        const TCursorReadout& cursors = FPageModel->CursorReadout();
        const std::array<zx::TRealEdit*, 7> edits = CursorReadoutEdits();
        for (std::size_t i = 0; i < edits.size(); ++i)
            show(edits[i], CursorField(cursors, static_cast<TCursorField>(i)));
        return;
    }
    const TMarkerReadout& markers = FPageModel->MarkerReadout();
    show(t1CursorNormEdit, markers.Time1);
    show(y1CursorNormEdit, markers.Value1);
    show(t2CursorNormEdit, markers.Time2);
    show(y2CursorNormEdit, markers.Value2);
    show(dtNormEdit, markers.Dt);
    show(dyNormEdit, markers.Dy);
    show(dydtNormEdit, markers.Slope);
    show(y2y1NormEdit, markers.Ratio);
}

} // namespace loopsmith
