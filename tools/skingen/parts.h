#pragma once

#include "art.h"
#include "skin_builder.h"

#include <QRect>
#include <QString>

#include <vector>

// Telephone parts that become skin controls, shared by the telephones and
// the key modules. Control names and action codes are the face's.
namespace Parts {

// Codes of the images the face addresses by name; 900 and above, so they never
// show a pressed frame, and clear of the terminal key lamps (1000 + index).
// The panel lamps are 2000 + their place among the panel lamps.
inline constexpr int StateIconCode = 2100;
inline constexpr int HandsetCode = 2101;
inline constexpr int FrontLampCode = 2102;

QString L(const char* text);
QString Two(int n);

// The colour around every telephone: the window's own, which the colour key hides.
QColor Outside();

// The display text: two lines of 10 point text.
inline constexpr int DisplayTextHeight = 34;
// The least glass height that holds the display elements.
inline constexpr int GlassHeight = 84;
// The display glass with the named display elements.
void Display(TSkinBuilder& b, const Art::TPalette& pal, const QRect& glass, bool backlit);

// Terminal key index: key image 600 + index, lamp 1000 + index, a linked label.
struct TTerminalKey {
    int index = 0;
    QRect key;
    QRect lamp;
    QRect label;
    TSkinAlign align = TSkinAlign::Left;
    QColor ground;     // what key and lamp sit on
    QColor labelColor; // label text
};
void TerminalKey(TSkinBuilder& b, const Art::TPalette& pal, const TTerminalKey& key);

void LocalKey(TSkinBuilder& b, const Art::TPalette& pal, const QString& name, int code, const QRect& rect,
              const QString& legend, const QString& small = QString(), int textSize = 9,
              Art::TCapShape shape = Art::TCapShape::Rounded);
void Lamp(TSkinBuilder& b, const Art::TPalette& pal, const QString& name, int code, const QRect& rect,
          Art::TLampShape shape = Art::TLampShape::Dot);
// The lamp of waiting calls: dark, red, amber.
void FrontLamp(TSkinBuilder& b, const Art::TPalette& pal, const QRect& rect);
// The twelve dial keys from origin, key size and pitch.
void DialPad(TSkinBuilder& b, const Art::TPalette& pal, QPoint origin, QSize key, QSize pitch);
// Exit and minimise, side by side.
void WindowKeys(TSkinBuilder& b, const Art::TPalette& pal, QPoint at);

// Terminal keys in columns on paper strips, every cell lamp, key, label; cols
// lists the key indices of each column top to bottom (-1 leaves a gap).
void KeyField(TSkinBuilder& b, const Art::TPalette& pal, QPoint origin, int cellWidth, int pitch,
              const std::vector<std::vector<int>>& cols, QSize keySize = QSize(22, 14));
// Two staggered columns of rows keys around one strip: keys first.. left, the
// next rows right of it, half a row lower; lamps above the keys.
void Staggered(TSkinBuilder& b, const Art::TPalette& pal, int first, int rows, QPoint left, int pitch,
               const QRectF& strip, int rightX);
std::vector<int> Range(int from, int count, int step = 1);

} // namespace Parts
