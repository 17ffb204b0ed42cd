#include "slapd_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace {
const char* const kDirectory = R"(dn: dc=example,dc=test
objectClass: dcObject
objectClass: organization
o: Example
dc: example

dn: ou=People,dc=example,dc=test
objectClass: organizationalUnit
ou: People

dn: cn=Jana Novakova,ou=People,dc=example,dc=test
objectClass: inetOrgPerson
cn: Jana Novakova
sn: Novakova
telephoneNumber: 0212345678
mobile: 0777111222

dn: cn=Petr Svoboda,ou=People,dc=example,dc=test
objectClass: inetOrgPerson
cn: Petr Svoboda
sn: Svoboda
displayName: Petr Svoboda (Sales)
telephoneNumber: +420 601 555 123

dn: cn=Eva Dvorakova,ou=People,dc=example,dc=test
objectClass: inetOrgPerson
cn: Eva Dvorakova
sn: Dvorakova
telephoneNumber: 0601234567
)";

bool WriteFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

quint16 FreePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost)) return 0;
    return probe.serverPort();
}
} // namespace

TSlapdServer::TSlapdServer() {
    const QString slapd =
        QStandardPaths::findExecutable(QStringLiteral("slapd"), {QStringLiteral("/usr/sbin")});
    const QString slapadd =
        QStandardPaths::findExecutable(QStringLiteral("slapadd"), {QStringLiteral("/usr/sbin")});
    if (slapd.isEmpty() || slapadd.isEmpty()) {
        why_ = QStringLiteral("slapd is not installed (Debian package slapd)");
        return;
    }
    const QString d = dir_.path();
    if (!QDir().mkpath(d + QStringLiteral("/db"))) return;
    const QByteArray conf = "include /etc/ldap/schema/core.schema\n"
                            "include /etc/ldap/schema/cosine.schema\n"
                            "include /etc/ldap/schema/inetorgperson.schema\n"
                            "pidfile " +
                            d.toUtf8() +
                            "/slapd.pid\n"
                            "modulepath /usr/lib/ldap\n"
                            "moduleload back_mdb\n"
                            "database mdb\n"
                            "maxsize 10485760\n"
                            "suffix \"dc=example,dc=test\"\n"
                            "rootdn \"cn=admin,dc=example,dc=test\"\n"
                            "rootpw " +
                            kAdminPass.toUtf8() +
                            "\n"
                            "directory " +
                            d.toUtf8() + "/db\n";
    if (!WriteFile(d + QStringLiteral("/slapd.conf"), conf) ||
        !WriteFile(d + QStringLiteral("/directory.ldif"), kDirectory)) {
        why_ = QStringLiteral("cannot write the server's files");
        return;
    }
    QProcess add;
    add.start(slapadd, {QStringLiteral("-f"), d + QStringLiteral("/slapd.conf"), QStringLiteral("-l"),
                        d + QStringLiteral("/directory.ldif")});
    if (!add.waitForFinished(30000) || add.exitCode() != 0) {
        why_ = QStringLiteral("slapadd failed: ") + QString::fromLocal8Bit(add.readAllStandardError());
        return;
    }
    port_ = FreePort();
    slapd_.setProcessChannelMode(QProcess::MergedChannels);
    // -d 0: in the foreground, so the process ends with the test.
    slapd_.start(slapd,
                 {QStringLiteral("-d"), QStringLiteral("0"), QStringLiteral("-f"),
                  d + QStringLiteral("/slapd.conf"), QStringLiteral("-h"), Uri() + u' ' + SocketUri()});
    if (!slapd_.waitForStarted(10000)) {
        why_ = QStringLiteral("slapd does not start");
        return;
    }
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && slapd_.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port_);
        if (probe.waitForConnected(200)) {
            running_ = true;
            return;
        }
        slapd_.waitForFinished(100);
    }
    why_ = QStringLiteral("slapd does not listen: ") + QString::fromLocal8Bit(slapd_.readAll());
}

TSlapdServer::~TSlapdServer() {
    Stop();
}

void TSlapdServer::Stop() {
    if (slapd_.state() == QProcess::NotRunning) return;
    slapd_.terminate();
    if (!slapd_.waitForFinished(10000)) slapd_.kill();
    slapd_.waitForFinished(5000);
    running_ = false;
}

QString TSlapdServer::Uri() const {
    return QStringLiteral("ldap://127.0.0.1:") + QString::number(port_);
}

QString TSlapdServer::SocketUri() const {
    return QStringLiteral("ldapi://") +
           QString::fromLatin1(QUrl::toPercentEncoding(dir_.path() + QStringLiteral("/ldapi"), {}, "/"))
               .replace(QStringLiteral("/"), QStringLiteral("%2F"));
}
