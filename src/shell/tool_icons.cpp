#include "shell/tool_icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

void Handset(QPainter& p, const QRectF& r, const QColor& c) {
    QPainterPath path;
    const qreal w = r.width(), h = r.height();
    path.moveTo(r.left() + w * 0.15, r.top() + h * 0.25);
    path.cubicTo(r.left() + w * 0.3, r.top() + h * 0.05, r.left() + w * 0.7, r.top() + h * 0.05,
                 r.left() + w * 0.85, r.top() + h * 0.25);
    path.lineTo(r.left() + w * 0.78, r.top() + h * 0.45);
    path.lineTo(r.left() + w * 0.62, r.top() + h * 0.38);
    path.cubicTo(r.left() + w * 0.55, r.top() + h * 0.3, r.left() + w * 0.45, r.top() + h * 0.3,
                 r.left() + w * 0.38, r.top() + h * 0.38);
    path.lineTo(r.left() + w * 0.22, r.top() + h * 0.45);
    path.closeSubpath();
    p.fillPath(path, c);
}

} // namespace

QIcon LindarIcon() {
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, QColor(0x2f, 0x6f, 0xb5));
    g.setColorAt(1, QColor(0x1b, 0x3f, 0x73));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    Handset(p, QRectF(8, 10, 48, 48), Qt::white);
    p.setBrush(QColor(0xff, 0xc8, 0x3d));
    p.drawEllipse(QPointF(32, 44), 6, 6);
    return QIcon(pm);
}

QIcon ToolIcon(const QString& name) {
    struct Look {
        const char* button;
        const char* glyph;
        QColor color;
    };
    static const Look looks[] = {
        {"SpeedButtonOpen", "\u25B6", QColor(0x2e, 0x8b, 0x3e)},
        {"SpeedButtonClose", "\u25A0", QColor(0xb3, 0x2d, 0x2d)},
        {"SpeedButtonHist", "H", QColor(0x3a, 0x5f, 0x9e)},
        {"SpeedButtonAcc", "\u20AC", QColor(0x6b, 0x4f, 0x9e)},
        {"SpeedButtonLog", "L", QColor(0x55, 0x55, 0x55)},
        {"SpeedButtonFront", "\u260E", QColor(0xc2, 0x6b, 0x12)},
        {"SpeedButtonHold", "\u2016", QColor(0x8a, 0x6d, 0x12)},
        {"SpeedButtonPark", "P", QColor(0x1f, 0x7a, 0x7a)},
        {"SpeedButtonPersonal", "\u2605", QColor(0x9e, 0x3a, 0x7a)},
        {"SpeedButtonShorts", "#", QColor(0x3a, 0x7a, 0x3a)},
        {"SpeedButtonDbf", "\u263A", QColor(0x7a, 0x4a, 0x1f)},
        {"SpeedButtonXML", "<>", QColor(0x33, 0x33, 0x66)},
        {"SpeedButtonPorter", "D", QColor(0x66, 0x66, 0x66)},
    };
    QColor color(0x44, 0x44, 0x44);
    QString glyph = QStringLiteral("?");
    for (const Look& l : looks)
        if (name == QLatin1String(l.button)) {
            color = l.color;
            glyph = QString::fromUtf8(l.glyph);
        }
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(2, 2, 36, 36), 8, 8);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(glyph.size() > 1 ? 17 : 22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 36, 36), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

QPixmap Logo(int which, QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = which == 0 ? QColor(0x1b, 0x4f, 0x93) : QColor(0x8c, 0x1d, 0x2c);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(2, 2, size.height() - 4, size.height() - 4));
    Handset(p, QRectF(6, 6, size.height() - 12, size.height() - 12), Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(size.height() * 5 / 12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(c);
    p.drawText(QRectF(size.height() + 4, 0, size.width() - size.height() - 4, size.height()),
               Qt::AlignVCenter | Qt::AlignLeft,
               which == 0 ? QStringLiteral("K7 TORVA") : QStringLiteral("Pellas"));
    return pm;
}
