#include "phonebook/dbf/dbf_code_page.h"

#include "platform/code_page.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

struct TMark {
    quint8 mark;
    const char* name;
};

constexpr TMark kMarks[] = {
    {0x01, "IBM437"},       {0x02, "IBM850"},       {0x03, "windows-1252"}, {0x64, "IBM852"},
    {0x65, "IBM866"},       {0x66, "IBM865"},       {0x67, "IBM861"},       {0xC8, "windows-1250"},
    {0xC9, "windows-1251"}, {0xCA, "windows-1254"}, {0xCB, "windows-1253"}, {0xCC, "windows-1257"},
};

} // namespace

quint8 TDbfCodePage::MarkOf(const QByteArray& codePage) {
    for (const TMark& m : kMarks)
        if (codePage.compare(m.name, Qt::CaseInsensitive) == 0) return m.mark;
    return 0;
}

QByteArray TDbfCodePage::NameOf(quint8 mark) {
    for (const TMark& m : kMarks)
        if (m.mark == mark) return QByteArray(m.name);
    return QByteArray();
}

TDbfCodePage::TDbfCodePage(quint8 mark) {
    const QByteArray name = NameOf(mark);
    if (name.isEmpty() || name.compare(Ansi::CodePage(), Qt::CaseInsensitive) == 0) return;
    if (QStringDecoder(name.constData()).isValid()) name_ = name;
}

QString TDbfCodePage::Decode(QByteArrayView bytes) const {
    if (name_.isEmpty()) return Ansi::ToUnicode(bytes);
    QStringDecoder decoder(name_.constData(), QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QByteArray TDbfCodePage::Encode(QStringView text) const {
    if (name_.isEmpty()) return Ansi::FromUnicode(text);
    QStringEncoder encoder(name_.constData(), QStringConverter::Flag::Stateless);
    QByteArray out = encoder.encode(text);
    // One byte per character in these code pages; replace what did not fit.
    if (out.size() != text.size() || encoder.hasError()) {
        out.clear();
        for (QChar ch : text) {
            QStringEncoder one(name_.constData(), QStringConverter::Flag::Stateless);
            const QByteArray b = one.encode(QStringView(&ch, 1));
            out += (b.size() == 1 && !one.hasError()) ? b : QByteArray("?");
        }
    }
    return out;
}
