#include "common/helpers.h"

#include "platform/font.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QString CsvField(int index, const QString& text) {
    const qsizetype first = text.indexOf(u',');
    if (index == 0) return first < 0 ? text : text.left(first);
    if (first < 0) return QString();
    const qsizetype second = text.indexOf(u',', first + 1);
    if (second < 0) return QString();
    if (index == 1) return text.mid(first + 1, second - first - 1);
    if (index == 2) return text.mid(second + 1);
    return QString();
}

QString RequestDate(int days, const QString& version, QDate today) {
    const QDate d = today.addDays(days);
    if (version.startsWith(u'2'))
        return QStringLiteral("'%1/%2/%3'")
            .arg(d.year() % 100, 2, 10, QChar(u'0'))
            .arg(d.month(), 2, 10, QChar(u'0'))
            .arg(d.day(), 2, 10, QChar(u'0'));
    return QStringLiteral("'%1/%2/%3'").arg(d.month()).arg(d.day()).arg(d.year());
}

QString RightText(const QString& text, int n) {
    if (n <= 0) return QString();
    return text.size() <= n ? text : text.right(n);
}

QString ToDialPrefix(const QString& number) {
    if (number.startsWith(u"+420")) return u'0' + number.mid(4);
    if (number.startsWith(u'+')) return QStringLiteral("00") + number.mid(1);
    return number;
}

void ReadFont(const TIniFile& ini, TFont& font, const QString& section, const QString& prefix) {
    const TFont def;
    font.charSet = ini.ReadInteger(section, prefix + QStringLiteral("-CharSet"), def.charSet);
    // A colour is kept as eight upper-case hexadecimal digits; anything else gives the default.
    const QString color =
        ini.ReadString(section, prefix + QStringLiteral("-Color"), QStringLiteral("FF000008"));
    font.color = color.size() == 8 ? HexToColor(color, def.color) : def.color;
    font.height = ini.ReadInteger(section, prefix + QStringLiteral("-Height"), def.height);
    font.name = ini.ReadString(section, prefix + QStringLiteral("-Name"), def.name);
    font.pitch = ini.ReadInteger(section, prefix + QStringLiteral("-Pitch"), def.pitch);
    // The size is read last and wins over the height, as setting it does on a Windows font.
    font.size = ini.ReadInteger(section, prefix + QStringLiteral("-Size"), def.size);
    font.height = TFont::HeightOfSize(font.size);
    const QString style = ini.ReadString(section, prefix + QStringLiteral("-Style"), QString());
    font.style = 0;
    if (style.contains(u'B')) font.style |= TFont::Bold;
    if (style.contains(u'I')) font.style |= TFont::Italic;
    if (style.contains(u'U')) font.style |= TFont::Underline;
    if (style.contains(u'S')) font.style |= TFont::StrikeOut;
}

void WriteFont(TIniFile& ini, const TFont& font, const QString& section, const QString& prefix) {
    const TFont def;
    auto put = [&](const QString& suffix, bool isDefault, const QString& value) {
        if (isDefault)
            ini.DeleteKey(section, prefix + suffix);
        else
            ini.WriteString(section, prefix + suffix, value);
    };
    const int height = TFont::HeightOfSize(font.size);
    put(QStringLiteral("-CharSet"), font.charSet == def.charSet, QString::number(font.charSet));
    put(QStringLiteral("-Color"), font.color == def.color,
        QStringLiteral("%1").arg(quint32(font.color), 8, 16, QChar(u'0')).toUpper());
    put(QStringLiteral("-Height"), height == def.height, QString::number(height));
    put(QStringLiteral("-Name"), font.name == def.name, font.name);
    put(QStringLiteral("-Pitch"), font.pitch == def.pitch, QString::number(font.pitch));
    put(QStringLiteral("-Size"), font.size == def.size, QString::number(font.size));
    QString style;
    if (font.style & TFont::Bold) style += u'B';
    if (font.style & TFont::Italic) style += u'I';
    if (font.style & TFont::Underline) style += u'U';
    if (font.style & TFont::StrikeOut) style += u'S';
    put(QStringLiteral("-Style"), style.isEmpty(), style);
}

QString ListFlag(bool add, const QString& list, const QString& item) {
    const QString needle = u'\n' + item;
    const qsizetype at = list.indexOf(needle);
    if (add) return at < 0 ? list + needle : list;
    return at < 0 ? list : list.left(at);
}

int HexToColor(const QString& text, int def) {
    if (text.isEmpty() || text.size() > 8) return def;
    bool ok = false;
    const quint32 value = text.toUInt(&ok, 16);
    if (!ok) return def;
    const QString back = QStringLiteral("%1").arg(value, int(text.size()), 16, QChar(u'0')).toUpper();
    return back == text ? int(value) : def;
}

QString CleanNumber(const QString& text) {
    const qsizetype q = text.indexOf(u'"');
    return (q < 0 ? text : text.left(q)).trimmed();
}

int SwapNone(int value) {
    if (value == -1) return -1000000;
    if (value == -1000000) return -1;
    return value;
}

QString FunctionCaption(bool full, const QString& text, int code,
                        const std::function<QString(int)>& languageText) {
    const qsizetype bar = text.indexOf(u'|');
    if (!full) {
        if (text == u"---") return QString();
        return bar < 0 ? text : text.left(bar);
    }
    const QString rest = bar < 0 ? QString() : text.mid(bar + 1);
    const int kind = (code >> 8) & 0xFF;
    if (kind >= 1 && kind <= 5 && languageText)
        return languageText(1049 + kind) + QStringLiteral(" : ") + rest;
    return rest;
}

void JoinDash(QString& list, const QString& word) {
    if (!list.isEmpty()) list += u'-';
    list += word;
}

std::optional<QChar> FoldDiacritics(QChar key) {
    static const QString refused = QStringLiteral("\">?\u00B4\u00B0\u00A8");
    if (refused.contains(key)) return std::nullopt;
    static const QString from =
        QStringLiteral("\u00E1\u00E4\u00E9\u00EB\u00ED\u00F3\u00F6\u0161\u00FA\u00FC\u00FD\u017E"
                       "\u00C1\u00C4\u00C9\u00CB\u00CD\u00D3\u00D6\u0160\u00DA\u00DC\u00DD\u017D");
    static const QString to = QStringLiteral("aaeeioosuuyzAAEEIOOSUUYZ");
    const qsizetype at = from.indexOf(key);
    return at < 0 ? key : to.at(at);
}

std::optional<QChar> DialCharFilter(QChar key) {
    if (key == u'\b') return key;
    const QChar up = key.toUpper();
    static const QString allowed = QStringLiteral("1234567890*#ABCDF,-+");
    if (allowed.contains(up)) return up;
    return std::nullopt;
}

QString RemoveSpaces(const QString& text) {
    QString out = text;
    out.remove(u' ');
    return out;
}

int WindowsMajor() {
    return 10;
}

bool CopyFile(const QString& target, const QString& source) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    char buffer[5000];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) return false;
        if (n == 0) break;
        if (out.write(buffer, n) != n) return false;
    }
    return out.commit();
}

void CopyFiles(const QString& target, const QString& source, const QString& mask) {
    if (QDir::cleanPath(target) == QDir::cleanPath(source)) return;
    QDir from(source);
    for (const QString& name : from.entryList({mask}, QDir::Files))
        CopyFile(QDir(target).filePath(name), from.filePath(name));
}

qint64 FileSize(QFile& file) {
    const qint64 size = file.size();
    file.seek(0);
    return size;
}
