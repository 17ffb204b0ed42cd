#include "parts.h"

namespace Parts {

QString L(const char* text) {
    return QString::fromUtf8(text);
}
QString Two(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}
QColor Outside() {
    return QColor(240, 240, 240);
}
const QColor PaperInk(30, 30, 34);

void Display(TSkinBuilder& b, const Art::TPalette& pal, const QRect& g, bool backlit) {
    Art::DrawDisplay(b.Paint(), g, pal, backlit);
    const QColor ink = pal.lcdText;
    const int x = g.left() + 5, w = g.width() - 10, y = g.top() + 4;
    const int right = w * 38 / 100;
    b.AddLabel(L("LabelSTAT"), QRect(x, y, w - right, 13), TSkinAlign::Left, QString(),
               SkinFont(L("Arial"), 7, ink));
    b.AddLabel(L("LabelCLOCK"), QRect(x + w - right, y, right, 13), TSkinAlign::Right, QString(),
               SkinFont(L("Arial"), 7, ink, true));
    // Two lines: a caller's name over the line or firm it came through.
    b.AddLabel(L("LabelDISP"), QRect(x, y + 14, w - 30, DisplayTextHeight), TSkinAlign::Left, QString(),
               SkinFont(L("Courier New"), 10, ink, true));
    const int below = y + 14 + DisplayTextHeight + 1;
    b.AddLabel(L("LabelKEYS"), QRect(x, below, w - 30 - right + 20, 14), TSkinAlign::Left, QString(),
               SkinFont(L("Courier New"), 8, ink, true));
    b.AddLabel(L("LabelTAR"), QRect(x + w - right - 10, below, right - 20, 14), TSkinAlign::Right, QString(),
               SkinFont(L("Arial"), 7, ink));
    b.AddLabel(L("LabelDEST"), QRect(x, below + 15, w - 30, 13), TSkinAlign::Left, QString(),
               SkinFont(L("Arial"), 7, ink));
    // The state icon is replaced by the face's state pictures; its own frame is the bare glass.
    b.AddImage(L("ImageSTAT"), QPoint(g.right() - 28, g.top() + 18), QSize(24, 24), StateIconCode,
               Art::FlatFrame({24, 24}, pal.lcd));
    b.AddImage(L("ImageHAND"), QPoint(g.right() - 26, g.top() + 46), QSize(20, 14), HandsetCode,
               Art::HandsetGlyph({20, 14}, pal.lcd, ink));
}

void TerminalKey(TSkinBuilder& b, const Art::TPalette& pal, const TTerminalKey& k) {
    const QString n = Two(k.index);
    Art::TCap cap;
    cap.size = k.key.size();
    cap.ground = k.ground;
    cap.cap = pal.termCap;
    cap.legend = pal.legend;
    b.AddImage(L("ImageDSS") + n, k.key.topLeft(), k.key.size(), 600 + k.index, Art::KeyFrames(cap));
    b.AddImage(
        L("ImageLamp") + n, k.lamp.topLeft(), k.lamp.size(), 1000 + k.index,
        Art::LampFrames(k.lamp.size(), k.ground,
                        k.lamp.width() == k.lamp.height() ? Art::TLampShape::Dot : Art::TLampShape::Bar));
    b.AddLabel(L("LabelN") + n, k.label, k.align, L("ImageDSS") + n, SkinFont(L("Arial"), 7, k.labelColor));
}

void LocalKey(TSkinBuilder& b, const Art::TPalette& pal, const QString& name, int code, const QRect& rect,
              const QString& legend, const QString& small, int textSize, Art::TCapShape shape) {
    Art::TCap cap;
    cap.size = rect.size();
    cap.ground = pal.deck;
    cap.cap = pal.cap;
    cap.legend = pal.legend;
    cap.text = legend;
    cap.small = small;
    cap.textSize = textSize;
    cap.shape = shape;
    b.AddImage(name, rect.topLeft(), rect.size(), code, Art::KeyFrames(cap));
}

void Lamp(TSkinBuilder& b, const Art::TPalette& pal, const QString& name, int code, const QRect& rect,
          Art::TLampShape shape) {
    b.AddImage(name, rect.topLeft(), rect.size(), code, Art::LampFrames(rect.size(), pal.deck, shape));
}

void FrontLamp(TSkinBuilder& b, const Art::TPalette& pal, const QRect& rect) {
    b.AddImage(L("ImageFRONT"), rect.topLeft(), rect.size(), FrontLampCode,
               Art::LampFrames(rect.size(), pal.deck, Art::TLampShape::Bar, QColor(235, 40, 30),
                               QColor(255, 160, 20)));
}

void DialPad(TSkinBuilder& b, const Art::TPalette& pal, QPoint origin, QSize key, QSize pitch) {
    static const char* const digits[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};
    static const char* const letters[12] = {"",     "ABC", "DEF",  "GHI", "JKL", "MNO",
                                            "PQRS", "TUV", "WXYZ", "",    "+",   ""};
    static const int codes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10, 12};
    static const char* const names[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "Star", "0", "Hash"};
    for (int i = 0; i < 12; ++i) {
        const QRect r(origin + QPoint(i % 3 * pitch.width(), i / 3 * pitch.height()), key);
        LocalKey(b, pal, L("ImageKey") + L(names[i]), codes[i], r, L(digits[i]), L(letters[i]),
                 key.height() >= 28 ? 15 : 13);
    }
}

