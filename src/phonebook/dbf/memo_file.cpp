#include "phonebook/dbf/memo_file.h"

#include <QFile>
#include <QSaveFile>

namespace {

quint32 BigEndian32(const char* p) {
    return (quint32(uchar(p[0])) << 24) | (quint32(uchar(p[1])) << 16) | (quint32(uchar(p[2])) << 8) |
           quint32(uchar(p[3]));
}

QByteArray BigEndianBytes(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (24 - 8 * i)) & 0xFF);
    return b;
}

} // namespace

bool TMemoFile::Create(const QString& path, QString* error) {
    QByteArray header(kHeaderSize, '\0');
    header.replace(0, 4, BigEndianBytes(kHeaderSize / kDefaultBlockSize));
    header[6] = char(kDefaultBlockSize >> 8);
    header[7] = char(kDefaultBlockSize & 0xFF);
    return TFileHandle::WriteNewFile(path, header, error);
}

bool TMemoFile::Open(const QString& path, QString* error) {
    Close();
    path_ = path;
    if (!file_.Open(path)) {
        if (error) *error = file_.ErrorText();
        return false;
    }
    if (!Load(error)) {
        Close();
        return false;
    }
    return true;
}

void TMemoFile::Close() {
    file_.Close();
    bytes_.clear();
    stamp_ = {};
}

bool TMemoFile::Load(QString* error) {
    QByteArray bytes;
    const TFileHandle::TStamp stamp = file_.Stamp();
    if (!file_.ReadAll(&bytes)) {
        if (error) *error = file_.ErrorText();
        return false;
    }
    if (!Parse(std::move(bytes), error)) return false;
    stamp_ = stamp;
    return true;
}

bool TMemoFile::OpenBytes(const QByteArray& bytes, QString* error) {
    Close();
    return Parse(bytes, error);
}

bool TMemoFile::Parse(QByteArray bytes, QString* error) {
    if (bytes.size() < 8) {
        if (error) *error = QStringLiteral("the memo file header is incomplete");
        return false;
    }
    const int blockSize = (uchar(bytes[6]) << 8) | uchar(bytes[7]);
    if (blockSize <= 0) {
        if (error) *error = QStringLiteral("the memo file has no block size");
        return false;
    }
    bytes_ = std::move(bytes);
    blockSize_ = blockSize;
    return true;
}

bool TMemoFile::ReloadIfChanged(bool* reloaded, QString* error) {
    *reloaded = false;
    if (!file_.IsOpen()) return true;
    const TFileHandle::TStamp now = TFileHandle::PathStamp(path_);
    if (now.size < 0 || now == stamp_) return true;
    *reloaded = true;
    if (now.size >= 0 && (now.ino != stamp_.ino || now.dev != stamp_.dev)) {
        // Replaced by a new file (an import elsewhere): open that one.
        file_.Close();
        if (!file_.Open(path_)) {
            if (error) *error = file_.ErrorText();
            return false;
        }
    }
    return Load(error);
}

quint32 TMemoFile::NextFree() const {
    // The stated next free block is not trusted: one inside the header or
    // the data would overwrite memos, one past the end would grow the file
    // by what it claims. New memos go at the end of the file.
    const quint64 headerBlocks = (kHeaderSize + blockSize_ - 1) / blockSize_;
    const quint64 endBlocks = (quint64(bytes_.size()) + blockSize_ - 1) / quint64(blockSize_);
    return quint32(qMin<quint64>(qMax(headerBlocks, endBlocks), 0xFFFFFFFFu));
}

bool TMemoFile::Holds(quint32 block) const {
    const quint64 offset = quint64(block) * quint64(blockSize_);
    if (block == 0 || offset < kHeaderSize || offset + 8 > quint64(bytes_.size())) return false;
    return offset + 8 + BigEndian32(bytes_.constData() + offset + 4) <= quint64(bytes_.size());
}

QByteArray TMemoFile::Read(quint32 block) const {
    if (block == 0) return QByteArray();
    const quint64 offset = quint64(block) * quint64(blockSize_);
    if (offset < kHeaderSize || offset + 8 > quint64(bytes_.size())) return QByteArray();
    const char* p = bytes_.constData() + offset;
    const quint64 length = BigEndian32(p + 4);
    const quint64 available = quint64(bytes_.size()) - offset - 8;
    return QByteArray(p + 8, qsizetype(qMin(length, available)));
}

bool TMemoFile::Write(const QByteArray& data, quint32* block, QString* error) {
    *block = 0;
    if (data.isEmpty()) return true;
    if (!file_.Writable()) {
        if (error) *error = QStringLiteral("the memo file is read-only");
        return false;
    }
    // Always new blocks at the end, never over the old text: the record that
    // points at the old text stays whole until the new record is written.
    const quint64 need = (8 + quint64(data.size()) + blockSize_ - 1) / quint64(blockSize_);
    const quint32 target = NextFree();
    if (quint64(target) + need > 0xFFFFFFFFu) {
        if (error) *error = QStringLiteral("the memo file is full");
        return false;
    }
    QByteArray out = BigEndianBytes(1) + BigEndianBytes(quint32(data.size())) + data;
    out.append(QByteArray(qsizetype(need * quint64(blockSize_)) - out.size(), '\0'));
    const qint64 offset = qint64(target) * blockSize_;
    if (!file_.WriteAt(offset, out)) {
        if (error) *error = file_.ErrorText();
        return false;
    }
    const QByteArray next = BigEndianBytes(quint32(target + need));
    if (!file_.WriteAt(0, next)) {
        if (error) *error = file_.ErrorText();
        return false;
    }
    if (bytes_.size() < offset) bytes_.append(QByteArray(offset - bytes_.size(), '\0'));
    bytes_.replace(0, 4, next);
    if (bytes_.size() < offset + out.size()) bytes_.resize(offset + out.size());
    bytes_.replace(offset, out.size(), out);
    stamp_ = file_.Stamp();
    *block = target;
    return true;
}
