#pragma once

#include "records/record_list.h"

#include <QByteArray>
#include <QList>
#include <QString>

class TIniFile;

// One column of a record window: "id = attribute,width,caption" as the
// settings file keeps it. The id is the text number that translates the
// caption; an attribute "DBF:Nam:SOO_Line" shows the phone book's name for
// the number in SOO_Line.
struct TColumnDef {
    QString Id;
    QByteArray Attribute;
    int Width = 60;
    QString Caption;

    // Width 60 when missing or not a number; no caption with fewer than two commas.
    static TColumnDef Parse(const QString& id, const QString& definition);
    QString Definition(int width, const QString& caption) const;
    int Tag() const;
    bool IsLookup() const { return Attribute.startsWith("DBF:"); }
    // The record attribute the cell is read from ("SOO_Line" of "DBF:Nam:SOO_Line").
    QByteArray RecordAttribute() const;
    bool operator==(const TColumnDef&) const = default;
};

namespace RecordColumns {
// "Hist-List", "Acc-List", "Log-List".
QString Section(TRecordList::TKind kind);
// The built-in columns; the history's recordings column only with recordings on.
QList<TColumnDef> Defaults(TRecordList::TKind kind, bool recordings);
// The section's lines in file order when it exists, else the defaults. The
// history's recordings column is there exactly when recordings are on.
QList<TColumnDef> Read(const TIniFile& ini, TRecordList::TKind kind, bool recordings);
// The section written anew: one line per column, with the widths and the
// captions as shown (without any sort mark).
void Write(TIniFile& ini, TRecordList::TKind kind, const QList<TColumnDef>& columns);
// The history's recordings column as a history that had none gets it.
TColumnDef RecordingsColumn(int width = 80);
} // namespace RecordColumns
