#include "art.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace Art {

namespace {
int scale = 1;
} // namespace

int Scale() {
    return scale;
}
void SetScale(int s) {
    scale = s;
}

// An image of a logical size in the current scale; painters on it draw in logical pixels.
QImage Canvas(QSize size, QImage::Format format) {
    QImage out(size * scale, format);
    out.setDevicePixelRatio(scale);
    return out;
}

QFont Font(int pixelSize, bool bold, bool mono) {
    QFont f(mono ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

namespace {

QPainterPath Rounded(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QColor Mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

} // namespace

void DrawBody(QPainter& p, const QRectF& shell, qreal radius, const QRectF& deck, qreal deckRadius,
              const TPalette& pal) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Shell: lit from above, darker towards the desk.
    QLinearGradient g(shell.topLeft(), shell.bottomLeft());
    g.setColorAt(0, pal.body.lighter(135));
    g.setColorAt(0.08, pal.body.lighter(112));
    g.setColorAt(0.7, pal.body);
    g.setColorAt(1, pal.body.darker(135));
    p.setPen(QPen(pal.body.darker(220), 1.5));
    p.setBrush(g);
    p.drawPath(Rounded(shell, radius));
    // The front edge of the set, seen from above: a darker lip.
    p.save();
    p.setClipPath(Rounded(shell, radius));
    QLinearGradient lip(0, shell.bottom() - 9, 0, shell.bottom());
    lip.setColorAt(0, pal.body.darker(118));
    lip.setColorAt(1, pal.body.darker(175));
    p.setPen(Qt::NoPen);
    p.setBrush(lip);
    p.drawRect(QRectF(shell.left(), shell.bottom() - 9, shell.width(), 9));
    p.restore();
    // A soft highlight along the upper rim.
    QLinearGradient rim(shell.topLeft(), shell.bottomLeft());
    rim.setColorAt(0, QColor(255, 255, 255, 110));
    rim.setColorAt(0.5, QColor(255, 255, 255, 0));
    rim.setColorAt(1, QColor(0, 0, 0, 70));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(rim), 2));
    p.drawPath(Rounded(shell.adjusted(2.5, 2.5, -2.5, -2.5), radius - 2));
    // The deck sits a little lower than the rim: dark above, light below.
    QLinearGradient step(deck.topLeft(), deck.bottomLeft());
    step.setColorAt(0, pal.deck.darker(160));
    step.setColorAt(1, pal.deck.lighter(130));
    p.setPen(QPen(QBrush(step), 3));
    p.setBrush(pal.deck);
    p.drawPath(Rounded(deck.adjusted(-1.5, -1.5, 1.5, 1.5), deckRadius + 1.5));
    p.setPen(Qt::NoPen);
    p.setBrush(pal.deck);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawPath(Rounded(deck, deckRadius));
    p.restore();
}

