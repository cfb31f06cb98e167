// The printout of the closed-loop dialog laid out for the page: the drawing on top of the
// first sheet, the figures below it, then the comparison table in a readable type, split
// over sheets by lines and, where the page is too narrow for every column, into bands of
// columns that each repeat the rule's column.
#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QFont;
class QPaintDevice;
class QPainter;

namespace loopsmith {

// The table's texts in the order printed; Bold marks the page's rule.
struct TPrintedTable {
    QStringList Headers;
    std::vector<QStringList> Lines;
    std::vector<bool> Bold;
};

// The type of the table and the figures: large enough to read on paper.
inline constexpr double PrintedTablePointSize = 9.0;

// One piece of the table on one sheet: a band of columns (indices into Headers, the first
// column in each), the lines from First up to First + Count, starting at Top.
struct TPrintedTablePiece {
    int Sheet = 0;
    std::vector<int> Columns;
    int First = 0;
    int Count = 0;
    double Top = 0.0;
};

struct TPrintedTableLayout {
    std::vector<double> ColumnWidths; // every column, wrapped texts included
    std::vector<double> LineHeights;  // the header first, then each line
    std::vector<TPrintedTablePiece> Pieces;
};

// Lays the table out in font on device: the first sheet's piece starts at firstTop, later
// sheets at the top of page. A text column wraps its words where it would take more than
// a third of the page's width.
TPrintedTableLayout LayoutPrintedTable(const TPrintedTable& table, const QFont& font, QPaintDevice* device,
                                       const QRectF& page, double firstTop);

// Prints on the painter's paged device: drawPlot draws the loop into the rectangle given,
// figuresHtml the figures of the row drawn.
void PrintClosedLoop(QPainter& painter, const std::function<void(QPainter&, const QRect&)>& drawPlot,
                     const QString& figuresHtml, const TPrintedTable& table);

} // namespace loopsmith
