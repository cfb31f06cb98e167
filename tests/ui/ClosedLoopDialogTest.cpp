// "Regelkreis prüfen": the button on the page "Entwurf", the dialog's models, its table with
// sorting, drawing, taking a rule over into the page, clipboard and printing.
#include "ui/ClosedLoopDlg.h"

#include "closedloop/ComparisonTable.h"
#include "ui/widgets/zxcomps.h"
#include "page/LoopsmithPageModel.h"
#include "tests/common/CapturingServices.h"
#include "tests/ui/PdfPrinter.h"
#include "ui/ClosedLoopPlot.h"
#include "ui/ClosedLoopPrintout.h"
#include "ui/LoopsmithFm.h"
#include "tests/ui/FormWidgets.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <numeric>

namespace loopsmith {
namespace {

class ClosedLoopDialogTest : public ::testing::Test {
protected:
    // Results as the analyses leave them for a self-regulating process.
    void AnalysedSelfRegulating() { Widgets.TypeSelfRegulating({"2", "1", "8", "7", "1.5", "2", "9", "4"}); }

    TClosedLoopDialog Dialog() {
        return TClosedLoopDialog(Window.PageModel().DesignPageState(), Window.PageModel().Characteristics(),
                                 [this](const TDesignPageState& rule) { Window.TakeOverDesignRule(rule); });
    }

    static int Line(const TClosedLoopDialog& dialog, const std::string& name) {
        for (int line = 0; line < dialog.Table->rowCount(); ++line)
            if (dialog.Table->item(line, 0)->text().toStdString() == name) return line;
        ADD_FAILURE() << "no line " << name;
        return 0;
    }

    static int RowOf(const TClosedLoopDialog& dialog, const std::string& name) {
        return dialog.Table->item(Line(dialog, name), 0)->data(Qt::UserRole).toInt();
    }

    zx::test::CapturingMessageBoxes Boxes;
    zx::test::CapturingClipboard Clipboard;
    TForm1 Window;
    test::TFormWidgets Widgets{Window};
};

// The new button takes the free cell below "In Zwischenablage"; the page's controls keep
// their cells.
TEST_F(ClosedLoopDialogTest, ButtonSitsBelowTheTwoCommands) {
    auto* grid = qobject_cast<QGridLayout*>(Widgets.ParameterGroup->layout());
    ASSERT_NE(grid, nullptr);
    auto cell = [&](QWidget* widget) {
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(widget), &row, &column, &rows, &columns);
        return std::pair{row, column};
    };
    EXPECT_EQ(Widgets.ClosedLoopButton->text(), "Regelkreis prüfen");
    EXPECT_EQ(cell(Widgets.Button13), (std::pair{0, 3}));
    EXPECT_EQ(cell(Widgets.Button14), (std::pair{1, 3}));
    EXPECT_EQ(cell(Widgets.ClosedLoopButton), (std::pair{2, 3}));
    EXPECT_EQ(cell(Widgets.KREdit), (std::pair{0, 1}));
    EXPECT_EQ(cell(Widgets.TVEdit), (std::pair{2, 1}));
}

TEST_F(ClosedLoopDialogTest, ButtonOpensTheDialogOnThePagesProcess) {
    AnalysedSelfRegulating();
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TClosedLoopDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no dialog opened";
        opened = true;
        EXPECT_EQ(dialog->windowTitle(), "Regelkreis prüfen");
        EXPECT_EQ(dialog->ModelRB[0]->text(), "P-T1-Tt: KS = 2, T1 = 7, Tt = 1.5");
        EXPECT_TRUE(dialog->ModelRB[0]->isChecked());
        EXPECT_EQ(dialog->ModelRB[1]->text(), "P-Tn: KS = 2, T = 2, n = 4");
        EXPECT_EQ(dialog->ModelRB[2]->text(), "Wendetangente: KS = 2, Tg = 8, Tu = 1");
        EXPECT_EQ(dialog->ModelRB[3]->text(), "I-Tt (ohne Ausgleich) – nur für Prozesse ohne Ausgleich");
        EXPECT_FALSE(dialog->ModelRB[3]->isEnabled());
        // The page's rule (Chien, Hrones und Reswick, set-point, 20 %, PI) is drawn first.
        ASSERT_GE(dialog->ShownRow(), 0);
        EXPECT_EQ(dialog->Rows()[dialog->ShownRow()].Name, "Chien, Hrones und Reswick: Führung, 20% Überschwingen");
        EXPECT_TRUE(dialog->Rows()[dialog->ShownRow()].IsPageRule);
        dialog->accept();
    });
    Widgets.ClosedLoopButton->click();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(Boxes.Shown.empty());
}

