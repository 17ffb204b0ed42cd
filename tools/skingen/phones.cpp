#include "phones.h"

#include "parts.h"

#include <vector>

using Parts::L;

namespace {

struct TPhone {
    QString file, base, model;
    int width, height;
    Art::TPalette pal;
};

// Shell, deck, handset with cord, speaker grille; the console starts at x 100.
void Desk(TSkinBuilder& b, const TPhone& ph, int handsetLength) {
    const QRectF shell(2, 2, ph.width - 16, ph.height - 5);
    Art::DrawBody(b.Paint(), shell, 22, shell.adjusted(9, 9, -9, -9), 14, ph.pal);
    Art::DrawHandset(b.Paint(), QRectF(14, 18, 76, handsetLength), ph.pal, 6);
    Art::DrawSpeakerGrille(b.Paint(), QRectF(26, handsetLength + 52, 54, 48), ph.pal);
}

bool Finish(TSkinBuilder& b, const TPhone& ph, const QString& folder, QString* error) {
    return b.Write(folder, ph.file, Parts::Outside(), ph.pal.body.darker(230), {QString()}, error);
}

// A function key with a printed legend on its cap, optionally with a lamp above it.
void Fn(TSkinBuilder& b, const Art::TPalette& pal, const char* name, int code, QRect r, const char* legend,
        const char* lamp = nullptr, int lampCode = 0) {
    Parts::LocalKey(b, pal, L("ImageKey") + L(name), code, r, L(legend), QString(), r.height() >= 22 ? 9 : 8);
    if (lamp) Parts::Lamp(b, pal, L(lamp), lampCode, QRect(r.center().x() - 4, r.top() - 11, 8, 8));
}

// Type 0: sixteen keys in two staggered columns around one strip, panel lamps over the function keys.
bool Lh(const QString& folder, QString* error) {
    TPhone ph{L("Lh.skn"),
              L("Lh"),
              L("H16"),
              543,
              560,
              {QColor(196, 192, 180), QColor(182, 178, 166), QColor(234, 231, 222), QColor(40, 40, 40),
               QColor(84, 80, 72), QColor(160, 176, 142), QColor(30, 40, 30), QColor(190, 186, 174),
               QColor(224, 221, 212)}};
    TSkinBuilder b(ph.base, ph.width, ph.height);
    Desk(b, ph, 330);
    Parts::Display(b, ph.pal, QRect(118, 30, 236, Parts::GlassHeight), false);
    // Keys 0-7 left of the strip, 8-15 right of it, half a row lower.
    Parts::Staggered(b, ph.pal, 0, 8, QPoint(366, 44), 55, QRectF(398, 34, 88, 446), 492);
    // Function keys with the panel lamps.
    const Art::TPalette& p = ph.pal;
    Fn(b, p, "CONF", 300, QRect(122, 136, 50, 20), "CONF", "ImageLEDCONF", 2000);
    Fn(b, p, "TRF", 305, QRect(180, 136, 50, 20), "TRANSF", "ImageLEDTRF", 2002);
    Fn(b, p, "PARK", 303, QRect(238, 136, 50, 20), "PARK", "ImageLEDHOLD", 2001);
    Fn(b, p, "REDIAL", 301, QRect(296, 136, 54, 20), "REDIAL", "ImageLEDREDIAL", 2003);
    Fn(b, p, "FLASH", 306, QRect(122, 176, 50, 20), "FLASH");
    Fn(b, p, "DND", 307, QRect(180, 176, 50, 20), "DND", "ImageLEDDND", 2006);
    Fn(b, p, "MUTE", 100, QRect(238, 176, 50, 20), "MUTE", "ImageLEDMUTE", 2005);
    Fn(b, p, "MENU", 503, QRect(296, 176, 54, 20), "MENU");
    Parts::DialPad(b, p, QPoint(146, 214), QSize(52, 32), QSize(64, 42));
    Fn(b, p, "SPK", 202, QRect(122, 396, 62, 24), "SPEAKER", "ImageLEDSPK", 2004);
    Fn(b, p, "VOLDN", 103, QRect(192, 396, 36, 24), "\u2212");
    Fn(b, p, "VOLUP", 102, QRect(236, 396, 36, 24), "+");
    Fn(b, p, "CNC", 203, QRect(282, 396, 68, 24), "CANCEL");
    Art::DrawPrint(b.Paint(), QRectF(192, 421, 80, 12), L("VOLUME"), p.print, 8);
    Parts::FrontLamp(b, p, QRect(366, 502, 24, 8));
    Art::DrawPrint(b.Paint(), QRectF(394, 498, 60, 16), L("CALLS"), p.print, 8,
                   Qt::AlignLeft | Qt::AlignVCenter);
    Parts::WindowKeys(b, p, QPoint(470, 500));
    Art::DrawLogo(b.Paint(), QRectF(124, 470, 226, 24), ph.model, p);
    return Finish(b, ph, folder, error);
}

// Type 3: twenty keys in two columns, panel lamps beside the function keys.
bool Fci(const QString& folder, QString* error) {
    TPhone ph{L("Fci.skn"),
              L("Fci"),
              L("FCI"),
              420,
              552,
              {QColor(76, 79, 84), QColor(62, 64, 69), QColor(100, 104, 110), QColor(238, 238, 238),
               QColor(196, 198, 202), QColor(158, 176, 146), QColor(28, 36, 28), QColor(64, 66, 70),
               QColor(128, 132, 138)}};
    TSkinBuilder b(ph.base, ph.width, ph.height);
    Desk(b, ph, 320);
    Parts::Display(b, ph.pal, QRect(116, 28, 272, Parts::GlassHeight), false);
    Parts::KeyField(b, ph.pal, QPoint(112, 136), 142, 24, {Parts::Range(0, 10), Parts::Range(10, 10)});
    const Art::TPalette& p = ph.pal;
    Parts::DialPad(b, p, QPoint(114, 388), QSize(44, 28), QSize(52, 36));
    struct FnKey {
        const char* name;
        int code;
        const char* legend;
        const char* lamp;
        int lampCode;
    };
    const FnKey keys[12] = {
        {"SPK", 202, "SPK", "ImageLEDSPK", 2004},    {"MUTE", 100, "MUTE", "ImageLEDMUTE", 2005},
        {"CONF", 300, "CONF", "ImageLEDCONF", 2000}, {"TRF", 305, "TRANSF", "ImageLEDTRF", 2002},
        {"PARK", 303, "PARK", "ImageLEDHOLD", 2001}, {"REDIAL", 301, "REDIAL", "ImageLEDREDIAL", 2003},
        {"DND", 307, "DND", "ImageLEDDND", 2006},    {"FLASH", 306, "FLASH", nullptr, 0},
        {"VOLDN", 103, "VOL \u2212", nullptr, 0},    {"VOLUP", 102, "VOL +", nullptr, 0},
        {"CNC", 203, "CANCEL", nullptr, 0},          {"MENU", 503, "MENU", nullptr, 0}};
    for (int i = 0; i < 12; ++i) {
        const QRect r(286 + i % 2 * 58, 390 + i / 2 * 25, 46, 19);
        Parts::LocalKey(b, p, L("ImageKey") + L(keys[i].name), keys[i].code, r, L(keys[i].legend), QString(),
                        8);
        if (keys[i].lamp)
            Parts::Lamp(b, p, L(keys[i].lamp), keys[i].lampCode, QRect(r.left() - 9, r.top() + 6, 7, 7));
    }
    Parts::FrontLamp(b, p, QRect(26, 458, 24, 8));
    Art::DrawPrint(b.Paint(), QRectF(54, 454, 40, 16), L("CALLS"), p.print, 8,
                   Qt::AlignLeft | Qt::AlignVCenter);
    Parts::WindowKeys(b, p, QPoint(26, 496));
    Art::DrawLogo(b.Paint(), QRectF(116, 118, 272, 14), ph.model, p);
    return Finish(b, ph, folder, error);
}

// Types 4-8 and the display-only face: display on top, terminal keys on paper
// strips, function keys in two columns, the dial pad; calls lamp, logo and
// window keys under the handset.
struct TModern {
    TPhone ph;
    bool backlit = false;
    QRect glass;
    QPoint field;
    int cellWidth = 0, pitch = 0;
    std::vector<std::vector<int>> cols;
    QSize keySize = QSize(22, 14);
    QPoint field2; // a second field, when cols2 is not empty
    int cellWidth2 = 0;
    std::vector<std::vector<int>> cols2;
    QSize keySize2 = QSize(18, 12);
    QPoint dial;
    QSize dialKey, dialPitch;
    QPoint fnKeys; // two columns of six
    QSize fnKey;
    int fnGap = 14, fnPitch = 24;
};

bool Modern(const TModern& m, const QString& folder, QString* error) {
    const TPhone& ph = m.ph;
    TSkinBuilder b(ph.base, ph.width, ph.height);
    const int handset = qMin(330, ph.height - 200);
    Desk(b, ph, handset);
    const Art::TPalette& p = ph.pal;
    Parts::Display(b, p, m.glass, m.backlit);
    if (!m.cols.empty()) Parts::KeyField(b, p, m.field, m.cellWidth, m.pitch, m.cols, m.keySize);
    if (!m.cols2.empty()) Parts::KeyField(b, p, m.field2, m.cellWidth2, m.pitch, m.cols2, m.keySize2);
    Parts::DialPad(b, p, m.dial, m.dialKey, m.dialPitch);
    struct FnKey {
        const char* name;
        int code;
        const char* legend;
        const char* lamp;
        int lampCode;
    };
    const FnKey keys[12] = {
        {"SPK", 202, "SPK", "ImageLEDSPK", 2004}, {"MUTE", 100, "MUTE", "ImageLEDMUTE", 2005},
        {"TRF", 305, "TRANSF", nullptr, 0},       {"CONF", 300, "CONF", nullptr, 0},
        {"PARK", 303, "PARK", nullptr, 0},        {"REDIAL", 301, "REDIAL", nullptr, 0},
        {"FLASH", 306, "FLASH", nullptr, 0},      {"DND", 307, "DND", nullptr, 0},
        {"VOLDN", 103, "VOL \u2212", nullptr, 0}, {"VOLUP", 102, "VOL +", nullptr, 0},
        {"CNC", 203, "CANCEL", nullptr, 0},       {"MENU", 503, "MENU", nullptr, 0}};
    const int textSize = m.fnKey.width() < 40 ? 7 : 8;
    for (int i = 0; i < 12; ++i) {
        const QRect r(m.fnKeys + QPoint(i % 2 * (m.fnKey.width() + m.fnGap), i / 2 * m.fnPitch), m.fnKey);
        Parts::LocalKey(b, p, L("ImageKey") + L(keys[i].name), keys[i].code, r, L(keys[i].legend), QString(),
                        textSize);
        if (keys[i].lamp)
            Parts::Lamp(b, p, L(keys[i].lamp), keys[i].lampCode,
                        QRect(r.left() - 10, r.top() + (r.height() - 7) / 2, 7, 7));
    }
    const int below = handset + 18 + 52 + 48; // under the speaker grille
    Parts::FrontLamp(b, p, QRect(22, below + 12, 22, 8));
    Art::DrawPrint(b.Paint(), QRectF(48, below + 8, 44, 16), L("CALLS"), p.print, 8,
                   Qt::AlignLeft | Qt::AlignVCenter);
    Art::DrawLogo(b.Paint(), QRectF(14, below + 26, 80, 24), ph.model, p);
    Parts::WindowKeys(b, p, QPoint(26, ph.height - 30));
    return Finish(b, ph, folder, error);
}

bool Entry(const QString& folder, QString* error) {
    TModern m;
    m.ph = {L("Entry.skn"),
            L("Entry"),
            L("ENTRY"),
            352,
            590,
            {QColor(44, 44, 48), QColor(32, 32, 36), QColor(72, 74, 80), QColor(240, 240, 240),
             QColor(170, 172, 176), QColor(150, 170, 140), QColor(25, 32, 25), QColor(46, 46, 50),
             QColor(92, 95, 102)}};
    m.glass = QRect(106, 26, 216, Parts::GlassHeight);
    // Keys 0-7 as their folded strip prints them: even keys left, odd keys right.
    m.field = QPoint(102, 132);
    m.cellWidth = 113;
    m.pitch = 22;
    m.cols = {Parts::Range(0, 4, 2), Parts::Range(1, 4, 2)};
    // Keys 8-22 in two columns as wide as the first field's, so that
    // function names such as "Secretary" fit their labels.
    m.field2 = QPoint(102, 226);
    m.cellWidth2 = 113;
    m.cols2 = {Parts::Range(8, 8), Parts::Range(16, 7)};
    m.keySize2 = QSize(22, 14);
    m.dial = QPoint(106, 414);
    m.dialKey = QSize(40, 28);
    m.dialPitch = QSize(46, 36);
    m.fnKeys = QPoint(250, 414);
    m.fnKey = QSize(33, 18);
    m.fnGap = 12;
    m.fnPitch = 24;
    return Modern(m, folder, error);
}

// Keys 0-3 and 8-22 are folded strips (even keys left, odd keys right); 4-7 sit between them.
std::vector<std::vector<int>> FoldedColumns() {
    return {{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21}};
}

// Economy and Advance: one family, the terminal keys in a field right of the
// function keys and the dial pad; taller sets get more room between the keys.
bool WideFamily(const TPhone& ph, bool backlit, int glassHeight, const QString& folder, QString* error) {
    TModern m;
    m.ph = ph;
    m.backlit = backlit;
    const int extra = ph.height - 500;
    m.glass = QRect(108, 26, 330, glassHeight);
    const int top = 26 + glassHeight + 22;
    m.field = QPoint(264, top);
    m.cellWidth = 92;
    m.pitch = 30 + extra / 20;
    m.cols = FoldedColumns();
    m.keySize = QSize(18, 14); // narrow keys leave the labels room for "Conference"
    m.fnKeys = QPoint(116, top);
    m.fnKey = QSize(58, 18);
    m.fnPitch = 24 + extra / 20;
    m.dial = QPoint(112, top + 6 * m.fnPitch + 8);
    m.dialKey = QSize(44, 30);
    m.dialPitch = QSize(52, 40 + extra / 10);
    return Modern(m, folder, error);
}

bool Economy(const QString& folder, QString* error) {
    return WideFamily({L("Economy.skn"),
                       L("Economy"),
                       L("ECONOMY"),
                       472,
                       514,
                       {QColor(172, 176, 182), QColor(152, 156, 163), QColor(62, 65, 72),
                        QColor(246, 246, 246), QColor(52, 54, 60), QColor(160, 178, 150), QColor(25, 32, 25),
                        QColor(164, 168, 174), QColor(78, 82, 90)}},
                      false, Parts::GlassHeight, folder, error);
}

bool Advance(const QString& folder, QString* error) {
    return WideFamily({L("Advance.skn"),
                       L("Advance"),
                       L("ADVANCE"),
                       472,
                       524,
                       {QColor(38, 40, 46), QColor(26, 28, 32), QColor(60, 64, 72), QColor(232, 236, 242),
                        QColor(150, 160, 176), QColor(178, 212, 236), QColor(10, 30, 64), QColor(40, 42, 48),
                        QColor(74, 79, 90)}},
                      true, Parts::GlassHeight, folder, error);
}

// The display-only face: no terminal keys.
bool Analog(const QString& folder, QString* error) {
    TModern m;
    m.ph = {L("Analog.skn"),
            L("Analog"),
            L("ANALOG"),
            400,
            454,
            {QColor(226, 220, 204), QColor(214, 208, 192), QColor(246, 243, 234), QColor(70, 50, 40),
             QColor(112, 96, 80), QColor(162, 178, 144), QColor(30, 38, 28), QColor(222, 216, 200),
             QColor(240, 236, 226)}};
    m.glass = QRect(108, 26, 262, Parts::GlassHeight);
    m.dial = QPoint(110, 142);
    m.dialKey = QSize(44, 30);
    m.dialPitch = QSize(52, 40);
    m.fnKeys = QPoint(276, 142);
    m.fnKey = QSize(40, 18);
    m.fnGap = 14;
    m.fnPitch = 26;
    return Modern(m, folder, error);
}

} // namespace

bool WriteTelephones(const QString& folder, QString* error) {
    return Lh(folder, error) && Fci(folder, error) && Entry(folder, error) && Economy(folder, error) &&
           Advance(folder, error) && Analog(folder, error);
}