void DrawHandset(QPainter& p, const QRectF& area, const TPalette& pal, qreal cordEndX) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The cradle: a recess a little larger than the handset.
    QLinearGradient well(area.topLeft(), area.topRight());
    well.setColorAt(0, pal.body.darker(170));
    well.setColorAt(0.5, pal.body.darker(125));
    well.setColorAt(1, pal.body.darker(170));
    p.setPen(QPen(pal.body.darker(240), 1));
    p.setBrush(well);
    p.drawPath(Rounded(area, area.width() * 0.32));

    const QRectF h = area.adjusted(5, 6, -5, -6);
    const qreal capH = h.width() * 1.25; // ear and mouth pieces
    const QRectF ear(h.left(), h.top(), h.width(), capH);
    const QRectF mouth(h.left(), h.bottom() - capH, h.width(), capH);
    const QRectF grip(h.left() + h.width() * 0.2, ear.center().y(), h.width() * 0.6,
                      mouth.center().y() - ear.center().y());
    QPainterPath shape = Rounded(ear, h.width() * 0.42)
                             .united(Rounded(mouth, h.width() * 0.42))
                             .united(Rounded(grip, h.width() * 0.25));
    // Shadow in the cradle.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawPath(shape.translated(2.5, 3));
    // Round body: dark at the sides, a highlight left of the middle.
    QLinearGradient g(h.topLeft(), h.topRight());
    g.setColorAt(0, pal.handset.darker(190));
    g.setColorAt(0.3, pal.handset.lighter(150));
    g.setColorAt(0.45, pal.handset.lighter(115));
    g.setColorAt(0.85, pal.handset.darker(130));
    g.setColorAt(1, pal.handset.darker(200));
    p.setPen(QPen(pal.handset.darker(260), 1.2));
    p.setBrush(g);
    p.drawPath(shape);
    // Ear and mouth grilles.
    for (const QRectF& piece : {ear, mouth}) {
        const QPointF c = piece.center();
        QRadialGradient dish(c, piece.width() * 0.36);
        dish.setColorAt(0, pal.handset.darker(150));
        dish.setColorAt(1, pal.handset.darker(115));
        p.setPen(QPen(pal.handset.darker(200), 1));
        p.setBrush(dish);
        p.drawEllipse(c, piece.width() * 0.33, piece.width() * 0.33);
        p.setPen(Qt::NoPen);
        p.setBrush(pal.handset.darker(300));
        const qreal step = piece.width() * 0.11;
        for (int i = -2; i <= 2; ++i)
            for (int j = -2; j <= 2; ++j)
                if (i * i + j * j <= 5) p.drawEllipse(c + QPointF(i * step, j * step), 1.3, 1.3);
    }
    // The coiled cord leaves the mouth piece and runs to the side of the set.
    QPainterPath cord;
    const QPointF from(h.center().x(), h.bottom() - 2);
    const QPointF to(cordEndX, area.bottom() + 14);
    cord.moveTo(from);
    cord.cubicTo(from + QPointF(0, 22), to + QPointF(-30, -10), to);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pal.handset.darker(260), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cord);
    p.setPen(QPen(pal.handset.darker(110), 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cord);
    p.setPen(QPen(pal.handset.darker(220), 1.2));
    const qreal length = cord.length();
    for (qreal s = 3; s < length - 2; s += 3.2) {
        const QPointF at = cord.pointAtPercent(cord.percentAtLength(s));
        const qreal angle = cord.angleAtPercent(cord.percentAtLength(s)) * M_PI / 180;
        const QPointF n(-std::sin(angle) * 3, -std::cos(angle) * 3);
        p.drawLine(at - n, at + n);
    }
    p.restore();
}

void DrawDisplay(QPainter& p, const QRectF& glass, const TPalette& pal, bool backlit) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bezel = glass.adjusted(-7, -7, 7, 7);
    QLinearGradient b(bezel.topLeft(), bezel.bottomLeft());
    b.setColorAt(0, QColor(25, 25, 28));
    b.setColorAt(1, QColor(70, 72, 78));
    p.setPen(QPen(pal.deck.darker(250), 1));
    p.setBrush(b);
    p.drawPath(Rounded(bezel, 6));
    // The glass itself stays flat; only a thin shade under the bezel's edge.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(glass, pal.lcd);
    for (int i = 0; i < 3; ++i) {
        QColor shade = Mix(pal.lcd, QColor(0, 0, 0), 0.22 - i * 0.07);
        p.fillRect(QRectF(glass.left(), glass.top() + i, glass.width(), 1), shade);
        p.fillRect(QRectF(glass.left() + i, glass.top(), 1, glass.height()), shade);
    }
    if (backlit) {
        // Light leaks at the edges of a lit display.
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient glow(glass.topLeft(), glass.bottomLeft());
        glow.setColorAt(0.85, QColor(255, 255, 255, 0));
        glow.setColorAt(1, QColor(255, 255, 255, 60));
        p.fillRect(glass.adjusted(3, 3, 0, 0), glow);
    }
    p.restore();
}

void DrawStrip(QPainter& p, const QRectF& strip, const std::vector<qreal>& rules, const TPalette& pal) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(pal.deck.darker(200), 1));
    p.setBrush(pal.deck.darker(130));
    p.drawPath(Rounded(strip.adjusted(-3, -3, 3, 3), 4));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(strip, QColor(246, 244, 236));
    p.setPen(QPen(QColor(200, 198, 190), 1));
    for (qreal y : rules)
        p.drawLine(QPointF(strip.left() + 3, y), QPointF(strip.right() - 3, y));
    // The clear cover: a faint gloss along its upper part.
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gloss(strip.topLeft(), strip.topRight());
    gloss.setColorAt(0, QColor(255, 255, 255, 0));
    gloss.setColorAt(0.2, QColor(255, 255, 255, 70));
    gloss.setColorAt(0.35, QColor(255, 255, 255, 0));
    p.fillRect(strip, gloss);
    p.restore();
}