// Without an analysis every model says why it is missing, and nothing can be drawn.
TEST_F(ClosedLoopDialogTest, NoModelWithoutAnalysis) {
    TClosedLoopDialog dialog = Dialog();
    for (QRadioButton* model : dialog.ModelRB) {
        EXPECT_FALSE(model->isEnabled()) << model->text().toStdString();
        // The models from the analysis' values wait for the type, the fitted ones for a fit.
        const bool fitted = model->text().startsWith("Angepasst: ");
        EXPECT_TRUE(model->text().endsWith(fitted ? "Modell nicht angepasst" : "Prozesstyp nicht bestimmt"))
            << model->text().toStdString();
    }
    EXPECT_TRUE(
        dialog.ModelRB[static_cast<int>(TProcessModelKind::FittedPT2Tt)]->text().startsWith("Angepasst: PT2-Tt"));
    EXPECT_EQ(dialog.Table->rowCount(), 0);
    EXPECT_EQ(dialog.ShownRow(), -1);
    EXPECT_EQ(dialog.Plot->grab().toImage().pixelColor(320, 180), QColor(Qt::white));
    EXPECT_EQ(dialog.FiguresLabel->text(), "Kein Prozessmodell verfügbar: erst die Analyse durchführen.");
    EXPECT_FALSE(dialog.TakeOverButton->isEnabled());
    EXPECT_FALSE(dialog.PrintButton->isEnabled());
}

TEST_F(ClosedLoopDialogTest, ClickingALineDrawsItsRuleAndTheUnstableOneIsRed) {
    AnalysedSelfRegulating();
    Widgets.PControllerRB->click();
    TClosedLoopDialog dialog = Dialog();
    dialog.resize(1000, 800);
    const int line = Line(dialog, "Oppelt");
    QTest::mouseClick(dialog.Table->viewport(), Qt::LeftButton, {},
                      dialog.Table->visualItemRect(dialog.Table->item(line, 3)).center());
    ASSERT_EQ(dialog.ShownRow(), RowOf(dialog, "Oppelt"));
    EXPECT_FALSE(dialog.Rows()[dialog.ShownRow()].Check.Figures.Stable);
    EXPECT_TRUE(dialog.FiguresLabel->text().contains("Der Regelkreis ist instabil."));
    EXPECT_EQ(dialog.Table->item(line, 16)->text(), "nein");
    EXPECT_EQ(dialog.Table->item(line, 0)->foreground().color(), QColor(220, 0, 0));
    const QImage image = dialog.Plot->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) red += image.pixelColor(x, y) == QColor(220, 0, 0);
    EXPECT_GT(red, 500) << "the unstable curves are drawn in red";
}

TEST_F(ClosedLoopDialogTest, SortingByAColumnKeepsLinesWithoutValuesLast) {
    AnalysedSelfRegulating();
    TClosedLoopDialog dialog = Dialog(); // the oscillation test has no values
    // Unsorted at first: the lines in the order of the rows.
    for (int line = 0; line < dialog.Table->rowCount(); ++line)
        EXPECT_EQ(dialog.Table->item(line, 0)->data(Qt::UserRole).toInt(), line);
    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        dialog.Table->sortItems(static_cast<int>(TComparisonColumn::Overshoot), order);
        std::vector<double> overshoots;
        int withoutValue = 0;
        for (int line = 0; line < dialog.Table->rowCount(); ++line) {
            const auto& row = dialog.Rows()[dialog.Table->item(line, 0)->data(Qt::UserRole).toInt()];
            if (row.Check.Figures.OvershootPercent) {
                overshoots.push_back(*row.Check.Figures.OvershootPercent);
                EXPECT_EQ(withoutValue, 0) << row.Name << " sorts after a line without a figure";
            } else {
                ++withoutValue;
            }
        }
        EXPECT_GT(withoutValue, 0);
        ASSERT_GT(overshoots.size(), 3u);
        if (order == Qt::AscendingOrder)
            EXPECT_TRUE(std::is_sorted(overshoots.begin(), overshoots.end()));
        else
            EXPECT_TRUE(std::is_sorted(overshoots.rbegin(), overshoots.rend()));
    }
    // The click after sorting still draws the line's own rule.
    const int line = Line(dialog, "Faustformeln");
    emit dialog.Table->cellClicked(line, 0);
    EXPECT_EQ(dialog.Rows()[dialog.ShownRow()].Name, "Faustformeln");
}

