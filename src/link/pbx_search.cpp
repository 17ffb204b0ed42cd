#include "link/pbx_search.h"

#include "link/codec.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

TPbxSearch::TPbxSearch(QObject* parent) : QObject(parent) {}

TPbxSearch::~TPbxSearch() {
    Stop();
}

bool TPbxSearch::Start(const QHostAddress& target, quint16 port) {
    Stop();
    Addresses.clear();
    Replies.clear();
    auto* socket = new QUdpSocket(this);
    if (!socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
        delete socket;
        return false;
    }
    socket_ = socket;
    connect(socket, &QUdpSocket::readyRead, this, &TPbxSearch::Read);
    return socket->writeDatagram("VELD", 4, target, port) == 4;
}

void TPbxSearch::Stop() {
    if (socket_) {
        socket_->disconnect(this);
        socket_->close();
        socket_->deleteLater();
        socket_ = nullptr;
    }
}

void TPbxSearch::Read() {
    while (socket_ && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram d = socket_->receiveDatagram(512);
        const QByteArray data = d.data();
        if (data.size() <= 4 || !data.startsWith("BRAM:")) continue;
        bool ok = false;
        const QHostAddress sender(d.senderAddress().toIPv4Address(&ok));
        if (!ok) continue;
        const QString address = sender.toString();
        if (Addresses.contains(address)) continue;
        Addresses.append(address);
        Replies.append(data.mid(5));
        emit replyAdded(int(Addresses.size()) - 1);
    }
}

QByteArray TPbxSearch::ReplyAttribute(const QByteArray& reply, const QByteArray& name) {
    return Veld::GetAttribute(reply, name);
}