void DrawPrint(QPainter& p, const QRectF& box, const QString& text, const QColor& color, int pixelSize,
               Qt::Alignment align, bool bold) {
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(Font(pixelSize, bold));
    p.setPen(color);
    p.drawText(box, int(align), text);
    p.restore();
}

void DrawSpeakerGrille(QPainter& p, const QRectF& area, const TPalette& pal) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (qreal y = area.top(); y < area.bottom(); y += 6)
        for (qreal x = area.left() + (int(y) / 6 % 2) * 3; x < area.right(); x += 6) {
            p.setBrush(pal.deck.darker(240));
            p.drawEllipse(QPointF(x, y), 1.6, 1.6);
            p.setBrush(pal.deck.lighter(125));
            p.drawEllipse(QPointF(x + 0.6, y + 0.8), 0.8, 0.8);
        }
    p.restore();
}

void DrawLogo(QPainter& p, const QRectF& box, const QString& model, const TPalette& pal) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = Font(13, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    const bool stacked = box.width() < 150;
    p.setFont(f);
    p.setPen(pal.print);
    p.drawText(stacked ? QRectF(box.left(), box.top(), box.width(), 14) : box,
               stacked ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("TORVA"));
    QFont small = Font(8, false);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    p.setFont(small);
    p.drawText(stacked ? QRectF(box.left(), box.top() + 14, box.width(), 10) : box,
               stacked ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignRight | Qt::AlignVCenter, model);
    p.restore();
}

QImage KeyFrames(const TCap& cap) {
    const int w = cap.size.width(), h = cap.size.height();
    QImage out = Canvas(QSize(w * 2, h), QImage::Format_ARGB32_Premultiplied);
    out.fill(cap.ground);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int frame = 0; frame < 2; ++frame) {
        const bool down = frame == 1;
        const QRectF cell(frame * w, 0, w, h);
        const QRectF face = cell.adjusted(1.5, 1.5, -2.5, -3.5).translated(0, down ? 1.5 : 0);
        QPainterPath shape;
        if (cap.shape == TCapShape::Round)
            shape.addEllipse(face);
        else
            shape.addRoundedRect(face, cap.shape == TCapShape::Pill ? face.height() / 2 : 4,
                                 cap.shape == TCapShape::Pill ? face.height() / 2 : 4);
        // Shadow under the cap; a pressed key shows less of it.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, down ? 50 : 95));
        p.drawPath(shape.translated(0.8, down ? 0.8 : 2.0));
        QLinearGradient g(face.topLeft(), face.bottomLeft());
        const QColor base = down ? cap.cap.darker(118) : cap.cap;
        g.setColorAt(0, base.lighter(down ? 105 : 128));
        g.setColorAt(0.55, base);
        g.setColorAt(1, base.darker(125));
        p.setPen(QPen(cap.cap.darker(200), 1));
        p.setBrush(g);
        p.drawPath(shape);
        if (!down) {
            p.setPen(QPen(QColor(255, 255, 255, 90), 1));
            p.setBrush(Qt::NoBrush);
            p.drawPath(shape.translated(0, 0.8).intersected(shape));
        }
        p.setPen(down ? cap.legend.darker(115) : cap.legend);
        if (cap.small.isEmpty()) {
            p.setFont(Font(cap.textSize, true));
            p.drawText(face.translated(0, -0.5), Qt::AlignCenter, cap.text);
        } else {
            p.setFont(Font(cap.textSize, true));
            p.drawText(QRectF(face.left(), face.top(), face.width(), face.height() * 0.66),
                       Qt::AlignHCenter | Qt::AlignBottom, cap.text);
            p.setFont(Font(qMax(6, cap.textSize * 45 / 100), false));
            p.drawText(
                QRectF(face.left(), face.top() + face.height() * 0.62, face.width(), face.height() * 0.38),
                Qt::AlignHCenter | Qt::AlignTop, cap.small);
        }
    }
    p.end();
    // The lower-left pixel must keep the ground colour: it is the transparent one.
    out.setPixelColor(0, out.height() - 1, cap.ground);
    return out.convertToFormat(QImage::Format_RGB32);
}