void WindowKeys(TSkinBuilder& b, const Art::TPalette& pal, QPoint at) {
    LocalKey(b, pal, L("ImageKeyMIN"), 502, QRect(at, QSize(20, 14)), L("\u2212"), QString(), 10,
             Art::TCapShape::Pill);
    LocalKey(b, pal, L("ImageKeyEXIT"), 500, QRect(at + QPoint(24, 0), QSize(20, 14)), L("\u00D7"), QString(),
             11, Art::TCapShape::Pill);
}

// Terminal keys in columns on paper strips: every cell is lamp, key, label.
// cols lists the key indices of each column top to bottom (-1 leaves a gap).
void KeyField(TSkinBuilder& b, const Art::TPalette& pal, QPoint origin, int cellWidth, int pitch,
              const std::vector<std::vector<int>>& cols, QSize keySize) {
    for (size_t c = 0; c < cols.size(); ++c) {
        const int x = origin.x() + int(c) * cellWidth;
        const int labelX = x + 9 + keySize.width() + 3;
        const int labelW = cellWidth - (labelX - x) - 6;
        std::vector<qreal> rules;
        for (size_t r = 1; r < cols[c].size(); ++r)
            rules.push_back(origin.y() + r * pitch - 0.5 - (pitch - keySize.height()) / 2.0);
        Art::DrawStrip(b.Paint(),
                       QRectF(labelX - 2, origin.y() - (pitch - keySize.height()) / 2.0 + 1, labelW + 4,
                              cols[c].size() * pitch - 2),
                       rules, pal);
        for (size_t r = 0; r < cols[c].size(); ++r) {
            if (cols[c][r] < 0) continue;
            const int y = origin.y() + int(r) * pitch;
            TerminalKey(b, pal,
                        {cols[c][r], QRect(x + 9, y, keySize.width(), keySize.height()),
                         QRect(x, y + (keySize.height() - 10) / 2, 6, 10),
                         QRect(labelX + 1, y + (keySize.height() - 13) / 2, labelW - 2, 13), TSkinAlign::Left,
                         pal.deck, PaperInk});
        }
    }
}

std::vector<int> Range(int from, int count, int step) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(from + i * step);
    return out;
}

void Staggered(TSkinBuilder& b, const Art::TPalette& pal, int first, int rows, QPoint left, int pitch,
               const QRectF& strip, int rightX) {
    std::vector<qreal> rules;
    for (int k = 1; k < 2 * rows; ++k)
        rules.push_back(strip.top() + k * strip.height() / (2 * rows));
    Art::DrawStrip(b.Paint(), strip, rules, pal);
    for (int i = 0; i < 2 * rows; ++i) {
        const bool right = i >= rows;
        const int y = left.y() + i % rows * pitch + (right ? pitch / 2 : 0);
        const int kx = right ? rightX : left.x();
        TerminalKey(b, pal,
                    {first + i, QRect(kx, y, 24, 16), QRect(kx + 6, y - 9, 12, 5),
                     QRect(int(strip.left()) + (right ? 4 : 2), y + 1, int(strip.width()) - 6, 14),
                     right ? TSkinAlign::Right : TSkinAlign::Left, pal.deck, PaperInk});
    }
}

} // namespace Parts
