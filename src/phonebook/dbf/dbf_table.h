#pragma once

#include "phonebook/dbf/dbf_code_page.h"
#include "phonebook/dbf/dbf_field.h"
#include "phonebook/dbf/file_handle.h"
#include "phonebook/dbf/memo_file.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// A record being edited: its bytes and the memo texts changed in it.
struct TDbfRecordBuffer {
    QByteArray bytes;
    QHash<int, QString> memos; // field index -> new text
    quint64 file = 0;          // which file of the table it was read from; 0 for a new record
};

// A FoxPro 2.x table (.dbf with its .fpt memo file), held in memory.
// Records are appended and updated in place under a file lock; the record
// count in the header is written after the record. A table changed by
// another process is reread before it is written. A structural .cdx is not
// maintained: before the first write it is moved aside and its header flag
// cleared, so no other tool trusts a stale index.
class TDbfTable {
public:
    static constexpr quint8 kVersionPlain = 0x03;
    static constexpr quint8 kVersionMemo = 0xF5;
    static constexpr qint64 kLockOffset = 0x40000000;

    TDbfTable() = default;
    ~TDbfTable() { Close(); }
    TDbfTable(const TDbfTable&) = delete;
    TDbfTable& operator=(const TDbfTable&) = delete;

    // A new empty table (and memo file when a field is a memo) in the ANSI
    // code page. Written aside and renamed, so a failure leaves no file.
    static bool Create(const QString& path, const QList<TDbfField>& fields, QString* error);
    // The memo file that belongs to a table path (any letter case), or the
    // name to create ("x.dbf" -> "x.fpt", "X.DBF" -> "X.FPT").
    static QString MemoPathOf(const QString& tablePath, bool existing);
    static QString IndexPathOf(const QString& tablePath);

    bool Open(const QString& path, QString* error);
    // Reads a table from bytes without a file (tests, fuzzing); read-only.
    bool OpenBytes(const QByteArray& table, const QByteArray& memo, QString* error);
    void Close();
    // Exchanges what two tables hold (a table opened on another thread is
    // taken over so); observers stay, and both generations move on.
    void Swap(TDbfTable& other) noexcept;
    bool IsOpen() const { return open_; }
    // What of the files could not be read (records past the end, memos
    // outside the memo file), in words; empty when all was readable.
    QString Damage() const { return damage_; }
    QString Path() const { return path_; }
    quint8 Version() const { return header_.isEmpty() ? 0 : quint8(header_[0]); }
    quint8 CodePageMark() const { return header_.size() > 29 ? quint8(header_[29]) : 0; }
    bool IndexFlag() const { return header_.size() > 28 && (header_[28] & 1); }
    const TDbfCodePage& CodePage() const { return codePage_; }

    const QList<TDbfField>& Fields() const { return fields_; }
    int FieldIndex(QStringView name) const;
    int RecordLength() const { return recordLength_; }

    // Physical records, deleted ones included; numbered from 0.
    int Count() const { return count_; }
    bool IsDeleted(int rec) const { return RecordData(rec)[0] == '*'; }
    QByteArrayView Raw(int rec, int field) const;
    // Memo fields give their text; see TDbfField::Decode for the rest.
    QVariant Value(int rec, int field) const;
    // The value as text: C and M as stored, numbers in decimal, L "T"/"F", D yyyyMMdd; "" when blank.
    QString Text(int rec, int field) const;
    // Filters and orders read every record's number: a whole number with
    // blanks around it is read at once, anything else is decoded.
    double Number(int rec, int field) const {
        const TDbfField& f = fields_[field];
        if (f.type == 'N' || f.type == 'F') {
            const char* p = RecordData(rec) + f.offset;
            const char* end = p + f.length;
            while (p < end && *p == ' ')
                ++p;
            const bool negative = p < end && *p == '-';
            if (negative) ++p;
            qint64 v = 0;
            int digits = 0;
            while (p < end && *p >= '0' && *p <= '9' && digits < 15) {
                v = v * 10 + (*p++ - '0');
                ++digits;
            }
            const char* rest = p;
            while (rest < end && *rest == ' ')
                ++rest;
            if (rest == end && (digits > 0 || (!negative && p == end)))
                return negative ? -double(v) : double(v);
        }
        return DecodedNumber(rec, field);
    }

