#include "link/codec.h"

#include "link/byte_scan.h"
#include "platform/code_page.h"

#include <cstring>

namespace Veld {

qsizetype Find(QByteArrayView hay, QByteArrayView needle, qsizetype from) {
    if (from < 0 || from > hay.size()) return -1;
    if (needle.isEmpty()) return from;
    const qsizetype at = Scan::FindBytes(hay.data() + from, hay.size() - from, needle.data(), needle.size());
    return at < 0 ? -1 : from + at;
}

void TRequest::BeginRequest(QByteArrayView tag) {
    text_.clear();
    text_.append(tag);
    text_.append(' ');
}

void TRequest::AddAttribute(QByteArrayView name, QByteArrayView value) {
    text_.append(name);
    text_.append("=\"");
    for (char c : value) {
        switch (c) {
        case '"':
            text_.append("&#34;");
            break;
        case '<':
            text_.append("&#60;");
            break;
        case '>':
            text_.append("&#62;");
            break;
        default:
            text_.append(c);
        }
    }
    text_.append("\" ");
}

void TRequest::AddTextAttribute(QByteArrayView name, QStringView text) {
    AddAttribute(name, EncodeText(text));
}

void TRequest::AddIntAttribute(QByteArrayView name, int n) {
    AddAttribute(name, QByteArray::number(n));
}

void TRequest::EndRequest(QByteArrayView tail) {
    text_.append(tail);
}

bool IsValidChar(char16_t code) {
    return !(code <= 8 || (code >= 14 && code <= 31));
}

QByteArray EncodeText(QStringView text, bool* allWritten) {
    QByteArray out;
    out.reserve(text.size());
    bool all = true;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        switch (c) {
        case 10:
            out.append("&#10;");
            continue;
        case 13:
            out.append("&#13;");
            continue;
        case '"':
            out.append("&quot;");
            continue;
        case '&':
            out.append("&amp;");
            continue;
        case '<':
            out.append("&lt;");
            continue;
        default:
            break;
        }
        if (!IsValidChar(c)) {
            out.append('?');
            all = false;
        } else if (c < 128) {
            out.append(char(c));
        } else {
            out.append("&#");
            out.append(QByteArray::number(unsigned(c)));
            out.append(';');
        }
    }
    if (allWritten) *allWritten = all;
    return out;
}

std::optional<int> ParseDecimal(QByteArrayView text) {
    int value = 0;
    if (!ParseDecimalInto(text, value)) return std::nullopt;
    return value;
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<TEntity> DecodeEntity(QByteArrayView s) {
    if (!s.startsWith("&#")) return std::nullopt;
    const qsizetype p = s.indexOf(';');
    if (p < 0) return std::nullopt;
    quint32 number = 0;
    if (s.size() > 2 && s[2] == 'x') {
        qsizetype i = 3;
        for (; i < p && HexDigit(s[i]) >= 0; ++i)
            number = number * 16 + quint32(HexDigit(s[i]));
        if (i == 3) return std::nullopt;
    } else {
        const std::optional<int> n = ParseDecimal(s.sliced(2, p - 2));
        if (!n) return std::nullopt;
        number = quint32(*n);
    }
    const char16_t code = char16_t(number & 0xFFFF);
    if (!IsValidChar(code)) return std::nullopt;
    return TEntity{code, p + 1};
}

QString DecodeText(QByteArrayView s) {
    static constexpr struct {
        const char* name;
        char ch;
    } kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}};
    QString out;
    out.reserve(s.size());
    QByteArray plain; // 8-bit run waiting for conversion
    auto flush = [&] {
        if (!plain.isEmpty()) out += Ansi::ToUnicode(plain);
        plain.clear();
    };
    while (!s.isEmpty()) {
        if (s[0] == '&') {
            bool named = false;
            for (const auto& e : kNamed) {
                if (s.startsWith(e.name)) {
                    flush();
                    out += QLatin1Char(e.ch);
                    s = s.sliced(qsizetype(std::strlen(e.name)));
                    named = true;
                    break;
                }
            }
            if (named) continue;
            if (const std::optional<TEntity> ent = DecodeEntity(s)) {
                flush();
                out += QChar(ent->ch);
                s = s.sliced(ent->length);
                continue;
            }
        }
        const char b = s[0];
        const bool bad = b == '"' || b == '&' || b == '<' || !IsValidChar(char16_t(quint8(b)));
        plain.append(bad ? '?' : b);
        s = s.sliced(1);
    }
    flush();
    return out;
}

