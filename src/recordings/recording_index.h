#pragma once

#include "recordings/recording_settings.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

// The recorder's files: for each call an index file in a date subfolder of
// the index folder that names the call's WAV files, one per line; the WAV
// files lie in the same subfolder of the WAV folder.
namespace RecordingIndex {

// How the history shows dates: "dd.mm.yy" or, as the exchange sends them in
// its second interface version, "yy.mm.dd". A four-digit year is recognised
// in either place whatever the form.
enum class TDateForm { DayFirst, YearFirst };

// The call's date from the date text of its row; invalid when the text is no
// date.
QDate DateOf(const QString& text, TDateForm form = TDateForm::DayFirst);

// "yyyy/mm/" by months, "yyyy/mm/dd_dd/" by weeks (days 1-7, 8-14, 15-21,
// 22-31), "yyyy/mm/dd/" by days, empty without RecYear.
QString Subfolder(const TRecordingLayout& layout, QDate date);

// "yymmdd_hhmmss_<line>.txt"; empty when the time is no time or the line text
// is not a plain line number (letters, digits, '-', '_').
QString IndexFileName(QDate date, const QString& timeText, const QString& lineText);

// The longest line the index reads; the rest of a longer line is cut off.
constexpr int kMaxLine = 99;

struct TEntries {
    QStringList Names;   // plain file names, in the file's order, each once
    QStringList Refused; // lines naming something outside the folder
};

// The lines of an index file in the 8-bit code page; LF or CR LF ends a
// line, blank lines are skipped. A name with a path separator, "..", a drive
// colon or a control character is refused.
TEntries Parse(const QByteArray& bytes);
bool IsPlainName(const QString& name);

// The text shown for a recording: its file name without the extension.
QString ShownName(const QString& fileName);

} // namespace RecordingIndex
