#include "platform/ZXWideLineShapes.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace zx::platform {

QPen WideLinePen(const QColor& color, int width) {
    QPen pen(color);
    pen.setWidth(width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

namespace {

constexpr QRgb Unset = 0xFF000000u;

// The free border around a learned line: its round ends reach half its width beyond the end
// points; an inked pixel on the border shows that the engine reached further.
int LearningMargin(int width) {
    return width / 2 + 2;
}

using TSpans = std::vector<std::pair<int, int>>;

// One row's runs of set pixels as pairs of first and last column.
void ReadRowSpans(const QImage& image, int y, TSpans& spans) {
    spans.clear();
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const int width = image.width();
    for (int x = 0; x < width;) {
        if (row[x] == Unset) {
            ++x;
            continue;
        }
        const int first = x;
        while (x < width && row[x] != Unset) ++x;
        spans.emplace_back(first, x - 1);
    }
}

} // namespace

std::optional<TLineShape> TWideLineShapes::Learn(int dx, int dy, int width) {
    const int margin = LearningMargin(width);
    QImage image(std::abs(dx) + 2 * margin + 1, std::abs(dy) + 2 * margin + 1, QImage::Format_RGB32);
    image.fill(Unset);
    const QPoint start(margin + std::max(0, -dx), margin + std::max(0, -dy));
    {
        QPainter painter(&image);
        painter.setPen(WideLinePen(Qt::white, width));
        painter.drawLine(start, start + QPoint(dx, dy));
    }
    TLineShape shape;
    // Rows with the same runs as the row above extend its rectangles downward.
    TSpans above, spans;
    std::size_t openFrom = 0;
    for (int y = 0; y < image.height(); ++y) {
        ReadRowSpans(image, y, spans);
        const bool onBorder = !spans.empty() && (y == 0 || y == image.height() - 1 || spans.front().first == 0 ||
                                                 spans.back().second == image.width() - 1);
        if (onBorder) return std::nullopt;
        if (!spans.empty() && spans == above) {
            for (std::size_t i = openFrom; i < shape.size(); ++i) shape[i].setBottom(y - start.y());
            continue;
        }
        openFrom = shape.size();
        for (const auto& [first, last] : spans)
            shape.push_back(QRect(QPoint(first, y) - start, QPoint(last, y) - start));
        std::swap(above, spans);
    }
    return shape;
}

const TLineShape* TWideLineShapes::Shape(int dx, int dy, int width) {
    if (width < 2 || width > MaxWidth) return nullptr;
    const long long span = 2LL * LearningMargin(width) + 1;
    if ((std::llabs(dx) + span) * (std::llabs(dy) + span) > MaxLearnedArea) return nullptr;
    // Within the area limit dx and dy lie well inside ±2^16.
    const std::uint64_t key = static_cast<std::uint64_t>(dx + 65536) << 32 |
                              static_cast<std::uint64_t>(dy + 65536) << 8 | static_cast<std::uint64_t>(width);
    if (const auto known = FShapes.find(key); known != FShapes.end()) return known->second ? &*known->second : nullptr;
    // A full store starts afresh, so that the lines drawn now are the ones kept.
    if (FRectangles >= MaxRectangles || FShapes.size() >= MaxShapes) {
        FShapes.clear();
        FRectangles = 0;
    }
    auto& stored = FShapes[key];
    stored = Learn(dx, dy, width);
    if (!stored) return nullptr;
    FRectangles += stored->size();
    return &*stored;
}

TWideLineShapes& TWideLineShapes::OfThisThread() {
    thread_local TWideLineShapes shapes;
    return shapes;
}

} // namespace zx::platform