QImage LampFrames(QSize size, const QColor& ground, TLampShape shape, const QColor& first,
                  const QColor& second) {
    const int w = size.width(), h = size.height();
    QImage out = Canvas(QSize(w * 3, h), QImage::Format_ARGB32_Premultiplied);
    out.fill(ground);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor lens[3] = {QColor(70, 60, 58), first, second};
    for (int frame = 0; frame < 3; ++frame) {
        const QRectF cell(frame * w, 0, w, h);
        const QRectF body = cell.adjusted(1, 1, -1, -1);
        QPainterPath path;
        if (shape == TLampShape::Dot)
            path.addEllipse(body);
        else
            path.addRoundedRect(body, 1.5, 1.5);
        p.setPen(QPen(ground.darker(220), 1));
        p.setBrush(QColor(20, 20, 20));
        p.drawPath(path);
        const QRectF glass = body.adjusted(1, 1, -1, -1);
        QRadialGradient g(glass.center() - QPointF(glass.width() * 0.15, glass.height() * 0.2),
                          qMax(glass.width(), glass.height()) * 0.7);
        const QColor c = lens[frame];
        g.setColorAt(0, frame == 0 ? c.lighter(150) : QColor(255, 255, 230));
        g.setColorAt(0.35, frame == 0 ? c : c.lighter(115));
        g.setColorAt(1, frame == 0 ? c.darker(150) : c.darker(110));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        QPainterPath inner;
        if (shape == TLampShape::Dot)
            inner.addEllipse(glass);
        else
            inner.addRoundedRect(glass, 1, 1);
        p.drawPath(inner);
    }
    p.end();
    out.setPixelColor(0, out.height() - 1, ground);
    return out.convertToFormat(QImage::Format_RGB32);
}

QImage FlatFrame(QSize size, const QColor& color) {
    QImage out = Canvas(size, QImage::Format_RGB32);
    out.fill(color);
    return out;
}

QImage HandsetGlyph(QSize size, const QColor& glass, const QColor& ink) {
    QImage out = Canvas(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(glass);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const qreal w = size.width(), h = size.height();
    // A handset tilted off its hook: two pieces joined by a bow.
    QPainterPath path;
    path.moveTo(w * 0.12, h * 0.55);
    path.cubicTo(w * 0.05, h * 0.25, w * 0.25, h * 0.08, w * 0.5, h * 0.12);
    path.cubicTo(w * 0.75, h * 0.08, w * 0.95, h * 0.25, w * 0.88, h * 0.55);
    path.lineTo(w * 0.68, h * 0.6);
    path.lineTo(w * 0.66, h * 0.38);
    path.cubicTo(w * 0.6, h * 0.32, w * 0.4, h * 0.32, w * 0.34, h * 0.38);
    path.lineTo(w * 0.32, h * 0.6);
    path.closeSubpath();
    p.drawPath(path);
    p.drawRoundedRect(QRectF(w * 0.1, h * 0.6, w * 0.3, h * 0.18), 2, 2);
    p.drawRoundedRect(QRectF(w * 0.6, h * 0.6, w * 0.3, h * 0.18), 2, 2);
    p.end();
    out.setPixelColor(0, out.height() - 1, glass);
    return out.convertToFormat(QImage::Format_RGB32);
}

QImage Flatten(const QImage& argb, const QColor& key, const QColor& rim) {
    QImage in = argb.convertToFormat(QImage::Format_ARGB32);
    QImage out(in.size(), QImage::Format_RGB32);
    const QRgb keyRgb = key.rgb();
    for (int y = 0; y < in.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < in.width(); ++x) {
            const int a = qAlpha(src[x]);
            if (a < 120) {
                dst[x] = keyRgb;
                continue;
            }
            const qreal t = a / 255.0;
            QRgb c = qRgb(int(qRed(src[x]) * t + rim.red() * (1 - t)),
                          int(qGreen(src[x]) * t + rim.green() * (1 - t)),
                          int(qBlue(src[x]) * t + rim.blue() * (1 - t)));
            if ((c & 0xFFFFFF) == (keyRgb & 0xFFFFFF)) c = qRgb(qRed(c) ^ 1, qGreen(c), qBlue(c));
            dst[x] = c;
        }
    }
    return out;
}

} // namespace Art
