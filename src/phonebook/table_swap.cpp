#include "phonebook/table_swap.h"

#include "phonebook/phone_book.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

void (*PhoneBookSwap::BeforeStep)(int step) = nullptr;

namespace PhoneBookSwap {

namespace {

const QString kLockName = QStringLiteral(".phonebook.lock");
const QString kJournalName = QStringLiteral(".phonebook-swap");
const QString kInUseName = QStringLiteral(".in-use");
const QString kWorkPrefix = QStringLiteral(".import-");
const QByteArray kJournalMagic("lindar phone book swap 1");

int gStep = 0;

void Step() {
    if (BeforeStep) BeforeStep(++gStep);
}

void SyncPath(const QString& path, bool folder) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The table, memo and index files of the four tables in a folder.
QStringList TableFiles(const QString& folder) {
    QStringList files;
    QStringList bases;
    for (int i = 0; i < TPhoneBook::TableCount; ++i)
        bases << QFileInfo(TPhoneBook::FileName(TPhoneBook::TTableId(i))).completeBaseName();
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        const QString base = name.section(u'.', 0, 0);
        const QString suffix = name.section(u'.', 1).toLower();
        if (!bases.contains(base, Qt::CaseInsensitive)) continue;
        if (suffix == u"dbf" || suffix == u"fpt" || suffix == u"cdx" || suffix == u"cdx.old") files << name;
    }
    return files;
}

struct TJournal {
    QString work;                         // working folder's name
    QList<QPair<QString, QString>> moves; // file in work -> file in folder
    QStringList removes;                  // files in folder
};

QByteArray Encode(const TJournal& j) {
    QByteArray out = kJournalMagic + '\n';
    out += "work\t" + QFile::encodeName(j.work) + '\n';
    for (const auto& m : j.moves)
        out += "move\t" + QFile::encodeName(m.first) + '\t' + QFile::encodeName(m.second) + '\n';
    for (const QString& r : j.removes)
        out += "remove\t" + QFile::encodeName(r) + '\n';
    return out + "end\n";
}

bool Decode(const QByteArray& bytes, TJournal* j) {
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 3 || lines[0] != kJournalMagic || !bytes.endsWith("end\n")) return false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        auto name = [&](int k) { return QFile::decodeName(f[k]); };
        // A name is a plain file name of the folder, never a path.
        for (const QByteArray& part : f.mid(1))
            if (part.isEmpty() || part.contains('/') || part == "." || part == "..") return false;
        if (f[0] == "work" && f.size() == 2)
            j->work = name(1);
        else if (f[0] == "move" && f.size() == 3)
            j->moves.append({name(1), name(2)});
        else if (f[0] == "remove" && f.size() == 2)
            j->removes << name(1);
        else if (!(f[0] == "end" || f[0].isEmpty()))
            return false;
    }
    return j->work.startsWith(kWorkPrefix);
}

// Carries out a journal; every step may have been done before.
bool Complete(const QString& folder, const TJournal& j, QString* error) {
    const QDir dir(folder);
    const QDir work(dir.filePath(j.work));
    for (const auto& m : j.moves) {
        const QString from = work.filePath(m.first), to = dir.filePath(m.second);
        if (QFileInfo::exists(from)) {
            Step();
            if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
                *error = QStringLiteral("%1 cannot be put in place of %2")
                             .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to));
                return false;
            }
        } else if (!QFileInfo::exists(to)) {
            *error = QStringLiteral("the new table %1 of an unfinished import is missing")
                         .arg(QDir::toNativeSeparators(from));
            return false;
        }
    }
    for (const QString& r : j.removes) {
        if (!QFileInfo::exists(dir.filePath(r))) continue;
        Step();
        QFile::remove(dir.filePath(r));
    }
    SyncPath(folder, true);
    if (work.exists()) {
        Step();
        QDir(work).removeRecursively();
    }
    Step();
    QFile::remove(dir.filePath(kJournalName));
    SyncPath(folder, true);
    return true;
}

