#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

// Numbers handed to the program from outside: tel: and callto: links, the
// --dial option, the D-Bus interface. Only dial characters come through.

// The number of a text: the visual separators (blank, "-", ".", "(", ")")
// dropped, "+" only in front, every other character a dial character.
std::optional<QString> CleanDialNumber(const QString& text);

// True when arg is meant as a link: it begins with "tel:" or "callto:" in
// any letter case.
bool IsDialLink(const QString& arg);

// The number of a tel: or callto: link (percent-encoded, "callto://" too);
// nothing for a link with parameters, bad escapes or other characters.
std::optional<QString> DialLinkNumber(const QString& link);

// 'L' (a number of the own exchange, dialled as given) for a local number;
// 'E' (the outside line prefix added) for a number in global form ("+...").
QChar DialKindOf(const QString& number);

// A number in global form that no entry of the prefix table ("prefix=value"
// lines) maps gets "00" for its "+", as the default table has it: the
// exchange dials no "+".
QString GlobalForExchange(const QString& number, const QStringList& prefixes);

// The start's dial request from the command line (argv[0] left out): a link
// or --dial NUMBER. Error is set when the request cannot be used.
struct TStartDial {
    QString Number; // empty: no dial request
    QString Error;
};
TStartDial ParseStartDial(const QStringList& arguments);