QByteArrayView GetAttributeView(QByteArrayView unit, QByteArrayView name) {
    // name="  — searched as one piece without building it.
    static constexpr char kOpen[] = {'=', '"'};
    const qsizetype at = name.isEmpty()
                             ? Scan::FindBytes(unit.data(), unit.size(), kOpen, 2)
                             : Scan::FindBytes(unit.data(), unit.size(), name.data(), name.size(), kOpen, 2);
    return at < 0 ? QByteArrayView() : AttributeValueAt(unit, at + name.size() + 2);
}

TAttributeIndex::TAttributeIndex(QByteArrayView text) : text_(text) {
    const qsizetype n = text.size();
    if (n > kIndexed) return;
    indexed_ = true;
    const char* const p = text.data();
    quint16* out = places_;
    qsizetype i = 0;
#if defined(__SSE2__)
    // 32 positions a step, each with the byte behind it; the last steps
    // overlap the one before and skip what that one saw.
    const __m128i eq = _mm_set1_epi8('=');
    const __m128i quote = _mm_set1_epi8('"');
    auto take = [&](quint32 bits, qsizetype from) {
        for (; bits; bits &= bits - 1)
            *out++ = quint16(from + __builtin_ctz(bits));
    };
    auto mask = [&](qsizetype at) { return Scan::EqualBoth16(p + at, eq, p + at + 1, quote); };
    for (; i + 33 <= n; i += 32)
        take(mask(i) | mask(i + 16) << 16, i);
    if (i + 17 <= n) {
        take(mask(i), i);
        i += 16;
    }
    if (n >= 17 && i + 1 < n) {
        const qsizetype last = n - 17;
        take(mask(last) >> (i - last), i);
        i = n;
    }
#endif
    for (; i + 1 < n; ++i)
        if (p[i] == '=' && p[i + 1] == '"') *out++ = quint16(i);
    count_ = int(out - places_);
}

QByteArrayView TAttributeIndex::View(QByteArrayView name) const {
    if (!indexed_ || name.isEmpty()) return GetAttributeView(text_, name);
    return Find(name.size(),
                [&](const char* at) { return std::memcmp(at, name.data(), size_t(name.size())) == 0; });
}

QString GetTextAttribute(QByteArrayView unit, QByteArrayView name) {
    return DecodeText(GetAttributeView(unit, name));
}

int GetIntAttribute(QByteArrayView unit, QByteArrayView name) {
    return IntValue(GetAttributeView(unit, name));
}

bool IsClosingUnit(QByteArrayView unit) {
    return Scan::HasPair(unit.data(), unit.size(), '<', '/');
}

QByteArray GetMarkedAttribute(QByteArrayView unit, QByteArrayView name) {
    return MarkedValue(unit, GetAttributeView(unit, name));
}

QByteArray MarkedValue(QByteArrayView unit, QByteArrayView value) {
    QByteArray marked = value.toByteArray();
    if (IsClosingUnit(unit)) marked.prepend('/');
    return marked;
}

namespace {
// Every value of the attribute called name (the whole name, not the end of a
// longer one) becomes "*"; an unterminated value is masked to the end.
void MaskAttribute(QByteArray& unit, QByteArrayView name) {
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = Find(unit, name, from);
        if (at < 0) return;
        const qsizetype start = at + name.size() + 2;
        const bool whole = at == 0 || unit[at - 1] == ' ' || unit[at - 1] == '\t';
        if (!whole || !unit.sliced(at + name.size()).startsWith("=\"")) {
            from = at + 1;
            continue;
        }
        const qsizetype end = unit.indexOf('"', start);
        unit.replace(start, (end < 0 ? unit.size() : end) - start, "*");
        from = start + 1;
    }
}
} // namespace

QByteArray MaskPassword(QByteArrayView unit) {
    QByteArray out = unit.toByteArray();
    const QByteArrayView type = GetAttributeView(unit, "Type");
    if (type == QByteArrayView("OPEN")) {
        MaskAttribute(out, "Pass");
    } else if (type == QByteArrayView("SETPASS")) {
        MaskAttribute(out, "OldPass");
        MaskAttribute(out, "Pass");
    }
    return out;
}

} // namespace Veld
