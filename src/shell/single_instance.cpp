#include "shell/single_instance.h"

#include "platform/folders.h"
#include "shell/dial_link.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
const QByteArray kRaise = QByteArrayLiteral("raise");
const QByteArray kDial = QByteArrayLiteral("dial ");
constexpr qint64 kMaxLine = 256;
} // namespace

TSingleInstance::TSingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent), folder_(dataFolder), lock_(dataFolder + QStringLiteral("lindar.lock")) {
    lock_.setStaleLockTime(0); // only a lock whose process is gone is stale
}

TSingleInstance::~TSingleInstance() {
    if (server_) server_->close();
}

QString TSingleInstance::ServerName(const QString& dataFolder) {
    const QByteArray hash = QCryptographicHash::hash(dataFolder.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("lindar-") + QString::fromLatin1(hash.left(24));
}

void TSingleInstance::Read(QLocalSocket* peer) {
    bool tooLong = false;
    while (peer->canReadLine()) {
        const QByteArray raw = peer->readLine(kMaxLine + 1);
        if (!raw.endsWith('\n')) {
            tooLong = true;
            break;
        }
        const QByteArray line = raw.trimmed();
        if (line == kRaise) {
            emit raiseRequested();
        } else if (line.startsWith(kDial)) {
            const QString given = QString::fromUtf8(line.mid(kDial.size()));
            if (const std::optional<QString> number = CleanDialNumber(given))
                emit dialRequested(*number);
            else
                emit requestRefused(QStringLiteral("not a telephone number: ") + given);
        } else {
            emit requestRefused(QStringLiteral("unknown request"));
        }
    }
    // A line longer than any request is no request: the peer is dropped.
    if (tooLong || peer->bytesAvailable() > kMaxLine) {
        emit requestRefused(QStringLiteral("request too long"));
        peer->abort();
    }
}

bool TSingleInstance::Acquire(const QString& dialNumber) {
    Folders::MakePrivateFolder(folder_); // where the lock lies
    if (lock_.tryLock(0)) {
        const QString name = ServerName(folder_);
        QLocalServer::removeServer(name); // left by a process that died
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server_->listen(name))
            qWarning("Lindar: no local socket %s: %s", qPrintable(name), qPrintable(server_->errorString()));
        connect(server_, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* peer = server_->nextPendingConnection()) {
                connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
                connect(peer, &QLocalSocket::readyRead, this, [this, peer] { Read(peer); });
            }
        });
        return true;
    }
    // Another process holds the folder: ask it to come up. This runs before
    // any window exists, so a short blocking wait is all there is to it.
    QLocalSocket socket;
    socket.connectToServer(ServerName(folder_));
    if (socket.waitForConnected(2000)) {
        // Only a clean number goes into the request line.
        const std::optional<QString> number = CleanDialNumber(dialNumber);
        socket.write((number ? kDial + number->toUtf8() : kRaise) + '\n');
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
    } else {
        qWarning("Lindar: the program running for this data folder does not answer");
    }
    return false;
}
