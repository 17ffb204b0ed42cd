#pragma once

#include "link/codec.h"
#include "platform/code_page.h"

#include <QByteArray>

// Pieces of the elements the exchange writes.
namespace SimText {
// A text in the code page as a text attribute's value.
inline QByteArray Esc(const QByteArray& raw) {
    return Veld::EncodeText(Ansi::ToUnicode(raw));
}
inline QByteArray Att(const char* name, const QByteArray& value) {
    return QByteArray(" ") + name + "=\"" + value + "\"";
}
inline QByteArray Att(const char* name, int value) {
    return Att(name, QByteArray::number(value));
}
} // namespace SimText
