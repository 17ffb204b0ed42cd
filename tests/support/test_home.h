#pragma once

#include <QString>
#include <QTemporaryDir>

// Points HOME and the XDG folders at a fresh temporary folder for as long as
// it lives, so a test never touches the user's own settings.
class TTestHome {
public:
    TTestHome();
    ~TTestHome();
    QString Path() const { return dir_.path(); }
    QString DataHome() const { return dir_.path() + QStringLiteral("/data"); }
    QString ConfigHome() const { return dir_.path() + QStringLiteral("/config"); }

private:
    QTemporaryDir dir_;
    QByteArray saved_[4];
};

// Writes bytes to a file, creating its folder. Returns false on failure.
bool WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
// The staged installation folder of the build tree.
QString InstallDir();
