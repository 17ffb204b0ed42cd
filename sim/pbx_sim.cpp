#include "pbx_sim.h"

#include "pbx_client.h"

#include "link/codec.h"
#include "link/framing.h"
#include "platform/code_page.h"

#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

using namespace Veld;

namespace {

// The words of wanted that rights grant, in the order STS, CTI, CMD.
// The session's handle right after the element's Type.
QByteArray WithHandle(const QByteArray& element, int handle) {
    const qsizetype type = element.indexOf("Type=\"");
    const qsizetype end = type < 0 ? -1 : element.indexOf('"', type + 6);
    if (end < 0) return element;
    QByteArray out = element;
    out.insert(end + 1, " Handle=\"" + QByteArray::number(handle) + "\"");
    return out;
}

// The words of a control command; a word in double quotes may hold blanks.
QStringList Words(const QString& line) {
    QStringList out;
    QString word;
    bool quoted = false, any = false;
    for (const QChar c : line) {
        if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if (c == u' ' && !quoted) {
            if (any || !word.isEmpty()) out << word;
            word.clear();
            any = false;
        } else {
            word += c;
        }
    }
    if (any || !word.isEmpty()) out << word;
    return out;
}

QByteArray Grant(const QByteArray& wanted, const QByteArray& rights) {
    QByteArrayList words;
    for (const char* w : {"STS", "CTI", "CMD"})
        if (wanted.contains(w) && rights.contains(w)) words << w;
    return words.join('-');
}
} // namespace

TPbxSim::TPbxSim(QObject* parent) : QObject(parent) {}

TPbxSim::~TPbxSim() {
    delete Records;
    for (TClient* c : std::exchange(clients_, {})) {
        if (c->socket) {
            c->socket->disconnect(this);
            c->socket->abort();
        }
        delete c;
    }
}

bool TPbxSim::Listen(const QHostAddress& address, quint16 port) {
    address_ = address;
    if (!Calls) {
        Calls = new TCallModel(Scenario, this);
        Calls->ToLine = [this](int line, const QByteArray& e) { ToLine(line, e); };
        Calls->WantsTariff = [this](int line) {
            for (const TClient* c : clients_)
                if (c->handle >= 0 && c->line == line && c->tariff) return true;
            return false;
        };
        Calls->Trace = [this](const QString& line) { emit traced(line); };
        Calls->CallEnded = [this](const TCallModel::TCallEnd& call) { CallEnded(call); };
    }
    QString why;
    if (!recorder_.Configure(RecordingsBase, Scenario.Recordings, &why)) {
        emit traced(why);
        return false;
    }
    if (!Records) {
        Records = new TRecordLists(Scenario);
        Records->ToSession = [this](int session, const QByteArray& e) {
            for (TClient* c : clients_)
                if (c->handle == session) Answer(c, WithHandle(e, c->handle));
        };
        Records->Seed([this](int line, const QDateTime& began, int callSecs) {
            recorder_.CallAnswered(Scenario.Ports.value(line).Num, began, callSecs);
        });
    }
    server_ = new QTcpServer(this);
    connect(server_, &QTcpServer::newConnection, this, &TPbxSim::Accept);
    return server_->listen(address, port);
}

quint16 TPbxSim::Port() const {
    return server_ ? server_->serverPort() : 0;
}

bool TPbxSim::ListenSearch(const QHostAddress& listenAddress, quint16 port) {
    search_ = new QUdpSocket(this);
    if (!search_->bind(listenAddress, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        return false;
    reply_ = new QUdpSocket(this);
    if (!reply_->bind(address_, 0)) return false;
    connect(search_, &QUdpSocket::readyRead, this, &TPbxSim::ReadSearch);
    return true;
}

void TPbxSim::ReadSearch() {
    while (search_->hasPendingDatagrams()) {
        const QNetworkDatagram d = search_->receiveDatagram(512);
        if (d.data() != "VELD") continue;
        // Replies go back to loopback senders only.
        if (!d.senderAddress().isLoopback()) continue;
        const QByteArray reply = "BRAM:Pbx=\"" + Scenario.Model + "\" Ver=\"" + Scenario.Ver + "\" Rev=\"" +
                                 Scenario.Rev + "\" VELD=\"" + Scenario.Veld + "\"";
        reply_->writeDatagram(reply, d.senderAddress(), quint16(d.senderPort()));
        emit traced(QStringLiteral("search from ") + d.senderAddress().toString());
    }
}

bool TPbxSim::ListenControl(const QHostAddress& address, quint16 port) {
    control_ = new QTcpServer(this);
    connect(control_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = control_->nextPendingConnection()) {
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            // The lines that came together are answered, then the connection
            // ends, so a tool that waits for the close (nc) returns.
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                if (!s->canReadLine()) return;
                while (s->canReadLine()) {
                    const QString line = QString::fromUtf8(s->readLine()).trimmed();
                    s->write(Command(line).toUtf8() + '\n');
                }
                s->disconnectFromHost();
            });
        }
    });
    return control_->listen(address, port);
}

