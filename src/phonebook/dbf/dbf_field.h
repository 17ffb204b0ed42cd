#pragma once

#include "phonebook/dbf/dbf_code_page.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

// One column of a table and the encoding of its values in a record.
// C text, N/F decimal text, L logical, D date YYYYMMDD, M memo block number.
struct TDbfField {
    QString name; // upper case, at most 10 characters
    char type = 'C';
    int length = 0;
    int decimals = 0;
    int offset = 0; // in the record, after the delete flag

    static TDbfField Char(const char* name, int length) { return {QLatin1String(name), 'C', length, 0, 0}; }
    static TDbfField Number(const char* name, int length, int decimals = 0) {
        return {QLatin1String(name), 'N', length, decimals, 0};
    }
    static TDbfField Float(const char* name, int length, int decimals = 0) {
        return {QLatin1String(name), 'F', length, decimals, 0};
    }
    static TDbfField Logical(const char* name) { return {QLatin1String(name), 'L', 1, 0, 0}; }
    static TDbfField Date(const char* name) { return {QLatin1String(name), 'D', 8, 0, 0}; }
    static TDbfField Memo(const char* name) { return {QLatin1String(name), 'M', 10, 0, 0}; }

    // N, F and the binary integers (I) of other programs' tables.
    bool IsNumeric() const { return type == 'N' || type == 'F' || type == 'I'; }

    // The value of the field's bytes: QString (C, trailing blanks removed),
    // double (N, F), bool (L), QDate (D); an invalid QVariant when blank.
    // Memo fields give the block number (qint64) or an invalid QVariant.
    QVariant Decode(QByteArrayView raw, const TDbfCodePage& codePage) const;
    // Writes value into raw (length bytes). Returns false, leaving raw as it
    // was, when the value does not fit (a number too wide, an invalid type).
    bool Encode(const QVariant& value, char* raw, const TDbfCodePage& codePage) const;
    // A decoded value as text: numbers in decimal with the field's decimals,
    // L "T"/"F", D yyyyMMdd, texts as they are; "" when blank.
    QString ValueText(const QVariant& value) const;
    // The memo block number held in raw; 0 when empty.
    quint32 MemoBlock(QByteArrayView raw) const;
    void EncodeMemoBlock(quint32 block, char* raw) const;
};
