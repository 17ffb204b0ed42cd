#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString& ExeOverride() {
    static QString folder;
    return folder;
}

QString WithSlash(QString path) {
    if (!path.endsWith(u'/')) path += u'/';
    return path;
}

} // namespace

namespace Folders {

void SetExecutableFolderForTests(const QString& folder) {
    ExeOverride() = folder.isEmpty() ? QString() : WithSlash(folder);
}

QString ExecutableFolder() {
    if (!ExeOverride().isEmpty()) return ExeOverride();
    return WithSlash(QCoreApplication::applicationDirPath());
}

QString ExecutableBaseName() {
    const QString path = QCoreApplication::applicationFilePath();
    const QString base = QFileInfo(path).completeBaseName();
    return base.isEmpty() ? QStringLiteral("lindar") : base;
}

QString InstallFolder() {
    const QString env = qEnvironmentVariable("LINDAR_INSTALL_DIR");
    if (!env.isEmpty()) return WithSlash(QDir::cleanPath(env));
    const QString exe = ExecutableFolder();
    if (QFileInfo::exists(exe + QStringLiteral("LindarLg.eng"))) return exe;
    const QString shared = QDir::cleanPath(exe + QStringLiteral("../share/lindar"));
    if (QFileInfo(shared).isDir()) return WithSlash(shared);
    return exe;
}

QString AppDataPath() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return path.isEmpty() ? QString() : WithSlash(path);
}

QString DataFolderOf(const QString& name) {
    const QString base = AppDataPath();
    if (base.isEmpty()) return ExecutableFolder();
    return base + QStringLiteral("K7 Varnostel a.s./Torva Lindar/") + name + u'/';
}

bool MakePrivateFolder(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    if (QFileInfo(clean).isDir()) return true;
    // Make each missing level ourselves so every new folder gets 0700.
    QStringList missing;
    QString at = clean;
    while (!at.isEmpty() && !QFileInfo::exists(at)) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).path();
        if (parent == at) break;
        at = parent;
    }
    for (const QString& dir : missing) {
        if (!QDir().mkdir(dir)) return false;
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return QFileInfo(clean).isDir();
}

QString FindFileAnyCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(name)).isFile()) return dir.filePath(name);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return QString();
}

} // namespace Folders