quint16 TPbxSim::ControlPort() const {
    return control_ ? control_->serverPort() : 0;
}

int TPbxSim::ClientCount() const {
    return int(clients_.size());
}

void TPbxSim::Accept() {
    while (QTcpSocket* s = server_->nextPendingConnection()) {
        auto* c = new TClient;
        c->socket = s;
        clients_.append(c);
        connect(s, &QTcpSocket::readyRead, this, [this, c] { Read(c); });
        connect(s, &QTcpSocket::disconnected, this, [this, c] {
            if (Records && c->handle >= 0) Records->EndSession(c->handle);
            clients_.removeOne(c);
            if (c->socket) c->socket->deleteLater();
            delete c;
        });
        Answer(c, "<ans Type=\"CONNECT\" Ver=\"" + Scenario.Ver + "\" />");
        emit clientConnected();
    }
}

void TPbxSim::Read(TClient* c) {
    while (c->socket && c->socket->bytesAvailable() > 0) {
        const qint64 n = c->socket->read(c->cutter.Tail(), c->cutter.Free());
        if (n <= 0) return;
        c->cutter.Commit(n);
        QByteArrayView unit;
        QList<QByteArray> units;
        while (c->cutter.Next(unit))
            units.append(unit.toByteArray());
        c->cutter.Compact();
        for (const QByteArray& u : units) {
            Received.append(u);
            emit traced(QStringLiteral("<< ") + Ansi::ToUnicode(Veld::MaskPassword(u)));
            emit unitReceived(u);
            if (!clients_.contains(c)) return;
            Handle(c, u);
        }
    }
}

void TPbxSim::Answer(TClient* c, const QByteArray& element) {
    if (!c->socket) return;
    c->socket->write(element);
    emit traced(QStringLiteral(">> ") + Ansi::ToUnicode(element));
}

void TPbxSim::SendAll(const QByteArray& bytes) {
    for (TClient* c : clients_)
        Answer(c, bytes);
}

void TPbxSim::ToLine(int line, const QByteArray& element) {
    for (TClient* c : clients_)
        if (c->handle >= 0 && (line < 0 || c->line == line)) Answer(c, WithHandle(element, c->handle));
}

void TPbxSim::Handle(TClient* c, const QByteArray& unit) {
    const QByteArray type = GetAttribute(unit, "Type");
    const QByteArray h = QByteArray::number(c->handle);
    if (type == "PBXINFO") {
        if (!Scenario.Ready) {
            Answer(c, "<ans Type=\"PBXINFO\" Ret=\"PBXNOTREADY\" />");
            return;
        }
        // The texts go out as they are, in the code page (the scenario holds no
        // quote or angle bracket).
        QByteArray a = "<ans Type=\"PBXINFO\" Ret=\"OK\" Pbx=\"" + Scenario.Model + "\" Ver=\"" +
                       Scenario.Ver + "\" RAM=\"" + Scenario.Ram + "\" FLASH=\"" + Scenario.Flash + "\">";
        for (const TSimPort& p : Scenario.Ports)
            a += "<port Port=\"" + p.Port + "\" Type=\"" + p.Type + "\" Dsc=\"" + p.Dsc + "\" Num=\"" +
                 p.Num + "\" Name=\"" + p.Name + "\" Grp=\"" + QByteArray::number(p.Grp) + "\" />";
        a += "</ans>";
        Answer(c, a);
    } else if (type == "OPEN") {
        const QByteArray answer = OpenAnswer(c, unit);
        Answer(c, answer);
        // An exchange describes the line to a new session at once.
        if (Calls && GetAttribute(answer, "Ret") == "OK")
            Calls->Describe(c->line, [this, c](const QByteArray& e) { Answer(c, WithHandle(e, c->handle)); });
    } else if (type == "CLOSE") {
        const int handle = GetIntAttribute(unit, "Handle");
        if (c->handle >= 0 && handle == c->handle) {
            Answer(c, "<ans Type=\"CLOSE\" Handle=\"" + h + "\" Ret=\"OK\" />");
            if (Records) Records->EndSession(c->handle);
            Log(c->line, "Logout of line " + Scenario.Ports.value(c->line).Num + " (" + c->user + ")");
            c->handle = -1;
        } else {
            Answer(c,
                   "<ans Type=\"CLOSE\" Handle=\"" + QByteArray::number(handle) + "\" Ret=\"BADHANDLE\" />");
        }
    } else if (type == "LIVE") {
        Answer(c, "<ans Type=\"LIVE\" Handle=\"" + h + "\" Act=\"" + (c->handle >= 0 ? "OK" : "CLOSEDEAD") +
                      "\" />");
    } else if (c->handle < 0 || GetIntAttribute(unit, "Handle") != c->handle) {
        return;
    } else if (TRecordLists::TKind kind; Records && TRecordLists::KindOf(type, kind)) {
        Records->Request(
            c->handle, c->line, unit, [this, c](const QByteArray& e) { Answer(c, WithHandle(e, c->handle)); },
            c->visible);
    } else if (type == "SETPASS") {
        SetPass(c, unit);
    } else if (Calls) {
        // The answers come before Request returns, to this client alone.
        Calls->Request(c->line, c->cmd, unit,
                       [this, c](const QByteArray& e) { Answer(c, WithHandle(e, c->handle)); });
        static const QHash<QByteArray, QByteArray> logged{
            {"PARAM", "Forwarding"}, {"ME", "Mobility extension"}, {"SYSINFO", "Terminal settings"}};
        if (c->cmd && GetAttribute(unit, "Act") == "SET" && logged.contains(type))
            Log(c->line, logged[type] + " of line " + Scenario.Ports.value(c->line).Num + " changed");
    }
}

