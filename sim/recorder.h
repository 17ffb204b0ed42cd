#pragma once

#include "scenario.h"

#include <QDateTime>
#include <QString>

// The exchange's call recorder: for every n-th answered call it leaves WAV
// files and an index file that names them, one per line with CR LF, under
// <base>/<folder>/<date subfolder>/: the index "yymmdd_hhmmss_<line>.txt",
// the recordings "yymmdd_hhmmss_<line>_<k>.wav". The date subfolder is
// "yyyy/mm/" (month), "yyyy/mm/dd_dd/" (the week slot 1-7, 8-14, 15-21 or
// 22-end), "yyyy/mm/dd/" (day) or none. The folder the scenario names must
// stay inside the base: an absolute path or ".." is refused.
class TRecorder {
public:
    // Empty base or folder: nothing is recorded. False, with why, when the
    // folder would leave the base.
    bool Configure(const QString& base, const TSimRecordings& settings, QString* why = nullptr);
    bool Enabled() const { return !folder_.isEmpty() && settings_.Every > 0; }
    QString Folder() const { return folder_; }
    // An answered call ended; returns the index file written, or empty.
    QString CallAnswered(const QByteArray& line, const QDateTime& began, int callSecs);
    static QString Subfolder(const QByteArray& layout, QDate d);

private:
    QString folder_;
    TSimRecordings settings_;
    int answered_ = 0;
};
