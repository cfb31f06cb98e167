// The window's widgets as users' tools find them: by their object names, which are the
// names of the window's members. The tests and the fuzz target drive the window through
// them, so that its members can stay its own.
#pragma once

#include "page/LoopsmithPageFields.h"
#include "ui/ElidedLabel.h"
#include "ui/TPaintBox.h"
#include "ui/widgets/zxcomps.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace loopsmith::test {

// Finds the widgets of a window once, at construction, and offers them as typed pointers under
// their object names. Each member's initialiser passes its own name to Named, which searches the
// window's children and throws if nothing fits, so a test with a missing widget ends before its
// first step. The pointers are not owned: the window has to be fully built before this object and
// to outlive it, and a widget replaced later would leave a stale pointer. Field and
// TypeSelfRegulating build on the same lookup.
class TFormWidgets {
public:
    explicit TFormWidgets(const QObject& form) : FForm(form) {}

private:
    // A widget the window does not have, or not of the type asked for, is the window's
    // fault, not the test's: it stops the test at once.
    template <class Widget>
    Widget* Named(std::string_view name) const {
        // A string_view need not end in a zero, so its length is passed along.
        const QString objectName = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        // The search goes through all descendants by name alone, and the cast checks the type
        // afterwards. A name that exists with another type therefore ends in the same exception as
        // a missing one.
        auto* widget = dynamic_cast<Widget*>(FForm.findChild<QObject*>(objectName));
        if (widget == nullptr) throw std::logic_error("the window has no widget " + std::string(name));
        return widget;
    }

    // Has to stay above the widget members: members are initialised in the order of declaration,
    // and each of those initialisers already calls Named, which reads FForm.
    const QObject& FForm;

public:
// The name serves as member and as search text, so the two cannot drift apart: (QMenu, PopupMenu1)
// becomes QMenu* const PopupMenu1 = Named<QMenu>("PopupMenu1"). Renaming an object in the window
// means renaming it here too, or every construction throws.
#define LOOPSMITH_WIDGET(type, name) type* const name = Named<type>(#name)
    LOOPSMITH_WIDGET(QToolBar, ToolBar1);
    LOOPSMITH_WIDGET(QToolButton, ToolButton10);
    LOOPSMITH_WIDGET(QToolButton, MeasuredDataButton);
    LOOPSMITH_WIDGET(QToolButton, ToolButton1);
    LOOPSMITH_WIDGET(QToolButton, ReportButton);
    LOOPSMITH_WIDGET(QToolButton, ToolButton2);
    LOOPSMITH_WIDGET(QToolButton, ToolButton3);
    LOOPSMITH_WIDGET(QToolButton, ToolButton12);
    LOOPSMITH_WIDGET(QMenu, PopupMenu1);
    LOOPSMITH_WIDGET(QAction, Eingangssignaloriginal1);
    LOOPSMITH_WIDGET(QAction, Ausgangssignaloriginal1);
    LOOPSMITH_WIDGET(QAction, Eingangssignalnormiert1);
    LOOPSMITH_WIDGET(QAction, Ausgangssignalnormiert1);
    // Asked for as a plain QWidget, which accepts whatever widget type the page is made of; the
    // tests need only its geometry and coordinates.
    LOOPSMITH_WIDGET(QWidget, TabSheet4);
    LOOPSMITH_WIDGET(TPaintBox, PaintBox1);
    LOOPSMITH_WIDGET(TPaintBox, PaintBox2);
    LOOPSMITH_WIDGET(TPaintBox, PaintBox3);
    LOOPSMITH_WIDGET(QAction, FindStepAction);
    LOOPSMITH_WIDGET(QAction, ModelFitAction);
    LOOPSMITH_WIDGET(QLabel, StatusPanel0);
    // Needs its own type rather than QLabel, because the tests compare FullText() with the
    // shortened text() on display.
    LOOPSMITH_WIDGET(TElidedLabel, StatusPanelRuleReason);
    LOOPSMITH_WIDGET(QLabel, RecordSourcePanel);
    LOOPSMITH_WIDGET(zx::TRealEdit, t1CursorEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, In1CursorEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, Out1CursorEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, t2CursorEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, In2CursorEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, Out2CursorEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, dtCursorEdit);
    LOOPSMITH_WIDGET(QPushButton, Button2);
    LOOPSMITH_WIDGET(QPushButton, Button3);
    LOOPSMITH_WIDGET(QPushButton, Button4);
    LOOPSMITH_WIDGET(QPushButton, Button5);
    LOOPSMITH_WIDGET(QPushButton, Button7);
    LOOPSMITH_WIDGET(QPushButton, Button6);
    LOOPSMITH_WIDGET(zx::TRealEdit, tStartEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, tEndEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, InOffsetEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, OutOffsetEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, t1CursorNormEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, t2CursorNormEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, dtNormEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, dyNormEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, dydtNormEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, y2y1NormEdit);
    LOOPSMITH_WIDGET(QRadioButton, Type1RB);
    LOOPSMITH_WIDGET(QRadioButton, Type2RB);
    LOOPSMITH_WIDGET(QRadioButton, Type3RB);
    LOOPSMITH_WIDGET(QPushButton, Button1);
    LOOPSMITH_WIDGET(QLabel, TypeProposalLabel);
    LOOPSMITH_WIDGET(QLabel, ReverseGainLabel);
    LOOPSMITH_WIDGET(zx::TRealEdit, InEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, OutEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, KSEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, KISEdit);
    LOOPSMITH_WIDGET(QPushButton, Button8);
    LOOPSMITH_WIDGET(zx::TRealEdit, TuEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, TgEdit);
    LOOPSMITH_WIDGET(QPushButton, Button10);
    LOOPSMITH_WIDGET(zx::TRealEdit, T1Edit);
    LOOPSMITH_WIDGET(zx::TRealEdit, TtEdit);
    LOOPSMITH_WIDGET(QPushButton, Button11);
    LOOPSMITH_WIDGET(zx::TRealEdit, TSumEdit);
    LOOPSMITH_WIDGET(QPushButton, Button9);
    LOOPSMITH_WIDGET(zx::TRealEdit, KRkritEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, TPkritEdit);
    LOOPSMITH_WIDGET(QPushButton, Button12);
    LOOPSMITH_WIDGET(zx::TRealEdit, T10Edit);
    LOOPSMITH_WIDGET(zx::TRealEdit, T50Edit);
    LOOPSMITH_WIDGET(zx::TRealEdit, T90Edit);
    LOOPSMITH_WIDGET(zx::TRealEdit, TaEdit);
    // The one integer field in this list. Its type keeps it out of the TRealEdit table in
    // TypeSelfRegulating, where it is filled separately.
    LOOPSMITH_WIDGET(zx::TIntegerEdit, nEdit);
    LOOPSMITH_WIDGET(QPushButton, Button15);
    LOOPSMITH_WIDGET(QGroupBox, MethodGroup);
    LOOPSMITH_WIDGET(QRadioButton, Method1RB);
    LOOPSMITH_WIDGET(QRadioButton, Method2RB);
    LOOPSMITH_WIDGET(QRadioButton, Method3RB);
    LOOPSMITH_WIDGET(QRadioButton, Method4RB);
    LOOPSMITH_WIDGET(QRadioButton, Method5RB);
    LOOPSMITH_WIDGET(QRadioButton, Method6RB);
    LOOPSMITH_WIDGET(QRadioButton, Method7RB);
    LOOPSMITH_WIDGET(QRadioButton, Method8RB);
    LOOPSMITH_WIDGET(QRadioButton, Method9RB);
    LOOPSMITH_WIDGET(zx::TRealEdit, TEdit);
    LOOPSMITH_WIDGET(QGroupBox, ControllerTypeGroup);
    LOOPSMITH_WIDGET(QRadioButton, PControllerRB);
    LOOPSMITH_WIDGET(QRadioButton, PIControllerRB);
    LOOPSMITH_WIDGET(QRadioButton, PDControllerRB);
    LOOPSMITH_WIDGET(QRadioButton, PIDControllerRB);
    LOOPSMITH_WIDGET(QGroupBox, CHRCriteriaGroup);
    LOOPSMITH_WIDGET(QRadioButton, wOptRB);
    LOOPSMITH_WIDGET(QRadioButton, zOptRB);
    LOOPSMITH_WIDGET(QRadioButton, OvershootRB);
    LOOPSMITH_WIDGET(QRadioButton, AperiodicRB);
    LOOPSMITH_WIDGET(QGroupBox, TSumCriteriaGroup);
    LOOPSMITH_WIDGET(QRadioButton, NormalRB);
    LOOPSMITH_WIDGET(QRadioButton, FastRB);
    LOOPSMITH_WIDGET(QGroupBox, ParameterGroup);
    LOOPSMITH_WIDGET(zx::TRealEdit, KREdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, TNEdit);
    LOOPSMITH_WIDGET(zx::TRealEdit, TVEdit);
    LOOPSMITH_WIDGET(QLabel, ReverseControllerLabel);
    LOOPSMITH_WIDGET(QPushButton, Button13);
    LOOPSMITH_WIDGET(QPushButton, Button14);
    LOOPSMITH_WIDGET(QPushButton, ClosedLoopButton);
    LOOPSMITH_WIDGET(QGroupBox, RuleGroup);
    LOOPSMITH_WIDGET(QLabel, Image1);
    LOOPSMITH_WIDGET(QLabel, RuleReasonLabel);
#undef LOOPSMITH_WIDGET

