#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The process-wide 8-bit "ANSI" code page. The wire, the INI, trace, language,
// skin, export and table files all carry text in it. Default windows-1250.
namespace Ansi {

// Selects the code page by name ("windows-1250", "windows-1252", ...).
// Returns false and keeps the current one when the name is unknown or the
// code page is not single-byte.
bool SetCodePage(const QByteArray& name);
QByteArray CodePage();

QString ToUnicode(QByteArrayView bytes);
// Characters the code page cannot express become '?'.
QByteArray FromUnicode(QStringView text);

// Convenience for literals in code that talks 8-bit text.
inline QString Str(const char* latin) {
    return ToUnicode(QByteArrayView(latin));
}

} // namespace Ansi
