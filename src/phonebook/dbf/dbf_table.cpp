#include "phonebook/dbf/dbf_table.h"

#include "platform/code_page.h"
#include "platform/folders.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kDescriptorSize = 32;
constexpr char kEndOfFile = 0x1A;

void PutLittle(QByteArray& bytes, int offset, quint32 value, int size) {
    for (int i = 0; i < size; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

quint32 GetLittle(const QByteArray& bytes, int offset, int size) {
    quint32 v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | uchar(bytes[offset + i]);
    return v;
}

void PutDate(QByteArray& header) {
    const QDate today = QDate::currentDate();
    header[1] = char(qBound(0, today.year() - 1900, 255));
    header[2] = char(today.month());
    header[3] = char(today.day());
}

void SetError(QString* error, const QString& text) {
    if (error) *error = text;
}

bool SameFields(const QList<TDbfField>& a, const QList<TDbfField>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TDbfField& x, const TDbfField& y) {
        return x.name == y.name && x.type == y.type && x.length == y.length && x.decimals == y.decimals &&
               x.offset == y.offset;
    });
}

// A file of the same name with another suffix, in any letter case.
QString SiblingPath(const QString& path, const QString& suffix, bool existing) {
    const QFileInfo info(path);
    const QString base = info.completeBaseName();
    if (existing) return Folders::FindFileAnyCase(info.path(), base + QLatin1Char('.') + suffix);
    const bool upper = !info.suffix().isEmpty() && info.suffix() == info.suffix().toUpper();
    return info.dir().filePath(base + QLatin1Char('.') + (upper ? suffix.toUpper() : suffix.toLower()));
}

} // namespace

QString TDbfTable::MemoPathOf(const QString& tablePath, bool existing) {
    return SiblingPath(tablePath, QStringLiteral("fpt"), existing);
}

QString TDbfTable::IndexPathOf(const QString& tablePath) {
    return SiblingPath(tablePath, QStringLiteral("cdx"), true);
}

bool TDbfTable::Create(const QString& path, const QList<TDbfField>& fields, QString* error) {
    bool memo = false;
    int recordLength = 1;
    for (const TDbfField& f : fields) {
        memo = memo || f.type == 'M';
        recordLength += f.length;
    }
    const int headerLength = kDescriptorSize + kDescriptorSize * int(fields.size()) + 1;
    QByteArray header(headerLength, '\0');
    header[0] = char(memo ? kVersionMemo : kVersionPlain);
    PutDate(header);
    PutLittle(header, 8, quint32(headerLength), 2);
    PutLittle(header, 10, quint32(recordLength), 2);
    header[29] = char(TDbfCodePage::MarkOf(Ansi::CodePage()));
    int offset = 1;
    for (int i = 0; i < fields.size(); ++i) {
        const TDbfField& f = fields[i];
        const int d = kDescriptorSize * (i + 1);
        const QByteArray name = f.name.toLatin1().toUpper().left(10);
        std::memcpy(header.data() + d, name.constData(), size_t(name.size()));
        header[d + 11] = f.type;
        PutLittle(header, d + 12, quint32(offset), 4);
        header[d + 16] = char(f.length);
        header[d + 17] = char(f.decimals);
        offset += f.length;
    }
    header[headerLength - 1] = 0x0D;
    header.append(kEndOfFile);

    const QString memoPath = MemoPathOf(path, false);
    if (memo && !TMemoFile::Create(memoPath, error)) return false;
    if (TFileHandle::WriteNewFile(path, header, error)) return true;
    if (memo) QFile::remove(memoPath); // no table, so no memo of it either
    return false;
}

bool TDbfTable::Open(const QString& path, QString* error) {
    Close();
    path_ = path;
    if (!Follow()) {
        SetError(error, file_.ErrorText());
        return false;
    }
    if (!Reload(error)) {
        Close();
        return false;
    }
    open_ = true;
    return true;
}

bool TDbfTable::OpenBytes(const QByteArray& table, const QByteArray& memo, QString* error) {
    Close();
    if (!Parse(table, error)) return false;
    if (hasMemoFields_ && !memo.isEmpty() && !memo_.OpenBytes(memo, error)) return false;
    FindDamage();
    open_ = true;
    return true;
}

void TDbfTable::Close() {
    open_ = false;
    file_.Close();
    memo_.Close();
    header_.clear();
    fields_.clear();
    fieldIndex_.clear();
    data_.clear();
    count_ = 0;
    stamp_ = {};
    damage_.clear();
    ++generation_;
}

