#include "linesettings/short_entry.h"

#include "common/helpers.h"

namespace {

constexpr std::pair<uint32_t, const char16_t*> kFlagNames[] = {{TShortEntry::kBC0, u"BC0"},
                                                               {TShortEntry::kBC1, u"BC1"},
                                                               {TShortEntry::kFSH, u"FSH"},
                                                               {TShortEntry::kLSH, u"LSH"}};

int HexDigit(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

} // namespace

namespace ShortNumbers {

QString TypeName(TShortKind kind) {
    return kind == TShortKind::Personal ? QStringLiteral("SHORT") : QStringLiteral("MEM");
}

uint32_t FlagsFromBits(const QString& bits) {
    uint32_t flags = 0;
    for (const auto& [bit, name] : kFlagNames)
        if (bits.contains(QStringView(name))) flags |= bit;
    return flags;
}

QString BitsText(uint32_t flags) {
    QString text;
    for (const auto& [bit, name] : kFlagNames)
        if (flags & bit) JoinDash(text, QString::fromUtf16(name));
    return text;
}

QList<int> BitmapPositions(const QString& bitmap, int size) {
    QList<int> positions;
    const qsizetype pairs = std::min<qsizetype>(bitmap.size() / 2, (size + 7) / 8);
    for (qsizetype k = 0; k < pairs; ++k) {
        const int hi = HexDigit(bitmap[2 * k]), lo = HexDigit(bitmap[2 * k + 1]);
        const int byte = hi < 0 || lo < 0 ? 0 : hi * 16 + lo;
        for (int j = 0; j < 8; ++j) {
            const int pos = int(8 * k) + j;
            if ((byte & (1 << j)) && pos < size) positions.append(pos);
        }
    }
    return positions;
}

QString DialText(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (c != u'\b')
            if (const std::optional<QChar> d = DialCharFilter(c)) out += *d;
    return out;
}

} // namespace ShortNumbers
