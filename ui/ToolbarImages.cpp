#include "ui/ToolbarImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace loopsmith {
namespace {

constexpr int Size = 22;
const QColor Maroon(128, 0, 0);
const QColor Navy(0, 0, 128);
const QColor Green(0, 128, 0);

QIcon Draw(const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return QIcon(pixmap);
}

void Axes(QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(3, 2, 3, 19);
    p.drawLine(3, 19, 20, 19);
}

void StepResponse(QPainter& p, const QColor& colour) {
    QPainterPath path(QPointF(4, 18));
    path.lineTo(7, 18);
    path.cubicTo(10, 18, 11, 6, 19, 6);
    p.setPen(QPen(colour, 2));
    p.drawPath(path);
}

void Letters(QPainter& p, const QString& text, const QColor& colour, int pixelSize) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, text);
}

} // namespace

std::vector<QIcon> CreateToolbarImages() {
    std::vector<QIcon> images;
    // 0: options, a slider panel
    images.push_back(Draw([](QPainter& p) {
        p.setPen(QPen(Qt::darkGray, 2));
        for (int y : {5, 11, 17}) p.drawLine(3, y, 19, y);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(12, 2, 4, 6);
        p.drawRect(5, 8, 4, 6);
        p.drawRect(14, 14, 4, 6);
    }));
    // 1: about, an "i" in a blue disc
    images.push_back(Draw([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 80, 170));
        p.drawEllipse(QRectF(1.5, 1.5, 19, 19));
        Letters(p, QStringLiteral("i"), Qt::white, 15);
    }));
    // 2: save curve, a disk with a curve on its label
    images.push_back(Draw([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(60, 90, 150));
        p.drawRect(2, 2, 17, 17);
        p.setBrush(Qt::white);
        p.drawRect(5, 2, 11, 7);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(6, 13, 9, 6);
        p.setPen(QPen(Maroon, 1.5));
        p.drawLine(6, 8, 9, 8);
        p.drawLine(9, 8, 14, 4);
    }));
    // 3: input signal, a red step
    images.push_back(Draw([](QPainter& p) {
        Axes(p);
        p.setPen(QPen(Qt::red, 2));
        p.drawPolyline(QPolygon({QPoint(4, 17), QPoint(8, 17), QPoint(8, 6), QPoint(19, 6)}));
    }));
    // 4: output signal, a maroon step response
    images.push_back(Draw([](QPainter& p) {
        Axes(p);
        StepResponse(p, Maroon);
    }));
    // 5: common ordinate, both signals over one axis
    images.push_back(Draw([](QPainter& p) {
        Axes(p);
        p.setPen(QPen(Qt::red, 1.5));
        p.drawPolyline(QPolygon({QPoint(4, 15), QPoint(8, 15), QPoint(8, 9), QPoint(19, 9)}));
        StepResponse(p, Maroon);
    }));
    // 6: print, a printer with a sheet
    images.push_back(Draw([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(6, 2, 10, 8);
        p.setBrush(QColor(170, 170, 170));
        p.drawRoundedRect(2, 9, 18, 8, 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(6, 14, 10, 6);
        p.setPen(QPen(Qt::darkGray, 1));
        p.drawLine(8, 16, 14, 16);
        p.drawLine(8, 18, 14, 18);
    }));
    // 7: measurement cursors, two vertical lines over a curve
    images.push_back(Draw([](QPainter& p) {
        Axes(p);
        StepResponse(p, Maroon);
        p.setPen(QPen(Navy, 1.5));
        p.drawLine(8, 2, 8, 19);
        p.setPen(QPen(Green, 1.5));
        p.drawLine(15, 2, 15, 19);
    }));
    // 8: online help, a question mark in a yellow disc
    images.push_back(Draw([](QPainter& p) {
        p.setPen(QPen(QColor(150, 120, 0), 1));
        p.setBrush(QColor(255, 215, 60));
        p.drawEllipse(QRectF(1.5, 1.5, 19, 19));
        Letters(p, QStringLiteral("?"), Qt::black, 15);
    }));
    // 9: load measured data, an opening folder with a curve coming out of it
    images.push_back(Draw([](QPainter& p) {
        p.setPen(QPen(QColor(150, 110, 20), 1));
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(
            QPolygon({QPoint(2, 7), QPoint(7, 7), QPoint(9, 9), QPoint(17, 9), QPoint(17, 19), QPoint(2, 19)}));
        p.setBrush(QColor(255, 225, 130));
        p.drawPolygon(QPolygon({QPoint(5, 12), QPoint(21, 12), QPoint(17, 19), QPoint(2, 19)}));
        QPainterPath curve(QPointF(6, 10));
        curve.cubicTo(9, 10, 10, 2, 19, 3);
        p.setPen(QPen(Maroon, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
    }));
    // 10: save report, a sheet with a curve and lines of text
    images.push_back(Draw([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({QPoint(4, 1), QPoint(14, 1), QPoint(18, 5), QPoint(18, 20), QPoint(4, 20)}));
        p.drawLine(14, 1, 14, 5);
        p.drawLine(14, 5, 18, 5);
        QPainterPath curve(QPointF(6, 11));
        curve.cubicTo(9, 11, 10, 5, 16, 5.5);
        p.setPen(QPen(Maroon, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
        p.setPen(QPen(Qt::darkGray, 1));
        for (int y : {14, 16, 18}) p.drawLine(6, y, 16, y);
    }));
    return images;
}

QPixmap CreateAboutPicture() {
    QPixmap pixmap(48, 42);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(4, 2, 4, 38);
    p.drawLine(4, 38, 46, 38);
    QPainterPath response(QPointF(5, 37));
    response.lineTo(10, 37);
    response.cubicTo(18, 37, 20, 8, 44, 8);
    p.setPen(QPen(Maroon, 2));
    p.drawPath(response);
    p.setPen(QPen(Navy, 1, Qt::DashLine));
    p.drawLine(QPointF(11, 38), QPointF(27, 6));
    return pixmap;
}

} // namespace loopsmith