void TDbfTable::Swap(TDbfTable& other) noexcept {
    std::swap(open_, other.open_);
    path_.swap(other.path_);
    file_.Swap(other.file_);
    std::swap(fileId_, other.fileId_);
    std::swap(stamp_, other.stamp_);
    memo_.Swap(other.memo_);
    std::swap(hasMemoFields_, other.hasMemoFields_);
    header_.swap(other.header_);
    fields_.swap(other.fields_);
    fieldIndex_.swap(other.fieldIndex_);
    std::swap(headerLength_, other.headerLength_);
    std::swap(recordLength_, other.recordLength_);
    std::swap(count_, other.count_);
    std::swap(stated_, other.stated_);
    std::swap(present_, other.present_);
    data_.swap(other.data_);
    std::swap(codePage_, other.codePage_);
    damage_.swap(other.damage_);
    generation_ = other.generation_ = std::max(generation_, other.generation_) + 1;
}

bool TDbfTable::Reload(QString* error) {
    const TFileHandle::TStamp stamp = file_.Stamp();
    QByteArray bytes;
    if (!file_.ReadAll(&bytes)) {
        SetError(error, file_.ErrorText());
        return false;
    }
    if (!Parse(std::move(bytes), error)) return false;
    stamp_ = stamp;
    if (hasMemoFields_) {
        const QString memoPath = MemoPathOf(path_, true);
        if (memoPath.isEmpty()) {
            SetError(error, QStringLiteral("its memo file is missing"));
            return false;
        }
        if (memo_.IsOpen() && memo_.Path() == memoPath) {
            bool changed = false;
            if (!memo_.ReloadIfChanged(&changed, error)) return false;
        } else if (!memo_.Open(memoPath, error)) {
            return false;
        }
    }
    FindDamage();
    return true;
}

bool TDbfTable::Parse(QByteArray bytes, QString* error) {
    if (bytes.size() < kDescriptorSize + 1) {
        SetError(error, QStringLiteral("the file is too short for a table"));
        return false;
    }
    const int headerLength = int(GetLittle(bytes, 8, 2));
    const int recordLength = int(GetLittle(bytes, 10, 2));
    if (headerLength < kDescriptorSize + 1 || headerLength > bytes.size() || recordLength < 2) {
        SetError(error, QStringLiteral("the table header is damaged"));
        return false;
    }
    QList<TDbfField> fields;
    QHash<QString, int> index;
    int offset = 1;
    bool memo = false;
    for (int d = kDescriptorSize; d + kDescriptorSize <= headerLength && bytes[d] != 0x0D;
         d += kDescriptorSize) {
        TDbfField f;
        const QByteArray raw = bytes.mid(d, 11);
        const qsizetype nul = raw.indexOf('\0');
        f.name = QString::fromLatin1(nul < 0 ? raw : raw.left(nul)).trimmed().toUpper();
        f.type = char(QChar::fromLatin1(bytes[d + 11]).toUpper().toLatin1());
        f.length = uchar(bytes[d + 16]);
        f.decimals = uchar(bytes[d + 17]);
        f.offset = offset;
        if (f.name.isEmpty() || f.length == 0 || offset + f.length > recordLength) {
            SetError(error, QStringLiteral("the field list is damaged"));
            return false;
        }
        offset += f.length;
        memo = memo || f.type == 'M';
        if (!index.contains(f.name)) index.insert(f.name, int(fields.size()));
        fields.append(f);
    }
    if (fields.isEmpty()) {
        SetError(error, QStringLiteral("the table has no fields"));
        return false;
    }
    // Readers of an open table hold its field numbers: another structure is
    // refused like a damaged file, and what was read stays.
    if (open_ && !SameFields(fields, fields_)) {
        SetError(error, QStringLiteral("the table was changed by another program"));
        return false;
    }
    const qint64 stated = GetLittle(bytes, 4, 4);
    const qint64 present = (bytes.size() - headerLength) / recordLength;
    // Records past the stated count were never committed; a count past the
    // end of a cut file keeps the records that are there.
    const int count = int(qMin(stated, present));
    stated_ = stated;
    present_ = present;

    header_ = bytes.left(headerLength);
    // The records stay in the bytes read, behind the header: no copy.
    bytes.truncate(headerLength + qsizetype(count) * recordLength);
    data_ = std::move(bytes);
    fields_ = std::move(fields);
    fieldIndex_ = std::move(index);
    headerLength_ = headerLength;
    recordLength_ = recordLength;
    count_ = count;
    hasMemoFields_ = memo;
    codePage_ = TDbfCodePage(quint8(header_[29]));
    ++generation_;
    return true;
}

