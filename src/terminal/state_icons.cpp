#include "terminal/state_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace StateIcons {

namespace {

struct TPalette {
    QColor handset;
    QColor active;
    QColor alarm;
    QColor accent;
};

TPalette PaletteOf(bool secondList) {
    if (secondList) return {QColor(40, 40, 40), QColor(20, 20, 20), QColor(90, 90, 90), QColor(60, 60, 60)};
    return {QColor(70, 70, 80), QColor(0, 150, 60), QColor(200, 30, 30), QColor(230, 150, 0)};
}

// A handset lying across the icon, raised (tilted) or resting.
void DrawHandset(QPainter& p, const QColor& colour, bool raised) {
    p.save();
    p.translate(12, raised ? 13 : 15);
    if (raised) p.rotate(-20);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(-9, -2, 18, 4), 2, 2);
    path.addRoundedRect(QRectF(-10, -1, 6, 6), 2, 2);
    path.addRoundedRect(QRectF(4, -1, 6, 6), 2, 2);
    p.fillPath(path.simplified(), colour);
    p.restore();
}

void DrawWaves(QPainter& p, const QColor& colour, int count) {
    p.setPen(QPen(colour, 1.5));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        const int r = 3 + 3 * i;
        p.drawArc(QRectF(12 - r, 7 - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
    }
}

void DrawDots(QPainter& p, const QColor& colour, int count) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < count; ++i)
        p.drawEllipse(QRectF(5 + 5 * i, 3, 4, 4));
}

void DrawCross(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 2), QPointF(16, 10));
    p.drawLine(QPointF(16, 2), QPointF(8, 10));
}

void DrawBar(QPainter& p, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(5, 3, 14, 4), 1.5, 1.5);
}

// An hourglass; `sand` 0..3 tells how far the sand has run.
void DrawHourglass(QPainter& p, const QColor& frame, const QColor& sand, int phase) {
    p.setPen(QPen(frame, 1.2));
    p.setBrush(Qt::NoBrush);
    const QPointF outline[] = {{7, 1}, {17, 1}, {12, 6}, {17, 11}, {7, 11}, {12, 6}};
    p.drawPolygon(outline, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(sand);
    const qreal top = 1.5 + phase * 1.1;
    const QPointF upper[] = {{7.5 + (top - 1.5), top}, {16.5 - (top - 1.5), top}, {12, 6}};
    if (phase < 4) p.drawPolygon(upper, 3);
    const qreal bottom = 10.5 - (phase + 1) * 1.1;
    const QPointF lower[] = {{12, 6}, {12 + (10.5 - bottom), 10.5}, {12 - (10.5 - bottom), 10.5}};
    p.drawPolygon(lower, 3);
}

} // namespace

QImage Icon(int index, bool secondList) {
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (index < 0 || index >= kCount) return image;
    const TPalette c = PaletteOf(secondList);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 0:
        DrawHandset(p, c.handset, false);
        break;
    case 1:
    case 2:
        DrawHandset(p, c.handset, true);
        DrawDots(p, c.accent, index == 1 ? 3 : 2);
        break;
    case 3:
    case 4:
        DrawHandset(p, index == 3 ? c.accent : c.handset, index == 3);
        DrawWaves(p, c.accent, index == 3 ? 2 : 1);
        break;
    case 5:
    case 6:
        DrawHandset(p, c.handset, true);
        if (index == 5) DrawBar(p, c.alarm);
        break;
    case 7:
    case 8:
        DrawHandset(p, c.handset, true);
        if (index == 7) DrawCross(p, c.alarm);
        break;
    case 9:
    case 10:
        DrawHandset(p, c.active, true);
        DrawWaves(p, c.active, index == 9 ? 2 : 1);
        break;
    default:
        DrawHandset(p, c.handset, true);
        DrawHourglass(p, c.handset, c.accent, index - 11);
        break;
    }
    return image;
}

QList<QImage> List(bool secondList) {
    QList<QImage> list;
    for (int i = 0; i < kCount; ++i)
        list.append(Icon(i, secondList));
    return list;
}

} // namespace StateIcons
