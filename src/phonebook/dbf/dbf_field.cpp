#include "phonebook/dbf/dbf_field.h"

#include <QDate>

#include <cmath>
#include <cstring>

namespace {

QByteArrayView Trimmed(QByteArrayView raw) {
    qsizetype b = 0, e = raw.size();
    while (b < e && (raw[b] == ' ' || raw[b] == '\0'))
        ++b;
    while (e > b && (raw[e - 1] == ' ' || raw[e - 1] == '\0'))
        --e;
    return raw.sliced(b, e - b);
}

quint32 LittleEndian32(QByteArrayView raw) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uchar(raw[i]);
    return v;
}

} // namespace

QVariant TDbfField::Decode(QByteArrayView raw, const TDbfCodePage& codePage) const {
    switch (type) {
    case 'C': {
        qsizetype e = raw.size();
        while (e > 0 && (raw[e - 1] == ' ' || raw[e - 1] == '\0'))
            --e;
        return codePage.Decode(raw.first(e));
    }
    case 'N':
    case 'F': {
        const QByteArrayView t = Trimmed(raw);
        if (t.isEmpty()) return QVariant();
        bool ok = false;
        const double v = QByteArray(t.data(), t.size()).toDouble(&ok);
        return ok && std::isfinite(v) ? QVariant(v) : QVariant();
    }
    case 'L':
        if (raw.isEmpty()) return QVariant();
        switch (raw[0]) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            return true;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            return false;
        default:
            return QVariant();
        }
    case 'D': {
        if (raw.size() < 8) return QVariant();
        int parts[3] = {0, 0, 0};
        const int widths[3] = {4, 2, 2};
        int pos = 0;
        for (int p = 0; p < 3; ++p)
            for (int i = 0; i < widths[p]; ++i, ++pos) {
                const char c = raw[pos];
                if (c < '0' || c > '9') return QVariant();
                parts[p] = parts[p] * 10 + (c - '0');
            }
        const QDate d(parts[0], parts[1], parts[2]);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case 'M': {
        const quint32 block = MemoBlock(raw);
        return block ? QVariant(qint64(block)) : QVariant();
    }
    case 'I':
        return raw.size() == 4 ? QVariant(double(qint32(LittleEndian32(raw)))) : QVariant();
    default:
        return QVariant();
    }
}

bool TDbfField::Encode(const QVariant& value, char* raw, const TDbfCodePage& codePage) const {
    QByteArray out;
    const bool blank = !value.isValid() || value.isNull();
    switch (type) {
    case 'C': {
        out = blank ? QByteArray() : codePage.Encode(value.toString());
        out = out.left(length).leftJustified(length, ' ');
        break;
    }
    case 'N':
    case 'F': {
        if (blank || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())) {
            out = QByteArray(length, ' ');
            break;
        }
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok || !std::isfinite(v)) return false;
        out = QByteArray::number(v, 'f', decimals);
        if (out.size() > length) return false;
        out = out.rightJustified(length, ' ');
        break;
    }
    case 'L':
        out = blank ? QByteArray(" ") : QByteArray(value.toBool() ? "T" : "F");
        break;
    case 'D': {
        const QDate d = blank ? QDate() : value.toDate();
        if (!blank && !d.isValid()) return false;
        out = d.isValid() && d.year() > 0 && d.year() <= 9999
                  ? d.toString(QStringLiteral("yyyyMMdd")).toLatin1()
                  : QByteArray(8, ' ');
        break;
    }
    default:
        return false; // memos are written through the memo file
    }
    if (out.size() != length) return false;
    std::memcpy(raw, out.constData(), size_t(length));
    return true;
}

QString TDbfField::ValueText(const QVariant& v) const {
    if (!v.isValid()) return QString();
    switch (type) {
    case 'N':
    case 'F':
    case 'I':
        return QString::number(v.toDouble(), 'f', decimals);
    case 'L':
        return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    case 'D':
        return v.toDate().toString(QStringLiteral("yyyyMMdd"));
    default:
        return v.toString();
    }
}

quint32 TDbfField::MemoBlock(QByteArrayView raw) const {
    if (raw.size() == 4) return LittleEndian32(raw); // Visual FoxPro style
    const QByteArrayView t = Trimmed(raw);
    quint64 v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + quint64(c - '0');
        if (v > 0xFFFFFFFFu) return 0;
    }
    return quint32(v);
}

void TDbfField::EncodeMemoBlock(quint32 block, char* raw) const {
    if (length == 4) {
        for (int i = 0; i < 4; ++i)
            raw[i] = char((block >> (8 * i)) & 0xFF);
        return;
    }
    const QByteArray text =
        block ? QByteArray::number(block).rightJustified(length, ' ') : QByteArray(length, ' ');
    std::memcpy(raw, text.constData(), size_t(qMin<qsizetype>(length, text.size())));
}