bool InUse(const QString& workFolder) {
    const int fd =
        ::open(QFile::encodeName(QDir(workFolder).filePath(kInUseName)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return busy;
}

} // namespace

TFolderLock::TFolderLock(const QString& folder, TMode mode, int waitMs) {
    fd_ = ::open(QFile::encodeName(QDir(folder).filePath(kLockName)).constData(),
                 O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        fd_ = ::open(QFile::encodeName(QDir(folder).filePath(kLockName)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        // A read-only folder without a lock file: nobody can swap there either.
        held_ = !QFileInfo(folder).isWritable();
        return;
    }
    const int op = (mode == Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    QElapsedTimer waited;
    waited.start();
    while (!(held_ = ::flock(fd_, op) == 0)) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited.elapsed() >= waitMs) break;
        const timespec pause{0, 2 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

TFolderLock::~TFolderLock() {
    if (fd_ >= 0) ::close(fd_); // gives up the lock
}

TWorkFolder::TWorkFolder(const QString& folder)
    : dir_(QDir(folder).filePath(kWorkPrefix + QStringLiteral("XXXXXX"))) {
    if (!dir_.isValid()) return;
    fd_ = ::open(QFile::encodeName(QDir(dir_.path()).filePath(kInUseName)).constData(),
                 O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

TWorkFolder::~TWorkFolder() {
    if (fd_ >= 0) ::close(fd_);
}

bool Pending(const QString& folder) {
    return QFileInfo::exists(QDir(folder).filePath(kJournalName));
}

bool Recover(const QString& folder, QString* error) {
    const QDir dir(folder);
    if (Pending(folder)) {
        QFile f(dir.filePath(kJournalName));
        TJournal j;
        if (!f.open(QIODevice::ReadOnly) || !Decode(f.readAll(), &j)) {
            *error = QStringLiteral("the journal %1 of an unfinished import cannot be read")
                         .arg(QDir::toNativeSeparators(f.fileName()));
            return false;
        }
        if (!Complete(folder, j, error)) return false;
    }
    // Working folders of imports that were killed before their journal.
    for (const QString& name :
         dir.entryList({kWorkPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!InUse(dir.filePath(name))) QDir(dir.filePath(name)).removeRecursively();
    // Earlier versions set the old tables aside in ".previous-" folders; an
    // empty one goes, one that still holds tables is left for the user.
    for (const QString& name :
         dir.entryList({QStringLiteral(".previous-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        dir.rmdir(name);
    return true;
}

bool Swap(const QString& folder, TWorkFolder& work, QString* error) {
    gStep = 0;
    const QDir dir(folder);
    TJournal j;
    j.work = QFileInfo(work.Path()).fileName();
    const QStringList live = TableFiles(folder);
    QStringList kept;
    for (const QString& name : TableFiles(work.Path())) {
        // The new file takes the name the old one had, in its letter case.
        QString target = name;
        for (const QString& old : live)
            if (old.compare(name, Qt::CaseInsensitive) == 0) target = old;
        j.moves.append({name, target});
        kept << target;
        SyncPath(QDir(work.Path()).filePath(name), false);
    }
    for (const QString& old : live)
        if (!kept.contains(old)) j.removes << old; // stale indexes of the old tables
    SyncPath(work.Path(), true);
    Step();
    QSaveFile journal(dir.filePath(kJournalName));
    const QByteArray bytes = Encode(j);
    if (!journal.open(QIODevice::WriteOnly) || journal.write(bytes) != bytes.size() || !journal.commit()) {
        *error = QStringLiteral("the import journal cannot be written: ") + journal.errorString();
        return false;
    }
    work.Release();
    SyncPath(folder, true);
    if (Complete(folder, j, error)) return true;
    *error += QStringLiteral("; the import is completed when the phone book is opened next");
    return false;
}

} // namespace PhoneBookSwap