// However a line became current (arrow keys, page keys, a click, the program), it is the one
// drawn and the one "In Entwurfsseite übernehmen" takes over; before, only a click drew.
TEST_F(ClosedLoopDialogTest, TheCurrentLineIsDrawnAndTakenOver) {
    AnalysedSelfRegulating();
    struct Case {
        const char* how;
        std::function<void(TClosedLoopDialog&)> move;
    };
    const Case cases[] = {
        {"arrow down", [](TClosedLoopDialog& d) { QTest::keyClick(d.Table, Qt::Key_Down); }},
        {"arrow down twice, up once",
         [](TClosedLoopDialog& d) {
             for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) QTest::keyClick(d.Table, key);
         }},
        {"control end", [](TClosedLoopDialog& d) { QTest::keyClick(d.Table, Qt::Key_End, Qt::ControlModifier); }},
        {"click",
         [](TClosedLoopDialog& d) {
             QTest::mouseClick(d.Table->viewport(), Qt::LeftButton, {},
                               d.Table->visualItemRect(d.Table->item(3, 1)).center());
         }},
        {"set by the program", [](TClosedLoopDialog& d) { d.Table->setCurrentCell(2, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Widgets.Method1RB->click();
        TClosedLoopDialog dialog = Dialog();
        dialog.show();
        dialog.Table->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const int before = dialog.ShownRow();
        c.move(dialog);
        const int line = dialog.Table->currentRow();
        const int row = dialog.Table->item(line, 0)->data(Qt::UserRole).toInt();
        ASSERT_NE(row, before) << "the case must move the current line";
        const TRuleComparisonRow& current = dialog.Rows()[row];
        ASSERT_TRUE(current.Failure.empty()) << current.Name;
        EXPECT_EQ(dialog.ShownRow(), row);
        EXPECT_TRUE(dialog.FiguresLabel->text().contains(QString::fromStdString(current.Name).toHtmlEscaped()));
        EXPECT_TRUE(dialog.Table->selectionModel()->isRowSelected(line, {}));
        if (!current.Method.empty()) {
            // Today's rules and the optimum, after the page's rules, have no method there.
            EXPECT_FALSE(dialog.TakeOverButton->isEnabled()) << current.Name;
            EXPECT_TRUE(dialog.CopyParametersButton->isEnabled()) << current.Name;
            continue;
        }
        dialog.TakeOverButton->click();
        EXPECT_EQ(Window.PageModel().DesignPageState().Method, current.Page.Method);
        EXPECT_TRUE(dialog.Rows()[row].IsPageRule);
    }
    EXPECT_TRUE(Boxes.Shown.empty());
}

// The dialog opens inside the work area of its screen (here the offscreen screen of 800 ×
// 800) with its title bar on it, and at its size on a screen of 1366 × 768 the rule,
// stability, overshoot, settling time, IAE and Ms show without scrolling; it opened at
// 1100 × 820 with "Stabil" and Ms scrolled out of view.
TEST_F(ClosedLoopDialogTest, OpensOnTheScreenWithTheMainColumnsInView) {
    AnalysedSelfRegulating();
    Widgets.PIDControllerRB->click();
    Window.show();
    TClosedLoopDialog dialog(
        Window.PageModel().DesignPageState(), Window.PageModel().Characteristics(), [](const TDesignPageState&) {},
        &Window);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QRect area = Window.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(dialog.frameGeometry()))
        << "frame " << dialog.frameGeometry().width() << " x " << dialog.frameGeometry().height() << " in "
        << area.width() << " x " << area.height();
    // At the size it takes on a screen of 1366 × 768 with a panel:
    dialog.resize(ClosedLoopDialogSize({1366, 728}));
    QApplication::processEvents();
    const QHeaderView* header = dialog.Table->horizontalHeader();
    const int visible = dialog.Table->viewport()->width();
    for (TComparisonColumn column :
         {TComparisonColumn::Rule, TComparisonColumn::Stable, TComparisonColumn::Overshoot,
          TComparisonColumn::Settling2, TComparisonColumn::IaeSetPoint, TComparisonColumn::Ms}) {
        const int c = static_cast<int>(column);
        EXPECT_GE(header->sectionViewportPosition(c), 0) << ComparisonHeader(column);
        EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c), visible) << ComparisonHeader(column);
    }
    // A name wider than its column is elided in the cell and whole in its tooltip.
    const int line = Line(dialog, "Chien, Hrones und Reswick: Führung, 20% Überschwingen");
    EXPECT_TRUE(
        dialog.Table->item(line, 0)->toolTip().startsWith("Chien, Hrones und Reswick: Führung, 20% Überschwingen"));
}

