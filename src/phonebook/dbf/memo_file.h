#pragma once

#include "phonebook/dbf/file_handle.h"

#include <QByteArray>
#include <QString>

// A FoxPro memo file (.fpt): a 512-byte header with the next free block and
// the block size (big-endian), then blocks of type, length and data.
// Held in memory; writes go to the file at once. The caller holds the
// table's lock while writing.
class TMemoFile {
public:
    static constexpr int kHeaderSize = 512;
    static constexpr int kDefaultBlockSize = 64;

    static bool Create(const QString& path, QString* error);

    bool Open(const QString& path, QString* error);
    // A memo file held only in memory (tests, fuzzing); read-only.
    bool OpenBytes(const QByteArray& bytes, QString* error);
    void Close();
    void Swap(TMemoFile& other) noexcept {
        file_.Swap(other.file_);
        path_.swap(other.path_);
        bytes_.swap(other.bytes_);
        std::swap(blockSize_, other.blockSize_);
        std::swap(stamp_, other.stamp_);
    }
    bool IsOpen() const { return file_.IsOpen() || !bytes_.isEmpty(); }
    bool Writable() const { return file_.Writable(); }
    QString Path() const { return path_; }

    // Rereads the file when another process changed or replaced it.
    bool ReloadIfChanged(bool* reloaded, QString* error);

    // The data of the memo at block; empty for 0, a block outside the file
    // or a damaged block (a length past the end is cut at the end).
    QByteArray Read(quint32 block) const;
    // Whether the memo at block lies wholly inside the file.
    bool Holds(quint32 block) const;
    // Stores data at the next free block (never over an old memo, which a
    // committed record may still point at). *block is 0 for empty data.
    bool Write(const QByteArray& data, quint32* block, QString* error);

private:
    bool Load(QString* error);
    bool Parse(QByteArray bytes, QString* error);
    quint32 NextFree() const;

    TFileHandle file_;
    QString path_;
    QByteArray bytes_;
    int blockSize_ = kDefaultBlockSize;
    TFileHandle::TStamp stamp_;
};
