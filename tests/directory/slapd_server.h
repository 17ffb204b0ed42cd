#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real OpenLDAP server for the tests: slapd on a loopback port and a unix
// socket, its own configuration and database in a temporary folder, loaded
// with a small company directory. Available() is false (and Why() says why)
// when slapd is not installed or does not start.
class TSlapdServer {
public:
    static inline const QString kBase = QStringLiteral("dc=example,dc=test");
    static inline const QString kAdmin = QStringLiteral("cn=admin,dc=example,dc=test");
    static inline const QString kAdminPass = QStringLiteral("s3cret-admin");

    TSlapdServer();
    ~TSlapdServer();
    bool Available() const { return running_; }
    const QString& Why() const { return why_; }
    QString Uri() const;       // ldap://127.0.0.1:PORT
    QString SocketUri() const; // ldapi://…
    void Stop();

private:
    QTemporaryDir dir_;
    QProcess slapd_;
    quint16 port_ = 0;
    bool running_ = false;
    QString why_;
};