// On a smaller screen the preferred size gives way to the work area less the frame.
TEST(ClosedLoopDialogSize, FitsTheWorkArea) {
    const struct {
        QSize available, expected;
    } cases[] = {
        {{1366, 728}, {1100, 680}}, // 1366 × 768 with a panel of 40 pixels
        {{1024, 600}, {1008, 552}},
        {{1920, 1040}, {1100, 820}},
    };
    for (const auto& c : cases) EXPECT_EQ(ClosedLoopDialogSize(c.available), c.expected);
}

// Taking a row over checks its method and criterion and writes its parameters as
// "Ermitteln" does; the clipboard of the page then carries them.
TEST_F(ClosedLoopDialogTest, TakeOverSetsThePageToTheRule) {
    AnalysedSelfRegulating();
    TClosedLoopDialog dialog = Dialog();
    dialog.ShowRow(RowOf(dialog, "T-Summen-Regel: schnell"));
    dialog.TakeOverButton->click();
    EXPECT_TRUE(Widgets.Method7RB->isChecked());
    EXPECT_TRUE(Widgets.FastRB->isChecked());
    EXPECT_EQ(Widgets.KREdit->text(), "0.5"); // 1/KS
    EXPECT_EQ(Widgets.TNEdit->text(), "6.3"); // 0.7·TSum
    const int line = Line(dialog, "T-Summen-Regel: schnell");
    EXPECT_TRUE(dialog.Table->item(line, 0)->font().bold());
    EXPECT_FALSE(
        dialog.Table->item(Line(dialog, "Chien, Hrones und Reswick: Führung, 20% Überschwingen"), 0)->font().bold());
    Widgets.Button14->click();
    // The page's six lines, then its forms of the same values.
    const std::string six = "1\r\n1\r\n0\r\n0.5\r\n6.3\r\n0.00\r\n";
    EXPECT_EQ(Clipboard.Content.substr(0, six.size()), six);
    EXPECT_NE(Clipboard.Content.find("\r\nReglerformen\tPI\tN = 10\r\nIdeal KR, TN, TV\t0.5\t6.3\t0\r\n", six.size()),
              std::string::npos)
        << Clipboard.Content;
    EXPECT_TRUE(Boxes.Shown.empty());
}

TEST_F(ClosedLoopDialogTest, ClipboardGetsTheTableTabSeparated) {
    AnalysedSelfRegulating();
    TClosedLoopDialog dialog = Dialog();
    dialog.CopyButton->click();
    const QStringList lines = QString::fromStdString(Clipboard.Content).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), dialog.Table->rowCount() + 1);
    EXPECT_TRUE(lines[0].startsWith("Einstellregel\tKR\tTN\tTV\tÜberschwingen/%"));
    EXPECT_TRUE(lines[1].startsWith("Chien, Hrones und Reswick: Führung, 20% Überschwingen\t2.4\t8\t–\t"));
    for (const QString& line : lines) EXPECT_EQ(line.count('\t'), ComparisonColumnCount - 1) << line.toStdString();
}

// A larger N makes the derivative part faster: the PID loops change, the table follows.
TEST_F(ClosedLoopDialogTest, FilterNIsUsedByEveryRow) {
    AnalysedSelfRegulating();
    Widgets.PIDControllerRB->click();
    TClosedLoopDialog dialog = Dialog();
    dialog.show();
    dialog.ShowRow(RowOf(dialog, "Oppelt"));
    const double before = dialog.Rows()[dialog.ShownRow()].Check.Figures.Margins.Ms;
    dialog.NEdit->setFocus();
    dialog.NEdit->selectAll();
    QTest::keyClicks(dialog.NEdit, "4");
    QTest::keyClick(dialog.NEdit, Qt::Key_Return);
    ASSERT_GE(dialog.ShownRow(), 0);
    for (const auto& row : dialog.Rows()) {
        if (!row.Failure.empty()) continue;
        EXPECT_EQ(row.Controller.N, 4.0) << row.Name;
    }
    EXPECT_EQ(dialog.Rows()[dialog.ShownRow()].Name, "Oppelt") << "the rule drawn stays drawn";
    EXPECT_NE(dialog.Rows()[dialog.ShownRow()].Check.Figures.Margins.Ms, before);
}

// N = 0 is refused with the range N may take; before, the box said "Zahlenwert zu klein"
// and nothing more.
TEST_F(ClosedLoopDialogTest, ARefusedFilterNSaysItsRange) {
    AnalysedSelfRegulating();
    TClosedLoopDialog dialog = Dialog();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.NEdit->setFocus();
    dialog.NEdit->selectAll();
    QTest::keyClicks(dialog.NEdit, "0");
    QTest::keyClick(dialog.NEdit, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text,
              "Zahlenwert zu klein\n\nZulässiger Wertebereich:\nvon: 1\nbis: 1000\n(Wert 0 nicht erlaubt)");
    EXPECT_EQ(dialog.NEdit->Value(), 10.0L) << "N keeps its value";
}

