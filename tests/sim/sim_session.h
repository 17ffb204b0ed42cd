#pragma once

#include "link/codec.h"
#include "pbx_sim.h"

#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <vector>

// Raw sessions on the stand-in exchange: requests written and answers read as bytes.
struct TSimSession {
    QTcpSocket socket;
    QByteArray in;     // everything received since the last clear
    QByteArray opened; // the OPEN answer
    QByteArray handle;

    void Req(const QByteArray& type, const QByteArray& rest) {
        socket.write("<req Type=\"" + type + "\" Handle=\"" + handle + "\" " + rest + " />");
    }
    void Comm(const QByteArray& act, const QByteArray& more = {}) {
        Req("COMM", "Act=\"" + act + "\"" + (more.isEmpty() ? QByteArray() : " " + more));
    }
    // The last unit of the given type received, empty when none.
    QByteArray Last(const QByteArray& type) const {
        const qsizetype at = in.lastIndexOf("<ans Type=\"" + type + "\"");
        return at < 0 ? QByteArray() : in.mid(at, in.indexOf('>', at) + 1 - at);
    }
};

class TSimSessions {
public:
    std::vector<std::unique_ptr<TSimSession>> All;

    // Connects and sends OPEN with the values as given (already in their wire form);
    // null when no OPEN answer came. The answer is kept in `opened`; what follows it stays in `in`.
    TSimSession* Open(const TPbxSim& sim, const QByteArray& line, const QByteArray& user = "demo",
                      const QByteArray& pass = "1234", const QByteArray& set = "STS-PBX") {
        auto s = std::make_unique<TSimSession>();
        TSimSession* p = s.get();
        QObject::connect(&p->socket, &QTcpSocket::readyRead, &p->socket,
                         [p] { p->in += p->socket.readAll(); });
        p->socket.connectToHost(QHostAddress::LocalHost, sim.Port());
        if (!p->socket.waitForConnected(5000)) return nullptr;
        p->socket.write("<req Type=\"OPEN\" User=\"" + user + "\" Pass=\"" + pass + "\" Line=\"" + line +
                        "\" Attr=\"STS-CTI-CMD\" Set=\"" + set + "\" Desc=\"t\" />");
        if (!QTest::qWaitFor([p] { return p->in.contains("Type=\"OPEN\""); }, 5000)) return nullptr;
        const qsizetype at = p->in.indexOf("<ans Type=\"OPEN\"");
        const qsizetype end = p->in.indexOf('>', at) + 1;
        p->opened = p->in.mid(at, end - at);
        p->in.remove(0, end);
        p->handle = Veld::GetAttribute(p->opened, "Handle");
        All.push_back(std::move(s));
        return p;
    }
};

// The demo exchange on loopback and raw sessions on it, made anew for each test.
struct TDemoExchange {
    std::unique_ptr<TPbxSim> sim;
    TSimSessions sessions;

    // The demo scenario, loaded; adjust sim->Scenario, then Listen().
    bool Load() {
        sim = std::make_unique<TPbxSim>();
        return sim->Scenario.Load(QString(qgetenv("LINDAR_SOURCE_DIR")) + "/data/Scenarios/demo.ini");
    }
    bool Listen() { return sim->Listen(QHostAddress::LocalHost); }
    void Reset() {
        sessions.All.clear();
        sim.reset();
    }
    // A session whose received bytes start after its login.
    TSimSession* Open(const QByteArray& line, const QByteArray& user = "demo",
                      const QByteArray& pass = "1234") {
        TSimSession* s = sessions.Open(*sim, line, user, pass);
        if (s) s->in.clear();
        return s;
    }
};
