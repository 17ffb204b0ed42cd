#pragma once

// Big phone book tables for the benchmarks, written in one go rather than
// record by record.
#include "phonebook/phone_book.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVariant>

// Writes a table of count records, each made by fill(table, buffer, i).
template <typename F> void WriteTable(const QString& path, TPhoneBook::TTableId id, int count, F fill) {
    TDbfTable::Create(path, TPhoneBook::FieldsOf(id), nullptr);
    TDbfTable t;
    t.Open(path, nullptr);
    QByteArray bytes;
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        bytes = f.readAll();
    }
    bytes.chop(1); // the end mark
    bytes.reserve(bytes.size() + qsizetype(count) * t.RecordLength() + 1);
    for (int i = 0; i < count; ++i) {
        TDbfRecordBuffer b = t.BlankRecord();
        fill(t, b, i);
        bytes += b.bytes;
    }
    bytes += char(0x1A);
    for (int k = 0; k < 4; ++k)
        bytes[4 + k] = char((quint32(count) >> (8 * k)) & 0xFF);
    t.Close();
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

inline void Set(const TDbfTable& t, TDbfRecordBuffer& b, const char16_t* field, const QVariant& v) {
    t.SetBufferValue(b, t.FieldIndex(field), v);
}
