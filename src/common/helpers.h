#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QFile;
class TIniFile;
struct TFont;

// Small text, number and date helpers shared by every subsystem.

// Field 0, 1 or 2 of a comma separated record text; 2 is everything after the second comma.
QString CsvField(int index, const QString& text);
// Today + days as a quoted request date: "'24/03/07'" for an exchange whose
// interface version begins with "2", else "'3/7/2024'".
QString RequestDate(int days, const QString& interfaceVersion, QDate today = QDate::currentDate());
QString RightText(const QString& text, int n);
// "+420..." -> "0...", "+..." -> "00...", anything else unchanged.
QString ToDialPrefix(const QString& number);
void ReadFont(const TIniFile& ini, TFont& font, const QString& section, const QString& prefix);
// Keys whose value equals the default are deleted instead of written.
void WriteFont(TIniFile& ini, const TFont& font, const QString& section, const QString& prefix);
// list holds items each preceded by a line feed.
QString ListFlag(bool add, const QString& list, const QString& item);
// The text's hexadecimal value when it is spelled in canonical upper case, else def.
int HexToColor(const QString& text, int def);
QString CleanNumber(const QString& text);
int SwapNone(int value);
// text is "short|long"; kind texts 1050-1054 come from the language.
QString FunctionCaption(bool full, const QString& text, int code,
                        const std::function<QString(int)>& languageText);
void JoinDash(QString& list, const QString& word);
// Key filters: the character to insert, or nothing when the key is refused.
std::optional<QChar> FoldDiacritics(QChar key);
std::optional<QChar> DialCharFilter(QChar key);
QString RemoveSpaces(const QString& text);
int WindowsMajor();
// Copies a file; a failure leaves an existing target as it was.
bool CopyFile(const QString& target, const QString& source);
// Copies every file of source matching mask (e.g. "*.skn") into target, overwriting.
void CopyFiles(const QString& target, const QString& source, const QString& mask);
qint64 FileSize(QFile& file);
