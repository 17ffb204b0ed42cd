#include "platform/font.h"

QColor ColorToQColor(int value) {
    const quint32 v = quint32(value);
    if ((v & 0xFF000000u) == 0xFF000000u) {
        switch (v & 0xFF) {
        case 5:  // window
        case 14: // highlight text
            return QColor(255, 255, 255);
        case 13: // highlight
            return QColor(0, 120, 215);
        case 15: // button face
        case 4:  // menu
            return QColor(240, 240, 240);
        case 16: // button shadow
        case 17: // grey text
            return QColor(160, 160, 160);
        default: // window text and the rest
            return QColor(0, 0, 0);
        }
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QString SubstituteFamily(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == u"ms sans serif" || n == u"microsoft sans serif" || n == u"tahoma" || n == u"arial" ||
        n == u"verdana" || n == u"segoe ui" || n == u"system")
        return QStringLiteral("DejaVu Sans");
    if (n == u"courier" || n == u"courier new" || n == u"fixedsys" || n == u"lucida console" ||
        n == u"terminal" || n == u"consolas")
        return QStringLiteral("DejaVu Sans Mono");
    if (n == u"times new roman" || n == u"ms serif" || n == u"georgia") return QStringLiteral("DejaVu Serif");
    return name;
}

QFont ToQFont(const TFont& font) {
    QFont f(SubstituteFamily(font.name));
    // Windows point sizes are measured at 96 dpi; keep the pixel size so faces
    // drawn for that look the same here.
    f.setPixelSize(qMax(1, (font.size * 96 + 36) / 72));
    f.setBold(font.style & TFont::Bold);
    f.setItalic(font.style & TFont::Italic);
    f.setUnderline(font.style & TFont::Underline);
    f.setStrikeOut(font.style & TFont::StrikeOut);
    // Windows pitch: 1 variable, 2 fixed (0 leaves it to the face).
    if (font.pitch == 2) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::Monospace);
    }
    return f;
}
