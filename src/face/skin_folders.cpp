#include "face/skin_folders.h"

#include "common/helpers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMap>
#include <QSaveFile>

namespace {

QString WithSlash(QString path) {
    if (!path.endsWith(u'/')) path += u'/';
    return path;
}

// Whether path lies inside folder (both cleaned, absolute).
bool Inside(const QString& path, const QString& folder) {
    return path.startsWith(WithSlash(folder)) && path.size() > WithSlash(folder).size();
}

const QStringList SkinMasks = {QStringLiteral("*.skn"), QStringLiteral("*.skx")};

QByteArray FileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    return hash.result().toHex();
}

// The installed list: one line per file, "<hash> <name>".
using TInstalled = QMap<QString, QByteArray>;

TInstalled ReadInstalled(const QString& path) {
    TInstalled out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype blank = line.indexOf(' ');
        if (blank > 0) out.insert(QString::fromUtf8(line.mid(blank + 1)), line.left(blank));
    }
    return out;
}

bool WriteInstalled(const QString& path, const TInstalled& list) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (auto it = list.cbegin(); it != list.cend(); ++it)
        file.write(it.value() + ' ' + it.key().toUtf8() + '\n');
    return file.commit();
}

} // namespace

TSkinFolders::TSkinFolders(const QString& installFolder, const QString& userFolder)
    : install_(WithSlash(installFolder)), user_(WithSlash(userFolder)) {}

TSkinFolders TSkinFolders::ForHome(const QString& home, const QString& installFolder,
                                   const QString& dataFolder) {
    return TSkinFolders(WithSlash(installFolder) + home, WithSlash(dataFolder) + home);
}

bool TSkinFolders::PrepareUserCopy() const {
    if (QFileInfo::exists(user_)) return false;
    if (!QDir().mkpath(user_)) return false;
    if (QDir::cleanPath(user_) == QDir::cleanPath(install_)) return true;
    TInstalled installed;
    for (const QString& name : QDir(install_).entryList(SkinMasks, QDir::Files)) {
        if (CopyFile(user_ + name, install_ + name)) installed.insert(name, FileHash(user_ + name));
    }
    WriteInstalled(user_ + InstalledList, installed);
    return true;
}

QStringList TSkinFolders::RefreshUserCopy() const {
    QStringList replaced;
    if (QDir::cleanPath(user_) == QDir::cleanPath(install_)) return replaced;
    TInstalled installed = ReadInstalled(user_ + InstalledList);
    for (auto it = installed.begin(); it != installed.end(); ++it) {
        const QString& name = it.key();
        if (name.contains(u'/') || !QDir::match(SkinMasks, name)) continue;
        const QByteArray now = FileHash(install_ + name);
        if (now.isEmpty() || now == it.value() || FileHash(user_ + name) != it.value()) continue;
        if (!CopyFile(user_ + name, install_ + name)) continue;
        it.value() = now;
        replaced << name;
    }
    if (!replaced.isEmpty()) WriteInstalled(user_ + InstalledList, installed);
    return replaced;
}

QString TSkinFolders::SkinFilePath(const QString& name) const {
    const QString user = user_ + name;
    return QFileInfo::exists(user) ? user : install_ + name;
}

QString TSkinFolders::UserFilePath(const QString& name) const {
    return user_ + name;
}

std::optional<QString> TSkinFolders::PicturePath(const QString& name) const {
    QString relative = name.trimmed();
    relative.replace(u'\\', u'/');
    if (relative.isEmpty() || relative.startsWith(u'/') || relative.contains(u':')) return std::nullopt;
    const QString folder = QDir::cleanPath(QDir(install_).absolutePath());
    const QString path = QDir::cleanPath(folder + u'/' + relative);
    if (!Inside(path, folder)) return std::nullopt;
    // A link inside the folder must not lead out of it either.
    const QFileInfo info(path);
    if (info.exists()) {
        const QString real = info.canonicalFilePath(), realFolder = QFileInfo(folder).canonicalFilePath();
        if (real.isEmpty() || !Inside(real, realFolder)) return std::nullopt;
    }
    return path;
}

TSkinPicture LoadSkinPicture(const TSkinFolders& folders, const QString& name, TPictureKind kind) {
    TSkinPicture out;
    const std::optional<QString> path = folders.PicturePath(name);
    if (!path) {
        out.error = name.trimmed().isEmpty()
                        ? QStringLiteral("No picture named")
                        : QStringLiteral("%1: not a picture of the skins folder").arg(name);
        return out;
    }
    QImageReader reader(*path);
    if (kind == TPictureKind::SpriteSheet && reader.format() != "bmp") {
        out.error = QStringLiteral("%1: %2").arg(name, reader.canRead() ? QStringLiteral("not a bitmap")
                                                                        : reader.errorString());
        return out;
    }
    // Qt's allocation limit refuses pictures of absurd size before decoding them.
    if (!reader.read(&out.image)) {
        out.error = QStringLiteral("%1: %2").arg(name, reader.errorString());
        out.image = QImage();
    }
    return out;
}