int TDbfTable::FieldIndex(QStringView name) const {
    return fieldIndex_.value(name.toString().toUpper(), -1);
}

QByteArrayView TDbfTable::Raw(int rec, int field) const {
    const TDbfField& f = fields_[field];
    return QByteArrayView(RecordData(rec) + f.offset, f.length);
}

QVariant TDbfTable::Value(int rec, int field) const {
    const TDbfField& f = fields_[field];
    if (f.type == 'M') return codePage_.Decode(memo_.Read(f.MemoBlock(Raw(rec, field))));
    return f.Decode(Raw(rec, field), codePage_);
}

QString TDbfTable::Text(int rec, int field) const {
    return fields_[field].ValueText(Value(rec, field));
}

double TDbfTable::DecodedNumber(int rec, int field) const {
    const QVariant v = Value(rec, field);
    return v.isValid() ? v.toDouble() : 0.0;
}

TDbfRecordBuffer TDbfTable::Record(int rec) const {
    TDbfRecordBuffer b;
    b.bytes = QByteArray(RecordData(rec), recordLength_);
    b.file = fileId_;
    return b;
}

TDbfRecordBuffer TDbfTable::BlankRecord() const {
    TDbfRecordBuffer b;
    b.bytes = QByteArray(recordLength_, ' ');
    return b;
}

QVariant TDbfTable::BufferValue(const TDbfRecordBuffer& buffer, int field) const {
    const TDbfField& f = fields_[field];
    if (f.type == 'M') {
        const auto it = buffer.memos.constFind(field);
        if (it != buffer.memos.constEnd()) return *it;
        return codePage_.Decode(
            memo_.Read(f.MemoBlock(QByteArrayView(buffer.bytes.constData() + f.offset, f.length))));
    }
    return f.Decode(QByteArrayView(buffer.bytes.constData() + f.offset, f.length), codePage_);
}

bool TDbfTable::SetBufferValue(TDbfRecordBuffer& buffer, int field, const QVariant& value) const {
    if (field < 0 || field >= fields_.size() || buffer.bytes.size() != recordLength_) return false;
    const TDbfField& f = fields_[field];
    if (f.type == 'M') {
        buffer.memos.insert(field, value.isValid() ? value.toString() : QString());
        return true;
    }
    return f.Encode(value, buffer.bytes.data() + f.offset, codePage_);
}

bool TDbfTable::ReloadIfChanged() {
    if (!open_ || !file_.IsOpen()) return false;
    const TFileHandle::TStamp now = TFileHandle::PathStamp(path_);
    bool memoChanged = false;
    if (hasMemoFields_ && memo_.IsOpen()) {
        memo_.ReloadIfChanged(&memoChanged, nullptr);
        if (memoChanged) ++generation_;
    }
    if (now.size < 0 || now == stamp_) return memoChanged;
    if (now.ino != stamp_.ino || now.dev != stamp_.dev) {
        // Replaced by a new file (an import by another process): read that one.
        if (!Follow()) return false;
    }
    // A damaged file keeps what was read before; writes then report the fault.
    return Reload(nullptr);
}

bool TDbfTable::ChangedOnDisk() const {
    if (!open_ || !file_.IsOpen()) return false;
    const TFileHandle::TStamp now = TFileHandle::PathStamp(path_);
    return now.size >= 0 && !(now == stamp_);
}

