#pragma once

#include "call_model.h"
#include "record_lists.h"
#include "recorder.h"
#include "scenario.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;

// The stand-in exchange: sends CONNECT on every connection, answers
// PBXINFO, OPEN (followed by the line's STATE and STATES), CLOSE and LIVE
// from its scenario, answers the search, and takes commands on a control
// channel. Every unit received is traced.
class TPbxSim : public QObject {
    Q_OBJECT
public:
    explicit TPbxSim(QObject* parent = nullptr);
    ~TPbxSim() override;

    TScenario Scenario;
    QList<QByteArray> Received; // every unit received, in order

    // port 0 takes a free one; false when it cannot listen.
    bool Listen(const QHostAddress& address, quint16 port = 0);
    quint16 Port() const;
    QHostAddress Address() const { return address_; }
    // The search: listens on listenAddress:port and replies from the TCP address.
    bool ListenSearch(const QHostAddress& listenAddress, quint16 port);
    // The control channel on a loopback TCP port: one command per line; the
    // lines that arrive together are answered, then the connection is closed.
    bool ListenControl(const QHostAddress& address, quint16 port = 0);
    quint16 ControlPort() const;

    // The calls of the lines and their record lists; made by Listen from the scenario.
    TCallModel* Calls = nullptr;
    TRecordLists* Records = nullptr;
    // Recordings of calls go under this folder (the scenario names the
    // subfolder); empty: no recordings.
    QString RecordingsBase;

    // One control command: drop, restart [ms], closedead, send <element>,
    // openret <code>, ready 0|1, ring <line> <number> "<name>" (queued when
    // the line is busy), answer [line], hangup [line], pulse [line],
    // dn <grp> D|N, history <line> <count> (made-up records, one a minute
    // up to now), shorts <line> (every empty short number made up, all
    // announced by one CHG), demo, quit. Returns a short reply.
    QString Command(const QString& line);
    int ClientCount() const;
    // Writes raw bytes to every client.
    void SendAll(const QByteArray& bytes);

signals:
    void unitReceived(const QByteArray& unit);
    void clientConnected();
    void quitRequested();
    void traced(const QString& line);

private:
    struct TClient;
    void Accept();
    void Read(TClient* client);
    void Handle(TClient* client, const QByteArray& unit);
    void Answer(TClient* client, const QByteArray& element);
    QByteArray OpenAnswer(TClient* client, const QByteArray& unit);
    void Drop();
    void ToLine(int line, const QByteArray& element);
    void ReadSearch();
    void SetPass(TClient* client, const QByteArray& unit);
    void Log(int line, const QByteArray& text);
    void CallEnded(const TCallModel::TCallEnd& call);

    QTcpServer* server_ = nullptr;
    QTcpServer* control_ = nullptr;
    QUdpSocket* search_ = nullptr;
    QUdpSocket* reply_ = nullptr;
    QHostAddress address_;
    QList<TClient*> clients_;
    int nextHandle_ = 7;
    QByteArray forcedOpenRet_;
    TRecorder recorder_;
};
