#pragma once

#include <QString>

// "1.02 H" for version 1.2.8: major, ".", two-digit minor, and a letter for a
// non-zero release (1 = A).
inline QString VersionText(int major, int minor, int release) {
    QString out = QString::number(major) + u'.';
    if (minor < 10) out += u'0';
    out += QString::number(minor);
    if (release != 0) out += u' ' + QString(QChar(64 + release));
    return out;
}

inline QString ProgramVersionText() {
    return VersionText(LINDAR_VERSION_MAJOR, LINDAR_VERSION_MINOR, LINDAR_VERSION_PATCH);
}
