#include "platform/code_page.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace {

struct Table {
    QByteArray name;
    std::array<char16_t, 256> decode{};
    QHash<char16_t, char> encode; // non-ASCII only
};

bool Build(const QByteArray& name, Table& table) {
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid()) return false;
    table.name = name;
    table.encode.clear();
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        QStringDecoder one(name.constData(), QStringConverter::Flag::Stateless);
        const QString text = one.decode(QByteArrayView(&byte, 1));
        char16_t ch = text.size() == 1 ? text.at(0).unicode() : char16_t(0xFFFD);
        if (one.hasError()) ch = 0xFFFD;
        // Bytes a code page leaves undefined pass through as the matching C1
        // control character, so no byte is ever lost on a round trip.
        if (ch == 0xFFFD) ch = char16_t(b);
        table.decode[b] = ch;
        if (b >= 0x80 && !table.encode.contains(ch)) table.encode.insert(ch, byte);
    }
    return true;
}

Table& Current() {
    static Table table = [] {
        Table t;
        if (!Build(QByteArrayLiteral("windows-1250"), t)) {
            t.name = QByteArrayLiteral("ISO-8859-1");
            for (int b = 0; b < 256; ++b) {
                t.decode[b] = char16_t(b);
                if (b >= 0x80) t.encode.insert(char16_t(b), char(b));
            }
        }
        return t;
    }();
    return table;
}

} // namespace

namespace Ansi {

bool SetCodePage(const QByteArray& name) {
    Table table;
    if (!Build(name, table)) return false;
    Current() = std::move(table);
    return true;
}

QByteArray CodePage() {
    return Current().name;
}

QString ToUnicode(QByteArrayView bytes) {
    const Table& t = Current();
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = QChar(t.decode[uchar(bytes[i])]);
    return out;
}

QByteArray FromUnicode(QStringView text) {
    const Table& t = Current();
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch < 0x80) {
            dst[i] = char(ch);
        } else {
            const auto it = t.encode.constFind(ch);
            dst[i] = it == t.encode.constEnd() ? '?' : *it;
        }
    }
    return out;
}

} // namespace Ansi
