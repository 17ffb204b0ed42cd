#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <utility>

// A POSIX descriptor of a table or memo file. All reads and writes of a file
// go through its one descriptor: closing any other descriptor of the same
// file would drop this process's fcntl locks on it.
class TFileHandle {
public:
    TFileHandle() = default;
    ~TFileHandle() { Close(); }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    // Read-write when possible, else read-only.
    bool Open(const QString& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    void Swap(TFileHandle& other) noexcept {
        std::swap(fd_, other.fd_);
        std::swap(writable_, other.writable_);
    }
    bool Writable() const { return writable_; }

    bool ReadAll(QByteArray* bytes) const;
    // Up to size bytes from offset; fewer at the end of the file.
    bool ReadAt(qint64 offset, qsizetype size, QByteArray* bytes) const;
    bool WriteAt(qint64 offset, const QByteArray& bytes) const;
    bool Truncate(qint64 size) const;

    // Identity and change stamp of the file the path names now, and of the open one.
    struct TStamp {
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = -1;
        timespec mtime{};
        bool operator==(const TStamp& o) const {
            return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
                   mtime.tv_nsec == o.mtime.tv_nsec;
        }
    };
    static TStamp PathStamp(const QString& path);
    TStamp Stamp() const;

    // Blocking write lock on one byte (as xBase engines do), given up after
    // about three seconds; false when the lock could not be had.
    bool Lock(qint64 offset) const;
    void Unlock(qint64 offset) const;

    QString ErrorText() const;
    // Writes a whole file aside and renames it into place.
    static bool WriteNewFile(const QString& path, const QByteArray& bytes, QString* error);

private:
    int fd_ = -1;
    bool writable_ = false;
};