    // The edit widget of a field of the page: the one named as the field.
    QLineEdit* Field(TPageField field) const {
        // Looked up anew at each call, and as QLineEdit, the common type through which a caller
        // can read or set the text of a field chosen at run time. A field whose name matches no
        // line edit in the window throws like a missing member.
        return Named<QLineEdit>(PageFieldSettings(field).Name);
    }

    // A self-regulating process's characteristic values typed into the page "Analyse" as a
    // user types them, and "mit Ausgleich" checked.
    struct TTypedValues {
        // All are texts, as typed, and an initialiser fills them by position: "0.69", "16", "140"
        // are KS, Tu, Tg. Since they share one type, the compiler does not notice two swapped
        // values. Ta stands before TSum.
        const char *KS, *Tu, *Tg, *T1, *Tt, *Ta, *TSum, *n;
    };
    // Const because only the pointers belong to this object; the widgets behind them do change.
    void TypeSelfRegulating(const TTypedValues& values) const {
        // Pairs each value with its edit by name, so the order in this table is free, unlike that
        // in TTypedValues.
        const std::pair<zx::TRealEdit*, const char*> fields[] = {
            {KSEdit, values.KS}, {TuEdit, values.Tu}, {TgEdit, values.Tg},    {T1Edit, values.T1},
            {TtEdit, values.Tt}, {TaEdit, values.Ta}, {TSumEdit, values.TSum}};
        for (auto [field, text] : fields) field->setText(text);
        nEdit->setText(values.n);
        // Comes last on purpose: typing analysis values does not refresh the design page, but
        // choosing the process type does, and by then all the values are in place.
        Type1RB->click();
    }
};

// The heater's P-T1-Tt (KS 0.69, T1 148, Tt 16) as the closed-loop tests type it.
inline constexpr TFormWidgets::TTypedValues TypedHeater{"0.69", "16", "140", "148", "16", "40", "164", "2"};

} // namespace loopsmith::test
