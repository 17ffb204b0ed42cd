#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

// Drawing of telephone parts. Pictures are drawn on ARGB images; key and lamp
// frames on an opaque ground of the colour they sit on, so the face shows
// them seamlessly when that colour becomes transparent.
namespace Art {

// Pictures are drawn at this multiple of their size (1, or 2 for the
// pictures of screens that scale); all coordinates stay logical.
int Scale();
void SetScale(int scale);
// An image of a logical size at the current scale.
QImage Canvas(QSize size, QImage::Format format);

struct TPalette {
    QColor body;    // the shell
    QColor deck;    // the flat face the keys sit on
    QColor cap;     // dial and function key caps
    QColor legend;  // text on the caps
    QColor print;   // text printed on the deck
    QColor lcd;     // display glass
    QColor lcdText; // display characters
    QColor handset;
    QColor termCap; // caps of the terminal keys
};

QFont Font(int pixelSize, bool bold = false, bool mono = false);

// The shell with a shaded rim and a flat deck inside (deckRect).
void DrawBody(QPainter& p, const QRectF& shell, qreal radius, const QRectF& deck, qreal deckRadius,
              const TPalette& pal);
// A handset lying in its cradle, lengthwise from top to bottom, with its cord.
void DrawHandset(QPainter& p, const QRectF& area, const TPalette& pal, qreal cordEndX);
// The display window: bezel around glass (glass is the flat area labels sit on).
void DrawDisplay(QPainter& p, const QRectF& glass, const TPalette& pal, bool backlit);
// A paper strip under a clear cover, with lines between positions.
void DrawStrip(QPainter& p, const QRectF& strip, const std::vector<qreal>& rules, const TPalette& pal);
void DrawPrint(QPainter& p, const QRectF& box, const QString& text, const QColor& color, int pixelSize,
               Qt::Alignment align = Qt::AlignCenter, bool bold = true);
void DrawSpeakerGrille(QPainter& p, const QRectF& area, const TPalette& pal);
void DrawLogo(QPainter& p, const QRectF& box, const QString& model, const TPalette& pal);

enum class TCapShape { Rounded, Round, Pill };

struct TCap {
    QSize size;
    QColor ground; // what the key sits on
    QColor cap;
    QColor legend;
    QString text;  // main legend
    QString small; // second, smaller legend line (letters of a dial key)
    int textSize = 11;
    TCapShape shape = TCapShape::Rounded;
};
// Frames 0 (at rest) and 1 (pressed) side by side.
QImage KeyFrames(const TCap& cap);

enum class TLampShape { Bar, Dot };
// Frames 0 dark, 1 first colour (red), 2 second colour (green).
QImage LampFrames(QSize size, const QColor& ground, TLampShape shape,
                  const QColor& first = QColor(235, 40, 30), const QColor& second = QColor(40, 215, 70));
// One flat frame of a colour (the state icon's place in the display).
QImage FlatFrame(QSize size, const QColor& color);
// The lifted-handset symbol shown in the display.
QImage HandsetGlyph(QSize size, const QColor& glass, const QColor& ink);

// Makes a drawn picture opaque: what is transparent becomes key, edges are
// laid on rim; no other pixel keeps the key colour.
QImage Flatten(const QImage& argb, const QColor& key, const QColor& rim);

} // namespace Art