TEST_F(ClosedLoopDialogTest, PrintingPutsPlotAndTableOnTheSheets) {
    AnalysedSelfRegulating();
    QTemporaryDir folder;
    const QString pdf = folder.filePath("loop.pdf");
    TClosedLoopDialog dialog = Dialog();
    {
        const test::TPdfPrinter printer(pdf);
        dialog.PrintButton->click();
    }
    EXPECT_TRUE(Boxes.Shown.empty());
    ASSERT_TRUE(QFileInfo(pdf).exists());
    EXPECT_GT(QFileInfo(pdf).size(), 5000);
    // The plot and 13 rules with today's 4 rows of 18 columns in readable type take two more
    // sheets.
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString bytes = QString::fromLatin1(file.readAll());
    EXPECT_EQ(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))), 3);
}

// The printout is laid out for the sheet: the table in 9 pt type measured on the printer
// (it was laid out for the screen and came out at about 0.5 pt), every band of columns as
// wide as the sheet at most and with the rule's column first, every line once per band, no
// line below the sheet's end, and as many sheets as that takes.
TEST_F(ClosedLoopDialogTest, PrintingLaysTheTableOutForTheSheet) {
    AnalysedSelfRegulating();
    Widgets.PIDControllerRB->click();
    TClosedLoopDialog dialog = Dialog();
    TPrintedTable table;
    for (int c = 0; c < ComparisonColumnCount; ++c) table.Headers << dialog.Table->horizontalHeaderItem(c)->text();
    for (int line = 0; line < dialog.Table->rowCount(); ++line) {
        QStringList cells;
        for (int c = 0; c < ComparisonColumnCount; ++c) cells << dialog.Table->item(line, c)->text();
        table.Lines.push_back(cells);
        table.Bold.push_back(line == 0);
    }
    ASSERT_GT(table.Lines.size(), 10u);
    for (QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        SCOPED_TRACE(orientation == QPageLayout::Portrait ? "portrait" : "landscape");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageOrientation(orientation);
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        const QRectF sheet(0, 0, page.width(), page.height());
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(PrintedTablePointSize);
        EXPECT_GE(PrintedTablePointSize, 8.0);
        const double firstTop = 0.6 * sheet.height();
        const TPrintedTableLayout layout = LayoutPrintedTable(table, font, &printer, sheet, firstTop);
        const double pointInPixels = printer.resolution() / 72.0;
        const double lowest = *std::min_element(layout.LineHeights.begin(), layout.LineHeights.end());
        EXPECT_GE(lowest, 8.0 * pointInPixels) << "a line is at least as high as 8 pt type";
        EXPECT_LE(lowest, 16.0 * pointInPixels) << "a line of one row of text";
        std::vector<int> printedColumns(ComparisonColumnCount, 0);
        std::map<std::vector<int>, std::vector<int>> linesOfBand;
        int lastSheet = 0;
        for (const TPrintedTablePiece& piece : layout.Pieces) {
            ASSERT_FALSE(piece.Columns.empty());
            EXPECT_EQ(piece.Columns.front(), 0) << "every band begins with the rule";
            double width = 0.0, bottom = piece.Top + layout.LineHeights[0];
            for (int c : piece.Columns) width += layout.ColumnWidths[c];
            for (int line = piece.First; line < piece.First + piece.Count; ++line) {
                bottom += layout.LineHeights[line + 1];
                linesOfBand[piece.Columns].push_back(line);
            }
            EXPECT_LE(width, sheet.width() + 1e-6);
            EXPECT_LE(bottom, sheet.bottom() + 1e-6);
            EXPECT_GE(piece.Top, piece.Sheet == 0 ? firstTop : sheet.top());
            EXPECT_GE(piece.Sheet, lastSheet);
            lastSheet = piece.Sheet;
        }
        for (const auto& [band, lines] : linesOfBand) {
            for (int c : band) ++printedColumns[c];
            std::vector<int> expected(table.Lines.size());
            std::iota(expected.begin(), expected.end(), 0);
            EXPECT_EQ(lines, expected);
        }
        for (int c = 1; c < ComparisonColumnCount; ++c) EXPECT_EQ(printedColumns[c], 1) << "column " << c;
        if (orientation == QPageLayout::Portrait) {
            EXPECT_GE(lastSheet, 1) << "17 columns and 13 rules take two sheets";
        }
    }
}

} // namespace
} // namespace loopsmith
