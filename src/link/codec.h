#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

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

// Decimal integer with an optional sign, in the 32-bit range.
std::optional<int> ParseDecimal(QByteArrayView text);
// Position of needle in hay from `from`, or -1.
qsizetype Find(QByteArrayView hay, QByteArrayView needle, qsizetype from = 0);
inline bool Contains(QByteArrayView hay, QByteArrayView needle) { return Find(hay, needle) >= 0; }

} // namespace Veld
