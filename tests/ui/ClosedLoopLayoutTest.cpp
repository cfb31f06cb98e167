// The closed-loop dialog's layout at the size it takes on a screen of 1366 × 768 and at its
// preferred size: the drawing whole inside the dialog, its time axis with it, the main columns
// of the comparison without scrolling and enough of its lines to compare the rules.
#include "ui/ClosedLoopDlg.h"

#include "closedloop/ComparisonTable.h"
#include "page/LoopsmithPageModel.h"
#include "tests/common/CapturingServices.h"
#include "ui/ClosedLoopPlot.h"
#include "ui/LoopsmithFm.h"
#include "tests/ui/FormWidgets.h"
#include "ui/widgets/zxcomps.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace loopsmith {
namespace {

class ClosedLoopLayoutTest : public ::testing::Test {
protected:
    // The heater's P-T1-Tt (KS 0.69, T1 148, Tt 16) with a PID on the page: every page rule
    // and today's rules give a line, 14 in all.
    void AnalysedHeater() {
        Widgets.TypeSelfRegulating(test::TypedHeater);
        Widgets.PIDControllerRB->click();
    }

    // The lines of the table that show whole.
    static int WholeLines(const QTableWidget& table) {
        const QRect viewport = table.viewport()->rect();
        int whole = 0;
        for (int line = 0; line < table.rowCount(); ++line)
            whole += viewport.contains(table.visualItemRect(table.item(line, 0)));
        return whole;
    }

    zx::test::CapturingMessageBoxes Boxes;
    zx::test::CapturingClipboard Clipboard;
    TForm1 Window;
    test::TFormWidgets Widgets{Window};
};

TEST_F(ClosedLoopLayoutTest, DrawingAndMainColumnsFitAtTheLowScreensSize) {
    AnalysedHeater();
    const struct {
        QSize size;
        int lines;
    } cases[] = {
        {ClosedLoopDialogSize({1366, 728}), 8},   // 1100 × 680
        {ClosedLoopDialogSize({1920, 1040}), 12}, // 1100 × 820
    };
    for (const auto& c : cases) {
        TClosedLoopDialog dialog(Window.PageModel().DesignPageState(), Window.PageModel().Characteristics(),
                                 [](const TDesignPageState&) {});
        dialog.resize(c.size);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QApplication::processEvents();
        const std::string at = std::to_string(c.size.width()) + " x " + std::to_string(c.size.height());
        ASSERT_EQ(dialog.size(), c.size) << at;
        ASSERT_GE(dialog.ShownRow(), 0);
        ASSERT_GE(dialog.Table->rowCount(), 14) << at;
        // The drawing lies inside the dialog, not squeezed below its least height.
        const QRect plot(dialog.Plot->mapTo(&dialog, QPoint(0, 0)), dialog.Plot->size());
        EXPECT_TRUE(dialog.rect().contains(plot)) << at << ": plot at " << plot.y() << " + " << plot.height();
        EXPECT_TRUE(dialog.Plot->isVisible()) << at;
        EXPECT_GE(plot.height(), dialog.Plot->minimumHeight()) << at;
        // Nothing of the drawing runs into its lower edge: the time axes' "t/s" were cut there.
        const QImage image = dialog.Plot->grab().toImage();
        int inked = 0;
        for (int y = image.height() - 2; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) inked += image.pixelColor(x, y) != QColor(Qt::white);
        EXPECT_EQ(inked, 0) << at << ": the drawing is cut at its lower edge";
        // The table lies inside the dialog too, with at least this many whole lines.
        const QRect table(dialog.Table->mapTo(&dialog, QPoint(0, 0)), dialog.Table->size());
        EXPECT_TRUE(dialog.rect().contains(table)) << at;
        EXPECT_GE(WholeLines(*dialog.Table), c.lines) << at;
        const QHeaderView* header = dialog.Table->horizontalHeader();
        for (TComparisonColumn column :
             {TComparisonColumn::Rule, TComparisonColumn::Stable, TComparisonColumn::Overshoot,
              TComparisonColumn::Settling2, TComparisonColumn::IaeSetPoint, TComparisonColumn::Ms}) {
            const int i = static_cast<int>(column);
            EXPECT_GE(header->sectionViewportPosition(i), 0) << at << " " << ComparisonHeader(column);
            EXPECT_LE(header->sectionViewportPosition(i) + header->sectionSize(i), dialog.Table->viewport()->width())
                << at << " " << ComparisonHeader(column);
        }
    }
    EXPECT_TRUE(Boxes.Shown.empty());
}

} // namespace
} // namespace loopsmith
