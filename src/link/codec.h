#pragma once

#include "link/byte_scan.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <limits>
#include <optional>

// The 8-bit element text of the exchange's interface: building requests,
// reading attributes of received units, and the character escaping used in
// both directions. Attribute reading is a plain substring search, not XML.
namespace Veld {

// A request under construction: "<req Name="value" ... />".
class TRequest {
public:
    void BeginRequest(QByteArrayView tag);
    // The value goes out as given, except that a double quote, "<" and ">"
    // become character references so a value cannot break the element.
    void AddAttribute(QByteArrayView name, QByteArrayView value);
    void AddTextAttribute(QByteArrayView name, QStringView text);
    void AddIntAttribute(QByteArrayView name, int n);
    void EndRequest(QByteArrayView tail);
    const QByteArray& OutgoingText() const { return text_; }

private:
    QByteArray text_;
};

bool IsValidChar(char16_t code);
// allWritten (when given) tells whether every character could be written.
QByteArray EncodeText(QStringView text, bool* allWritten = nullptr);
QString DecodeText(QByteArrayView s);
struct TEntity {
    char16_t ch;
    qsizetype length;
};
// One numeric character reference at the start of s ("&#66;", "&#x41;").
std::optional<TEntity> DecodeEntity(QByteArrayView s);

// Raw value of the first name="..." in unit; empty when absent or longer than 999 bytes.
QByteArrayView GetAttributeView(QByteArrayView unit, QByteArrayView name);
inline QByteArray GetAttribute(QByteArrayView unit, QByteArrayView name) {
    return GetAttributeView(unit, name).toByteArray();
}
QString GetTextAttribute(QByteArrayView unit, QByteArrayView name);
// -1 when absent, empty or not a decimal number.
int GetIntAttribute(QByteArrayView unit, QByteArrayView name);
// The value with "/" in front when the unit is a closing one.
QByteArray GetMarkedAttribute(QByteArrayView unit, QByteArrayView name);
bool IsClosingUnit(QByteArrayView unit);

// The unit as traces show it: the password of an OPEN and both passwords of a
// SETPASS replaced by "*".
QByteArray MaskPassword(QByteArrayView unit);

// Decimal integer with an optional sign, in the 32-bit range.
std::optional<int> ParseDecimal(QByteArrayView text);
// The same, filled through a reference (no optional passed back); inline,
// since every number read goes through here.
inline bool ParseDecimalInto(QByteArrayView text, int& out) {
    const char* p = text.data();
    const char* const end = p + text.size();
    if (p == end) return false;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (p == end) return false;
    if (end - p <= 9) {
        // Nine digits cannot leave the range: no check per digit.
        int value = 0;
        for (; p != end; ++p) {
            const unsigned digit = unsigned(*p) - unsigned('0');
            if (digit > 9) return false;
            value = value * 10 + int(digit);
        }
        out = negative ? -value : value;
        return true;
    }
    qint64 value = 0;
    for (; p != end; ++p) {
        const unsigned digit = unsigned(*p) - unsigned('0');
        if (digit > 9) return false;
        value = value * 10 + digit;
        if (value > qint64(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) return false;
    out = int(value);
    return true;
}

// What the reads make of a value: a number, -1 when it is not one; the
// value with "/" in front when the unit is a closing one.
inline int IntValue(QByteArrayView value) {
    int n = -1;
    return ParseDecimalInto(value, n) ? n : -1;
}
QByteArray MarkedValue(QByteArrayView unit, QByteArrayView value);

// The value starting at valueStart, up to the next double quote within 1000 bytes.
[[gnu::always_inline]] inline QByteArrayView AttributeValueAt(QByteArrayView unit, qsizetype valueStart) {
    const qsizetype window = std::min<qsizetype>(1000, unit.size() - valueStart);
    const qsizetype length = Scan::FindByte(unit.data() + valueStart, window, '"');
    return length < 0 ? QByteArrayView() : unit.sliced(valueStart, length);
}

// The same reads for names written as string literals, which is nearly every
// read: the name's length is known at the call, so it is compared inline.
template <size_t N> inline QByteArrayView GetAttributeView(QByteArrayView unit, const char (&name)[N]) {
    if constexpr (N <= 1) {
        return GetAttributeView(unit, QByteArrayView());
    } else {
        Q_ASSERT(name[N - 1] == '\0' && qstrlen(name) == N - 1);
        const std::ptrdiff_t at = Scan::FindAttributeName<N - 1>(unit.data(), unit.size(), name);
        return at < 0 ? QByteArrayView() : AttributeValueAt(unit, at + qsizetype(N - 1) + 2);
    }
}
template <size_t N> inline QByteArray GetAttribute(QByteArrayView unit, const char (&name)[N]) {
    return GetAttributeView(unit, name).toByteArray();
}
template <size_t N> inline QString GetTextAttribute(QByteArrayView unit, const char (&name)[N]) {
    return DecodeText(GetAttributeView(unit, name));
}
template <size_t N> inline int GetIntAttribute(QByteArrayView unit, const char (&name)[N]) {
    return IntValue(GetAttributeView(unit, name));
}
template <size_t N> inline QByteArray GetMarkedAttribute(QByteArrayView unit, const char (&name)[N]) {
    return MarkedValue(unit, GetAttributeView(unit, name));
}

// The reads of one text that is read many times (an element whose handler
// reads most of its attributes): one pass finds every `="`, then each read
// compares only the bytes in front of those places. Reads give exactly what
// GetAttributeView gives. Texts longer than kIndexed bytes are read without
// the index. The text must outlive the index.
class TAttributeIndex {
public:
    static constexpr qsizetype kIndexed = 512;

    explicit TAttributeIndex(QByteArrayView text);

    QByteArrayView View(QByteArrayView name) const;
    template <size_t N> [[gnu::always_inline]] QByteArrayView View(const char (&name)[N]) const {
        if constexpr (N <= 1) {
            return GetAttributeView(text_, QByteArrayView());
        } else {
            if (!indexed_) return GetAttributeView(text_, name);
            return Find(N - 1, [&](const char* at) {
                return Scan::SameBytes(at, name,
                                       std::make_integer_sequence<std::ptrdiff_t, qsizetype(N - 1)>());
            });
        }
    }
    template <size_t N> int Int(const char (&name)[N]) const { return IntValue(View(name)); }
    int Int(QByteArrayView name) const { return IntValue(View(name)); }

private:
    // The first `="` with m bytes in front for which same(front) holds: its value.
    template <class Same> [[gnu::always_inline]] QByteArrayView Find(qsizetype m, Same same) const {
        for (int k = 0; k < count_; ++k) {
            const qsizetype at = places_[k];
            if (at >= m && same(text_.data() + at - m)) return AttributeValueAt(text_, at + 2);
        }
        return QByteArrayView();
    }

    QByteArrayView text_;
    bool indexed_ = false;
    int count_ = 0;
    // Where each `="` of the text is, in order (they cannot overlap).
    quint16 places_[kIndexed / 2];
};

// Position of needle in hay from `from`, or -1.
qsizetype Find(QByteArrayView hay, QByteArrayView needle, qsizetype from = 0);
inline bool Contains(QByteArrayView hay, QByteArrayView needle) {
    return Find(hay, needle) >= 0;
}

} // namespace Veld
