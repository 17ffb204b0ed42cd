#pragma once

#include <QImage>
#include <QString>

#include <optional>

// The skins folder: the installation copy beside the program and the user
// copy in the data folder. Skin files are read from the user copy when it has
// them and saved there; pictures come from the installation copy only.
class TSkinFolders {
public:
    static inline const QString DefaultHome = QStringLiteral("Skins");

    // Both folders end with "/".
    TSkinFolders(const QString& installFolder, const QString& userFolder);
    // The folders named home in the installation folder and in dataFolder.
    static TSkinFolders ForHome(const QString& home, const QString& installFolder, const QString& dataFolder);

    const QString& InstallFolder() const { return install_; }
    const QString& UserFolder() const { return user_; }

    // Makes the user copy when it does not exist yet: the folder with its
    // parents, then every "*.skn" and "*.skx" of the installation copy.
    // Returns whether a copy was made. The copy's files are listed with their
    // contents' hashes in InstalledList.
    bool PrepareUserCopy() const;
    // Replaces skin files of the user copy that the user never changed (their
    // hash is still the listed one) by the installation copy's when that has
    // changed since: an update brings new layouts with its new pictures. Files
    // the user changed, or copied by a program that kept no list, stay as they
    // are. Returns the names replaced.
    QStringList RefreshUserCopy() const;
    static inline const QString InstalledList = QStringLiteral(".installed");
    // The file to read a skin from: the user copy's when it exists, else the installation copy's.
    QString SkinFilePath(const QString& name) const;
    // The file a skin is saved to.
    QString UserFilePath(const QString& name) const;
    // A picture named by a skin file, inside the installation copy; nothing
    // for a name that would leave it.
    std::optional<QString> PicturePath(const QString& name) const;

private:
    QString install_;
    QString user_;
};

// A picture of a skin, or the reason it could not be read.
struct TSkinPicture {
    QImage image;
    QString error; // empty on success
};

enum class TPictureKind {
    Background, // any format the picture loader reads
    SpriteSheet // a bitmap (BMP) only
};

TSkinPicture LoadSkinPicture(const TSkinFolders& folders, const QString& name, TPictureKind kind);
