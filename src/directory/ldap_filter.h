#pragma once

#include <QString>

#include <optional>

struct TDirectorySettings;

// A value for an LDAP search filter as RFC 4515 writes it: "*", "(", ")",
// "\" and NUL as "\2a", "\28", "\29", "\5c", "\00", so that no value can
// change the filter it is put in.
QString EscapeFilterValue(const QString& value);

// An attribute description: a name (letter, then letters, digits, "-") or
// a numeric object identifier, with options after ";".
bool IsAttributeName(const QString& text);

// The search filter for number: the settings' template with "%n" replaced
// by the escaped number ("%%" is a "%"), or (NumberAttribute=number) when
// the template is empty. Nothing when the template is not one parenthesised
// filter with balanced parentheses and at least one "%n".
std::optional<QString> SearchFilter(const TDirectorySettings& settings, const QString& number);

// A name from the directory as one line to show: control characters and
// line breaks become blanks, blanks are squeezed, cut at kMaxName characters.
QString ShownDirectoryName(const QString& value);
constexpr qsizetype kMaxName = 80;
