#pragma once

#include <QStringView>

namespace Hex {

inline int Digit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

// Exactly two hexadecimal digits, or -1.
inline int Byte(QStringView text) {
    if (text.size() != 2) return -1;
    const int high = Digit(text[0]);
    const int low = Digit(text[1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

} // namespace Hex
