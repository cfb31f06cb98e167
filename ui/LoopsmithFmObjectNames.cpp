// The object names of the window's widgets.
#include "ui/LoopsmithFm.h"

#include "ui/ElidedLabel.h"
#include "ui/TPaintBox.h"
#include "ui/widgets/zxcomps.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <utility>

namespace loopsmith {

// Every widget carries the name of its member as its object name: users' tools and the
// window's tests find a widget by it, so the members can stay the window's own.
void TForm1::NameWidgets() {
#define LOOPSMITH_NAMED(member)                                                                                        \
    std::pair<QObject*, const char*> {                                                                                 \
        (member), #member                                                                                              \
    }
    const std::pair<QObject*, const char*> named[] = {
        LOOPSMITH_NAMED(ToolBar1),
        LOOPSMITH_NAMED(ToolButton6),
        LOOPSMITH_NAMED(ToolButton4),
        LOOPSMITH_NAMED(ToolButton5),
        LOOPSMITH_NAMED(ToolButton11),
        LOOPSMITH_NAMED(ToolButton7),
        LOOPSMITH_NAMED(ToolButton10),
        LOOPSMITH_NAMED(MeasuredDataButton),
        LOOPSMITH_NAMED(ToolButton1),
        LOOPSMITH_NAMED(ReportButton),
        LOOPSMITH_NAMED(ToolButton8),
        LOOPSMITH_NAMED(ToolButton2),
        LOOPSMITH_NAMED(ToolButton9),
        LOOPSMITH_NAMED(ToolButton3),
        LOOPSMITH_NAMED(ToolButton12),
        LOOPSMITH_NAMED(PopupMenu1),
        LOOPSMITH_NAMED(Eingangssignaloriginal1),
        LOOPSMITH_NAMED(Ausgangssignaloriginal1),
        LOOPSMITH_NAMED(Eingangssignalnormiert1),
        LOOPSMITH_NAMED(Ausgangssignalnormiert1),
        LOOPSMITH_NAMED(PageControl1),
        LOOPSMITH_NAMED(TabSheet1),
        LOOPSMITH_NAMED(TabSheet2),
        LOOPSMITH_NAMED(TabSheet3),
        LOOPSMITH_NAMED(TabSheet4),
        LOOPSMITH_NAMED(ScrollBox1),
        LOOPSMITH_NAMED(ScrollBox2),
        LOOPSMITH_NAMED(ScrollBox3),
        LOOPSMITH_NAMED(ScrollBox4),
        LOOPSMITH_NAMED(PaintBox1),
        LOOPSMITH_NAMED(PaintBox2),
        LOOPSMITH_NAMED(PaintBox3),
        LOOPSMITH_NAMED(FindStepAction),
        LOOPSMITH_NAMED(ModelFitAction),
        LOOPSMITH_NAMED(StatusPanel0),
        LOOPSMITH_NAMED(StatusPanel1),
        LOOPSMITH_NAMED(StatusPanelRuleReason),
        LOOPSMITH_NAMED(RecordSourcePanel),
        LOOPSMITH_NAMED(NormCursorGroup),
        LOOPSMITH_NAMED(t1CursorEdit),
        LOOPSMITH_NAMED(In1CursorEdit),
        LOOPSMITH_NAMED(Out1CursorEdit),
        LOOPSMITH_NAMED(t2CursorEdit),
        LOOPSMITH_NAMED(In2CursorEdit),
        LOOPSMITH_NAMED(Out2CursorEdit),
        LOOPSMITH_NAMED(dtCursorEdit),
        LOOPSMITH_NAMED(Button2),
        LOOPSMITH_NAMED(Button3),
        LOOPSMITH_NAMED(Button4),
        LOOPSMITH_NAMED(Button5),
        LOOPSMITH_NAMED(Button7),
        LOOPSMITH_NAMED(Button6),
        LOOPSMITH_NAMED(NormWindowGroup),
        LOOPSMITH_NAMED(tStartEdit),
        LOOPSMITH_NAMED(tEndEdit),
        LOOPSMITH_NAMED(InOffsetEdit),
        LOOPSMITH_NAMED(OutOffsetEdit),
        LOOPSMITH_NAMED(MarkerGroup),
        LOOPSMITH_NAMED(t1CursorNormEdit),
        LOOPSMITH_NAMED(y1CursorNormEdit),
        LOOPSMITH_NAMED(t2CursorNormEdit),
        LOOPSMITH_NAMED(y2CursorNormEdit),
        LOOPSMITH_NAMED(dtNormEdit),
        LOOPSMITH_NAMED(dyNormEdit),
        LOOPSMITH_NAMED(dydtNormEdit),
        LOOPSMITH_NAMED(y2y1NormEdit),
        LOOPSMITH_NAMED(ProcessTypeGroup),
        LOOPSMITH_NAMED(Type1RB),
        LOOPSMITH_NAMED(Type2RB),
        LOOPSMITH_NAMED(Type3RB),
        LOOPSMITH_NAMED(Button1),
        LOOPSMITH_NAMED(TypeProposalLabel),
        LOOPSMITH_NAMED(ReverseGainLabel),
        LOOPSMITH_NAMED(ProcessGainGroup),
        LOOPSMITH_NAMED(InEdit),
        LOOPSMITH_NAMED(OutEdit),
        LOOPSMITH_NAMED(KSEdit),
        LOOPSMITH_NAMED(KISEdit),
        LOOPSMITH_NAMED(Button8),
        LOOPSMITH_NAMED(TangentGroup),
        LOOPSMITH_NAMED(TuEdit),
        LOOPSMITH_NAMED(TgEdit),
        LOOPSMITH_NAMED(Button10),
        LOOPSMITH_NAMED(PT1TtGroup),
        LOOPSMITH_NAMED(T1Edit),
        LOOPSMITH_NAMED(TtEdit),
        LOOPSMITH_NAMED(Button11),
        LOOPSMITH_NAMED(SumTimeGroup),
        LOOPSMITH_NAMED(TSumEdit),
        LOOPSMITH_NAMED(Button9),
        LOOPSMITH_NAMED(CriticalGroup),
        LOOPSMITH_NAMED(KRkritEdit),
        LOOPSMITH_NAMED(TPkritEdit),
        LOOPSMITH_NAMED(Button12),
        LOOPSMITH_NAMED(PTnGroup),
        LOOPSMITH_NAMED(T10Edit),
        LOOPSMITH_NAMED(T50Edit),
        LOOPSMITH_NAMED(T90Edit),
        LOOPSMITH_NAMED(TaEdit),
        LOOPSMITH_NAMED(nEdit),
        LOOPSMITH_NAMED(Button15),
        LOOPSMITH_NAMED(MethodGroup),
        LOOPSMITH_NAMED(Method1RB),
        LOOPSMITH_NAMED(Method2RB),
        LOOPSMITH_NAMED(Method3RB),
        LOOPSMITH_NAMED(Method4RB),
        LOOPSMITH_NAMED(Method5RB),
        LOOPSMITH_NAMED(Method6RB),
        LOOPSMITH_NAMED(Method7RB),
        LOOPSMITH_NAMED(Method8RB),
        LOOPSMITH_NAMED(Method9RB),
        LOOPSMITH_NAMED(TEdit),
        LOOPSMITH_NAMED(ControllerTypeGroup),
        LOOPSMITH_NAMED(PControllerRB),
        LOOPSMITH_NAMED(PIControllerRB),
        LOOPSMITH_NAMED(PDControllerRB),
        LOOPSMITH_NAMED(PIDControllerRB),
        LOOPSMITH_NAMED(CHRCriteriaGroup),
        LOOPSMITH_NAMED(Panel4),
        LOOPSMITH_NAMED(wOptRB),
        LOOPSMITH_NAMED(zOptRB),
        LOOPSMITH_NAMED(Panel5),
        LOOPSMITH_NAMED(OvershootRB),
        LOOPSMITH_NAMED(AperiodicRB),
        LOOPSMITH_NAMED(TSumCriteriaGroup),
        LOOPSMITH_NAMED(NormalRB),
        LOOPSMITH_NAMED(FastRB),
        LOOPSMITH_NAMED(ParameterGroup),
        LOOPSMITH_NAMED(KREdit),
        LOOPSMITH_NAMED(TNEdit),
        LOOPSMITH_NAMED(TVEdit),
        LOOPSMITH_NAMED(ReverseControllerLabel),
        LOOPSMITH_NAMED(Button13),
        LOOPSMITH_NAMED(Button14),
        LOOPSMITH_NAMED(ClosedLoopButton),
        LOOPSMITH_NAMED(RuleGroup),
        LOOPSMITH_NAMED(Image1),
        LOOPSMITH_NAMED(RuleReasonLabel),
    };
#undef LOOPSMITH_NAMED
    for (const auto& [widget, name] : named) widget->setObjectName(QLatin1StringView(name));
}

} // namespace loopsmith