QByteArray TPbxSim::OpenAnswer(TClient* c, const QByteArray& unit) {
    auto refuse = [](const QByteArray& ret) -> QByteArray {
        return "<ans Type=\"OPEN\" Ret=\"" + ret + "\" />";
    };
    if (!forcedOpenRet_.isEmpty()) return refuse(std::exchange(forcedOpenRet_, QByteArray()));
    if (!Scenario.Ready) return refuse("PBXNOTREADY");
    const QByteArray user = TCallModel::Value(unit, "User");
    const QByteArray pass = TCallModel::Value(unit, "Pass");
    const QByteArray line = TCallModel::Value(unit, "Line");
    const QByteArray set = GetAttribute(unit, "Set");
    const TSimUser* u = Scenario.FindUser(user);
    if (!u || u->PbxUser != set.contains("PBX")) return refuse("BADUSER");
    if (u->Pass != pass) {
        if (const TSimPort* p = Scenario.FindLine(line))
            Log(int(p - Scenario.Ports.constData()), "Wrong password of " + user + " on line " + line);
        return refuse("BADPASS");
    }
    const TSimPort* port = Scenario.FindLine(line);
    if (!port || (!u->Lines.isEmpty() && !u->Lines.contains(line))) return refuse("BADLINE");
    const QByteArray granted = Grant(GetAttribute(unit, "Attr"), u->Rights);
    if (granted.isEmpty()) return refuse("BADRIGHTS");
    c->handle = nextHandle_++;
    const int pos = int(port - Scenario.Ports.constData());
    c->line = pos;
    c->cmd = granted.contains("CMD");
    c->tariff = set.contains("TAR");
    c->user = user;
    c->visible.clear();
    for (int i = 0; i < Scenario.Ports.size(); ++i)
        if (Scenario.Ports[i].Port.startsWith("IL") &&
            (u->Lines.isEmpty() || u->Lines.contains(Scenario.Ports[i].Num)))
            c->visible.append(i);
    Log(pos, "Login of line " + line + " (" + user + ")");
    return "<ans Type=\"OPEN\" Ret=\"OK\" Handle=\"" + QByteArray::number(c->handle) + "\" LineType=\"" +
           port->LineType + "\" Pos=\"" + QByteArray::number(pos) + "\" Attr=\"" + granted + "\" />";
}

void TPbxSim::Drop() {
    const QList<TClient*> all = clients_;
    for (TClient* c : all)
        if (c->socket) c->socket->abort();
}