TDbfTable::TAsideRead TDbfTable::ReadAside(const QString& path) {
    TAsideRead read;
    read.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (read.fd < 0 || ::fstat(read.fd, &st) != 0) return read;
    read.stamp.dev = st.st_dev;
    read.stamp.ino = st.st_ino;
    read.stamp.size = st.st_size;
    read.stamp.mtime = st.st_mtim;
    if (st.st_size > qint64(1) << 31) return read;
    read.bytes = QByteArray(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < read.bytes.size()) {
        const ssize_t n =
            ::pread(read.fd, read.bytes.data() + done, size_t(read.bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return read;
        done += n;
    }
    read.ok = true;
    return read;
}

bool TDbfTable::Adopt(TAsideRead read) {
    // Closing a descriptor drops this process's locks on the file: done
    // here, on the table's thread, where no write is under way.
    if (read.fd >= 0) ::close(read.fd);
    if (!read.ok || !CanReadAside() || !(TFileHandle::PathStamp(path_) == read.stamp)) return false;
    if (read.stamp.ino != stamp_.ino || read.stamp.dev != stamp_.dev) {
        // Replaced by a new file: follow it.
        if (!Follow() || !(file_.Stamp() == read.stamp)) return false;
    }
    // A damaged file keeps what was read before; writes then report the fault.
    if (!Parse(std::move(read.bytes), nullptr)) return false;
    stamp_ = read.stamp;
    FindDamage();
    return true;
}

bool TDbfTable::BeginWrite(int recordLength, QString* error) {
    if (!open_ || !file_.IsOpen() || !file_.Writable()) {
        SetError(error, QStringLiteral("the table is read-only"));
        return false;
    }
    if (!file_.Lock(kLockOffset)) {
        SetError(error, QStringLiteral("the table is locked by another program"));
        return false;
    }
    const TFileHandle::TStamp now = TFileHandle::PathStamp(path_);
    const bool replaced = now.size >= 0 && (now.ino != stamp_.ino || now.dev != stamp_.dev);
    if (replaced) {
        // Replaced meanwhile: the lock is on the old file; move to the new one.
        file_.Unlock(kLockOffset);
        if (!Follow() || !Reload(error)) {
            SetError(error, QStringLiteral("the table was replaced by an unreadable file"));
            return false;
        }
        if (!file_.Writable() || !file_.Lock(kLockOffset)) {
            SetError(error, QStringLiteral("the table is locked by another program"));
            return false;
        }
    } else if ((!(now == stamp_) || !CountAsRead()) && !Reload(error)) {
        // written meanwhile by another program, and could not be reread
        file_.Unlock(kLockOffset);
        return false;
    }
    bool memoChanged = false;
    if (hasMemoFields_ && !memo_.ReloadIfChanged(&memoChanged, error)) {
        file_.Unlock(kLockOffset);
        return false;
    }
    if (recordLength != recordLength_) {
        // Another program gave the file another structure meanwhile.
        SetError(error, QStringLiteral("the table was changed by another program"));
        file_.Unlock(kLockOffset);
        return false;
    }
    if (!DropStructuralIndex(error)) {
        file_.Unlock(kLockOffset);
        return false;
    }
    return true;
}

QString TDbfTable::ReplacedOrGone(quint64 file) const {
    if (file != 0 && file != fileId_)
        return QStringLiteral("another program replaced the table (an import) since the record was read");
    return QStringLiteral("the record no longer exists");
}

bool TDbfTable::Follow() {
    static std::atomic<quint64> files{0};
    fileId_ = ++files;
    file_.Close();
    return file_.Open(path_);
}

bool TDbfTable::CountAsRead() const {
    // The time stamp alone can miss a write: file times are coarse, and an
    // append over a record a killed writer left past the count keeps the size.
    QByteArray count;
    return file_.ReadAt(4, 4, &count) && count == header_.mid(4, 4);
}

void TDbfTable::EndWrite(int rec, const QByteArray& before) {
    stamp_ = file_.Stamp();
    const quint64 generation = generation_++;
    file_.Unlock(kLockOffset);
    if (rec >= 0 && Written)
        Written({rec, before, QByteArrayView(RecordData(rec), recordLength_), generation});
}

void TDbfTable::FindDamage() {
    QStringList damage;
    if (stated_ > present_)
        damage << QStringLiteral("%1 of %2 records could be read").arg(present_).arg(stated_);
    int lostMemos = 0;
    if (hasMemoFields_)
        for (int f = 0; f < fields_.size(); ++f) {
            if (fields_[f].type != 'M') continue;
            for (int rec = 0; rec < count_; ++rec) {
                const quint32 block = fields_[f].MemoBlock(Raw(rec, f));
                if (block && !memo_.Holds(block)) ++lostMemos;
            }
        }
    if (lostMemos) damage << QStringLiteral("%1 memo texts lie outside its memo file").arg(lostMemos);
    damage_ = damage.isEmpty() ? QString()
                               : QStringLiteral("The table %1 is damaged: %2.")
                                     .arg(QFileInfo(path_).fileName(), damage.join(QStringLiteral(", ")));
}

bool TDbfTable::DropStructuralIndex(QString* error) {
    if (!IndexFlag()) return true;
    // Move the index aside first, then clear the flag: at no moment does a
    // flagged table have a stale index beside it.
    const QString index = IndexPathOf(path_);
    if (!index.isEmpty()) {
        const QString aside = index + QStringLiteral(".old");
        QFile::remove(aside);
        if (!QFile::rename(index, aside)) {
            SetError(error, QStringLiteral("its index file cannot be moved aside"));
            return false;
        }
    }
    header_[28] = char(header_[28] & ~1);
    if (!file_.WriteAt(28, header_.mid(28, 1))) {
        SetError(error, file_.ErrorText());
        return false;
    }
    return true;
}

bool TDbfTable::WriteMemos(TDbfRecordBuffer& buffer, const TDbfRecordBuffer* old, QString* error) {
    for (auto it = buffer.memos.constBegin(); it != buffer.memos.constEnd(); ++it) {
        const TDbfField& f = fields_[it.key()];
        char* raw = buffer.bytes.data() + f.offset;
        const quint32 oldBlock =
            old ? f.MemoBlock(QByteArrayView(old->bytes.constData() + f.offset, f.length)) : 0;
        if (old && codePage_.Decode(memo_.Read(oldBlock)) == *it) {
            f.EncodeMemoBlock(oldBlock, raw);
            continue;
        }
        quint32 block = 0;
        if (!it->isEmpty()) {
            if (!memo_.IsOpen()) {
                SetError(error, QStringLiteral("the table has no memo file"));
                return false;
            }
            if (!memo_.Write(codePage_.Encode(*it), &block, error)) return false;
        }
        f.EncodeMemoBlock(block, raw);
    }
    buffer.memos.clear();
    return true;
}

bool TDbfTable::WriteHeaderCount(int count, QString* error) {
    PutDate(header_);
    PutLittle(header_, 4, quint32(count), 4);
    if (!file_.WriteAt(1, header_.mid(1, 7))) {
        SetError(error, file_.ErrorText());
        return false;
    }
    return true;
}

int TDbfTable::Append(const TDbfRecordBuffer& buffer, QString* error) {
    if (buffer.bytes.size() != recordLength_) {
        SetError(error, QStringLiteral("the record does not match the table"));
        return -1;
    }
    if (!BeginWrite(int(buffer.bytes.size()), error)) return -1;
    TDbfRecordBuffer record = buffer;
    record.bytes[0] = ' ';
    if (Appending) Appending(record);
    const int rec = count_;
    const qint64 offset = headerLength_ + qint64(rec) * recordLength_;
    bool ok = WriteMemos(record, nullptr, error);
    if (ok && !file_.WriteAt(offset, record.bytes + kEndOfFile)) {
        SetError(error, file_.ErrorText());
        ok = false;
    }
    ok = ok && WriteHeaderCount(rec + 1, error);
    if (ok) {
        data_.append(record.bytes);
        count_ = rec + 1;
    }
    EndWrite(ok ? rec : -1);
    return ok ? rec : -1;
}

bool TDbfTable::Update(int rec, const TDbfRecordBuffer& buffer, QString* error) {
    if (buffer.bytes.size() != recordLength_) {
        SetError(error, QStringLiteral("the record does not match the table"));
        return false;
    }
    if (!BeginWrite(int(buffer.bytes.size()), error)) return false;
    bool ok = rec >= 0 && rec < count_ && (buffer.file == 0 || buffer.file == fileId_);
    if (!ok) SetError(error, ReplacedOrGone(buffer.file));
    TDbfRecordBuffer record = buffer;
    TDbfRecordBuffer old;
    if (ok) {
        old = Record(rec);
        record.bytes[0] = old.bytes[0];
        ok = WriteMemos(record, &old, error);
    }
    if (ok && !file_.WriteAt(headerLength_ + qint64(rec) * recordLength_, record.bytes)) {
        SetError(error, file_.ErrorText());
        ok = false;
    }
    if (ok) data_.replace(headerLength_ + qsizetype(rec) * recordLength_, recordLength_, record.bytes);
    EndWrite(ok ? rec : -1, old.bytes);
    return ok;
}

bool TDbfTable::SetDeleted(int rec, bool deleted, QString* error) {
    const quint64 file = fileId_;
    if (!BeginWrite(recordLength_, error)) return false;
    bool ok = rec >= 0 && rec < count_ && file == fileId_;
    if (!ok) SetError(error, ReplacedOrGone(file));
    const QByteArray flag(1, deleted ? '*' : ' ');
    if (ok && !file_.WriteAt(headerLength_ + qint64(rec) * recordLength_, flag)) {
        SetError(error, file_.ErrorText());
        ok = false;
    }
    const QByteArray before = ok ? Record(rec).bytes : QByteArray();
    if (ok) data_[headerLength_ + qsizetype(rec) * recordLength_] = flag[0];
    EndWrite(ok ? rec : -1, before);
    return ok;
}
