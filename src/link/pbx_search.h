#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QUdpSocket>

// The search for exchanges: one "VELD" datagram to the search target, then
// every "BRAM:" reply is collected, each sender once, until Stop().
class TPbxSearch : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kPort = 48500;
    explicit TPbxSearch(QObject* parent = nullptr);
    ~TPbxSearch() override;

    // False when the socket cannot be made or the request not sent.
    bool Start(const QHostAddress& target, quint16 port = kPort);
    void Stop();
    bool Running() const { return socket_ != nullptr; }

    // Addresses in reply order and the reply texts (after "BRAM:").
    QStringList Addresses;
    QList<QByteArray> Replies;

    // name="value" of a reply text; empty when absent.
    static QByteArray ReplyAttribute(const QByteArray& reply, const QByteArray& name);

signals:
    void replyAdded(int index);

private:
    void Read();
    QPointer<QUdpSocket> socket_;
};