QString TPbxSim::Command(const QString& line) {
    const QString cmd = line.section(QLatin1Char(' '), 0, 0);
    const QString rest = line.section(QLatin1Char(' '), 1).trimmed();
    if (cmd == QStringLiteral("drop")) {
        const int n = ClientCount();
        Drop();
        return QStringLiteral("dropped %1").arg(n);
    }
    if (cmd == QStringLiteral("restart")) {
        bool ok = false;
        int ms = rest.toInt(&ok);
        if (!ok || ms < 0) ms = 3000;
        Drop();
        for (TClient* c : clients_) {
            if (Records) Records->EndSession(c->handle);
            c->handle = -1;
        }
        Scenario.Ready = false;
        QTimer::singleShot(ms, this, [this] { Scenario.Ready = true; });
        return QStringLiteral("restarting for %1 ms").arg(ms);
    }
    if (cmd == QStringLiteral("closedead")) {
        for (TClient* c : clients_) {
            if (c->handle < 0) continue;
            Answer(c, "<ans Type=\"LIVE\" Handle=\"" + QByteArray::number(c->handle) +
                          "\" Act=\"CLOSEDEAD\" />");
            if (Records) Records->EndSession(c->handle);
            c->handle = -1;
        }
        return QStringLiteral("closed");
    }
    if (cmd == QStringLiteral("send")) {
        SendAll(Ansi::FromUnicode(rest));
        return QStringLiteral("sent");
    }
    if (cmd == QStringLiteral("openret")) {
        forcedOpenRet_ = Ansi::FromUnicode(rest);
        return QStringLiteral("next OPEN answers ") + rest;
    }
    if (cmd == QStringLiteral("ready")) {
        Scenario.Ready = rest != QStringLiteral("0");
        return Scenario.Ready ? QStringLiteral("ready") : QStringLiteral("not ready");
    }
    if (Calls && cmd == QStringLiteral("ring")) {
        const QStringList w = Words(rest);
        if (w.size() < 2) return QStringLiteral("ring <line> <number> \"<name>\"");
        return Calls->Ring(Ansi::FromUnicode(w[0]), Ansi::FromUnicode(w[1]), Ansi::FromUnicode(w.value(2)));
    }
    if (Calls && (cmd == QStringLiteral("answer") || cmd == QStringLiteral("hangup"))) {
        const int line = rest.isEmpty() ? -1 : Calls->LineOfNumber(Ansi::FromUnicode(rest));
        if (!rest.isEmpty() && line < 0) return QStringLiteral("no line ") + rest;
        return cmd == QStringLiteral("answer") ? Calls->AnswerOutside(line) : Calls->HangupOutside(line);
    }
    if (Calls && cmd == QStringLiteral("pulse")) {
        const int line = rest.isEmpty() ? -1 : Calls->LineOfNumber(Ansi::FromUnicode(rest));
        return Calls->TariffPulse(line);
    }
    if (Calls && cmd == QStringLiteral("dn")) {
        const QStringList w = Words(rest);
        const QByteArray mode = w.value(1).toLatin1();
        return Calls->SetGroupMode(w.value(0).toInt(), mode.isEmpty() ? '?' : mode[0]);
    }
    if (Records && cmd == QStringLiteral("history")) {
        const QStringList w = Words(rest);
        const TSimPort* port = Scenario.FindLine(Ansi::FromUnicode(w.value(0)));
        bool ok = false;
        const int n = w.value(1).toInt(&ok);
        if (!port || !ok || n < 1 || n > 2000000) return QStringLiteral("history <line> <count 1-2000000>");
        const int line = int(port - Scenario.Ports.constData());
        Records->Generate(line, TRecordLists::Hist, n, 60);
        return QStringLiteral("history of %1: %2 records")
            .arg(w[0])
            .arg(Records->Count(line, TRecordLists::Hist));
    }
    if (Records && cmd == QStringLiteral("records")) {
        const TSimPort* port = Scenario.FindLine(Ansi::FromUnicode(rest));
        if (!port) return QStringLiteral("records <line>");
        const int line = int(port - Scenario.Ports.constData());
        return QStringLiteral("records of %1: HIST %2 ACC %3 LOG %4")
            .arg(rest)
            .arg(Records->Count(line, TRecordLists::Hist))
            .arg(Records->Count(line, TRecordLists::Acc))
            .arg(Records->Count(line, TRecordLists::Log));
    }
    if (Calls && cmd == QStringLiteral("shorts")) {
        const int line = Calls->LineOfNumber(Ansi::FromUnicode(rest));
        return line < 0 ? QStringLiteral("shorts <line>") : Calls->FillShorts(line);
    }
    if (Calls && cmd == QStringLiteral("demo")) {
        Calls->StartDemo();
        return QStringLiteral("demo calls on");
    }
    if (cmd == QStringLiteral("quit")) {
        emit quitRequested();
        return QStringLiteral("bye");
    }
    return QStringLiteral(
        "commands: drop, restart [ms], closedead, send <element>, openret <code>, ready 0|1, "
        "ring <line> <number> \"<name>\" (a busy line queues the caller), answer [line], hangup [line], "
        "pulse [line], dn <grp> D|N, history <line> <count>, records <line>, shorts <line>, demo, quit");
}
