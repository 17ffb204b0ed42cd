#include "phonebook/dbf/file_handle.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

bool TFileHandle::Open(const QString& path) {
    Close();
    const QByteArray name = QFile::encodeName(path);
    fd_ = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    writable_ = fd_ >= 0;
    if (fd_ < 0 && (errno == EACCES || errno == EROFS)) fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    return fd_ >= 0;
}

void TFileHandle::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    writable_ = false;
}

bool TFileHandle::ReadAll(QByteArray* bytes) const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return false;
    if (st.st_size > qint64(1) << 31) {
        errno = EFBIG;
        return false;
    }
    return ReadAt(0, qsizetype(st.st_size), bytes); // a file that shrank meanwhile reads shorter
}

bool TFileHandle::ReadAt(qint64 offset, qsizetype size, QByteArray* bytes) const {
    QByteArray out(size, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, out.data() + done, size_t(size - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        done += n;
    }
    out.truncate(done);
    *bytes = std::move(out);
    return true;
}

bool TFileHandle::WriteAt(qint64 offset, const QByteArray& bytes) const {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd_, bytes.constData() + done, size_t(bytes.size() - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += n;
    }
    return true;
}

bool TFileHandle::Truncate(qint64 size) const {
    return ::ftruncate(fd_, off_t(size)) == 0;
}

namespace {
TFileHandle::TStamp FromStat(const struct stat& st) {
    TFileHandle::TStamp s;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    return s;
}
} // namespace

TFileHandle::TStamp TFileHandle::PathStamp(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return TStamp();
    return FromStat(st);
}

TFileHandle::TStamp TFileHandle::Stamp() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return TStamp();
    return FromStat(st);
}

namespace {
struct flock OneByte(short type, qint64 offset) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = 1;
    return fl;
}
} // namespace

bool TFileHandle::Lock(qint64 offset) const {
    struct flock fl = OneByte(F_WRLCK, offset);
    // The other holder is another Lindar or xBase process writing one record:
    // wait for it, but not forever.
    for (int attempt = 0; attempt < 600; ++attempt) {
        if (::fcntl(fd_, F_SETLK, &fl) == 0) return true;
        if (errno != EACCES && errno != EAGAIN && errno != EINTR) return false;
        const timespec pause{0, 5 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

void TFileHandle::Unlock(qint64 offset) const {
    struct flock fl = OneByte(F_UNLCK, offset);
    ::fcntl(fd_, F_SETLK, &fl);
}

bool TFileHandle::WriteNewFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

QString TFileHandle::ErrorText() const {
    return QString::fromLocal8Bit(std::strerror(errno));
}
