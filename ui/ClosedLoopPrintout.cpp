#include "ui/ClosedLoopPrintout.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>
#include <numeric>

namespace loopsmith {
namespace {

constexpr int Wrapping = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

QFont PrintFont(bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(PrintedTablePointSize);
    font.setBold(bold);
    return font;
}

// The padding around a cell's text, a quarter of the type's height.
double Padding(const QFontMetricsF& metrics) {
    return 0.25 * metrics.height();
}

double TextHeight(const QFontMetricsF& metrics, const QString& text, double width) {
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), Wrapping, text).height();
}

} // namespace

TPrintedTableLayout LayoutPrintedTable(const TPrintedTable& table, const QFont& font, QPaintDevice* device,
                                       const QRectF& page, double firstTop) {
    QFont boldFont = font;
    boldFont.setBold(true);
    const QFontMetricsF metrics(font, device), bold(boldFont, device);
    const double pad = Padding(metrics);
    const int columns = static_cast<int>(table.Headers.size());
    TPrintedTableLayout layout;

    // Each column as wide as its widest text on one line, a long text column a third of the
    // page at most, and a number never broken.
    const double widest = page.width() / 3.0;
    for (int c = 0; c < columns; ++c) {
        double width = bold.horizontalAdvance(table.Headers[c]);
        for (std::size_t line = 0; line < table.Lines.size(); ++line)
            width = std::max(width, bold.horizontalAdvance(table.Lines[line][c]));
        layout.ColumnWidths.push_back(std::min(width, widest) + 2 * pad);
    }
    auto lineHeight = [&](const QStringList& texts, const QFontMetricsF& m) {
        double height = 0.0;
        for (int c = 0; c < columns; ++c)
            height = std::max(height, TextHeight(m, texts[c], layout.ColumnWidths[c] - 2 * pad));
        return height + 2 * pad;
    };
    layout.LineHeights.push_back(lineHeight(table.Headers, bold));
    for (std::size_t line = 0; line < table.Lines.size(); ++line)
        layout.LineHeights.push_back(lineHeight(table.Lines[line], table.Bold[line] ? bold : metrics));

    // Bands of columns that fit the width, each starting with the first column.
    std::vector<std::vector<int>> bands;
    for (int c = 1; c < columns; ++c) {
        if (bands.empty() ||
            std::accumulate(bands.back().begin(), bands.back().end(), layout.ColumnWidths[c],
                            [&](double sum, int k) { return sum + layout.ColumnWidths[k]; }) > page.width())
            bands.push_back({0});
        bands.back().push_back(c);
    }
    if (bands.empty()) bands.push_back({0});

    // Lines down the sheets, each piece under a header of its own; the next piece follows
    // below the last one where a line of it still fits.
    int sheet = 0;
    double top = firstTop;
    const int lines = static_cast<int>(table.Lines.size());
    for (const std::vector<int>& band : bands) {
        int first = 0;
        do {
            int count = 0;
            double bottom = top + layout.LineHeights[0];
            while (first + count < lines && bottom + layout.LineHeights[first + count + 1] <= page.bottom())
                bottom += layout.LineHeights[++count + first];
            if (count == 0 && first < lines && top > page.top()) {
                ++sheet;
                top = page.top();
                continue;
            }
            // A line taller than a whole sheet gets a sheet of its own and is cut there.
            if (count == 0 && first < lines) bottom += layout.LineHeights[++count + first];
            layout.Pieces.push_back({sheet, band, first, count, top});
            top = bottom + metrics.height();
            first += count;
        } while (first < lines);
    }
    return layout;
}

void PrintClosedLoop(QPainter& painter, const std::function<void(QPainter&, const QRect&)>& drawPlot,
                     const QString& figuresHtml, const TPrintedTable& table) {
    QPaintDevice* device = painter.device();
    const QRect page = painter.viewport();
    // The drawing keeps the proportions of the dialog's, whatever the sheet's orientation.
    const QRect plot(page.left(), page.top(), page.width(), std::min(page.height() / 2, page.width() * 9 / 16));
    drawPlot(painter, plot);

    QTextDocument figures;
    figures.documentLayout()->setPaintDevice(device);
    figures.setDefaultFont(PrintFont());
    figures.setHtml(figuresHtml);
    figures.setTextWidth(page.width());
    const double figuresTop = plot.bottom() + QFontMetricsF(PrintFont(), device).height();
    painter.save();
    painter.translate(page.left(), figuresTop);
    figures.drawContents(&painter);
    painter.restore();

    const TPrintedTableLayout layout =
        LayoutPrintedTable(table, PrintFont(), device, QRectF(page), figuresTop + figures.size().height());
    const QFontMetricsF metrics(PrintFont(), device);
    const double pad = Padding(metrics);
    int sheet = 0;
    painter.setPen(QPen(Qt::black, 0));
    for (const TPrintedTablePiece& piece : layout.Pieces) {
        while (sheet < piece.Sheet) {
            static_cast<QPagedPaintDevice*>(device)->newPage();
            ++sheet;
        }
        double y = piece.Top;
        auto drawLine = [&](const QStringList& texts, double height, bool bold) {
            painter.setFont(PrintFont(bold));
            double x = page.left();
            for (int c : piece.Columns) {
                const QRectF cell(x, y, layout.ColumnWidths[c], height);
                painter.drawRect(cell);
                painter.drawText(cell.adjusted(pad, pad, -pad, -pad), Wrapping, texts[c]);
                x += layout.ColumnWidths[c];
            }
            y += height;
        };
        drawLine(table.Headers, layout.LineHeights[0], true);
        for (int line = piece.First; line < piece.First + piece.Count; ++line)
            drawLine(table.Lines[line], layout.LineHeights[line + 1], table.Bold[line]);
    }
}

} // namespace loopsmith