    TDbfRecordBuffer Record(int rec) const;
    TDbfRecordBuffer BlankRecord() const;
    QVariant BufferValue(const TDbfRecordBuffer& buffer, int field) const;
    bool SetBufferValue(TDbfRecordBuffer& buffer, int field, const QVariant& value) const;

    // Returns the new record's number, or -1.
    int Append(const TDbfRecordBuffer& buffer, QString* error);
    // Refused when another program replaced the file since the record was
    // read (its number then names another record): nothing is written.
    bool Update(int rec, const TDbfRecordBuffer& buffer, QString* error);
    // Refused when the file turns out to be replaced as the flag is written.
    bool SetDeleted(int rec, bool deleted, QString* error);

    // Rereads the table when another process changed or replaced it; true
    // when the content may have changed.
    bool ReloadIfChanged();

    // The same reread in two halves, so that reading a big file can happen
    // on another thread: ReadAside reads the file a path names now (any
    // thread); Adopt takes that in (the table's thread) when the file is
    // still as read. Only for tables without memo fields.
    struct TAsideRead {
        int fd = -1; // closed by Adopt (on the table's thread, between writes)
        TFileHandle::TStamp stamp;
        QByteArray bytes;
        bool ok = false;
    };
    bool ChangedOnDisk() const;
    bool CanReadAside() const { return open_ && !hasMemoFields_; }
    static TAsideRead ReadAside(const QString& path);
    bool Adopt(TAsideRead read);
    // Changes whenever the records change (own writes and rereads).
    quint64 Generation() const { return generation_; }
    // The records' bytes from RecordsOffset() on, shared (not copied) until the table changes.
    QByteArray RecordBytes() const { return data_; }
    int RecordsOffset() const { return headerLength_; }
    QByteArrayView RecordView(int rec) const { return QByteArrayView(RecordData(rec), recordLength_); }

    // Told of every record this program wrote: its number, its bytes before
    // (empty for a new one) and after, and the generation the table had
    // just before the write (any reread included). Reports a write that
    // changed the generation by exactly one.
    struct TWrite {
        int rec;
        QByteArrayView before, after;
        quint64 generationBefore;
    };
    std::function<void(const TWrite&)> Written;
    // Called for each new record just before it is written, with the table
    // locked and holding what the file holds (other programs' records
    // included): the place to give it a key unique among all writers.
    std::function<void(TDbfRecordBuffer&)> Appending;

private:
    double DecodedNumber(int rec, int field) const;
    const char* RecordData(int rec) const {
        return data_.constData() + headerLength_ + qsizetype(rec) * recordLength_;
    }
    bool Parse(QByteArray bytes, QString* error);
    bool Reload(QString* error);
    // Takes the lock and rereads what others changed; recordLength is what the caller's record has.
    bool BeginWrite(int recordLength, QString* error);
    // Opens the file the path names now (at opening, or after another
    // program replaced it), under a new file identity (fileId_).
    bool Follow();
    // Why a write of a record read from file was refused.
    QString ReplacedOrGone(quint64 file) const;
    // Whether the record count in the file is the one last read or written.
    bool CountAsRead() const;
    // Ends a write; rec >= 0 with the record's bytes before it when it succeeded.
    void EndWrite(int rec = -1, const QByteArray& before = QByteArray());
    void FindDamage();
    bool DropStructuralIndex(QString* error);
    bool WriteMemos(TDbfRecordBuffer& buffer, const TDbfRecordBuffer* old, QString* error);
    bool WriteHeaderCount(int count, QString* error);

    bool open_ = false;
    QString path_;
    TFileHandle file_;
    quint64 fileId_ = 0;
    TFileHandle::TStamp stamp_;
    TMemoFile memo_;
    bool hasMemoFields_ = false;
    QByteArray header_;
    QList<TDbfField> fields_;
    QHash<QString, int> fieldIndex_;
    int headerLength_ = 0;
    int recordLength_ = 0;
    int count_ = 0;
    qint64 stated_ = 0;  // record count the header states
    qint64 present_ = 0; // records the file holds
    QByteArray data_;    // the header, then count_ records
    TDbfCodePage codePage_;
    quint64 generation_ = 0;
    QString damage_;
};
