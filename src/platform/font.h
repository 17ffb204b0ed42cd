#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// A font as the INI files keep it (the fields of a Windows font), and its
// translation to the fonts installed here.
struct TFont {
    enum Style { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
    int charSet = 1;
    int color = int(0xFF000008u); // window text, a system colour
    int height = -11;
    QString name = QStringLiteral("MS Sans Serif");
    int pitch = 0; // 0 the face's own, 1 variable, 2 fixed
    int size = 8;
    int style = 0;

    bool operator==(const TFont&) const = default;
    // Height from the size at 96 dots per inch, as Windows does.
    static int HeightOfSize(int size) { return -((size * 96 + 36) / 72); }
};

// A stored colour value: 0x00BBGGRR, or a system colour 0xFF0000nn.
QColor ColorToQColor(int color);
// A QFont for the stored font, with Windows face names mapped to installed ones.
QFont ToQFont(const TFont& font);
// The installed family that stands in for a Windows face name.
QString SubstituteFamily(const QString& windowsName);
