#include "link/link.h"

#include "link/link_host.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

using namespace Veld;

TLink::TLink(TLinkHost* host, QObject* parent) : QObject(parent), host_(host) {
    TimerConnect = new QTimer(this);
    TimerReopen = new QTimer(this);
    TimerLive = new QTimer(this);
    TimerConnect->setInterval(2500);
    TimerReopen->setInterval(5000);
    connect(TimerConnect, &QTimer::timeout, this, &TLink::TimerConnectTimer);
    connect(TimerReopen, &QTimer::timeout, this, &TLink::TimerReopenTimer);
    connect(TimerLive, &QTimer::timeout, this, &TLink::TimerLiveTimer);
    Handlers.SetHandler("CLOSE", [this](const QByteArray& text, const QByteArray&) { HandleClose(text); });
    Handlers.SetHandler("LIVE", [this](const QByteArray& text, const QByteArray&) { HandleLive(text); });
    ApplySettings();
}

TLink::~TLink() {
    CloseLink();
}

void TLink::ApplySettings() {
    Trace.ShowLive = Settings.ShowLive;
    Trace.MaxList = Settings.MaxList;
    Trace.FileEnabled = Settings.Trace;
    Trace.FileErase = Settings.TraceErase;
    TimerLive->setInterval(Settings.Live * 1000);
}

void TLink::OpenLink(bool start) {
    if (stopped_) return;
    if (!host_->LoginLine().isEmpty()) {
        CloseLink();
        auto* socket = new QTcpSocket(this);
        socket_ = socket;
        connect(socket, &QTcpSocket::connected, this, [this, socket] {
            if (socket == socket_) socketUp_ = true;
        });
        connect(socket, &QTcpSocket::readyRead, this, &TLink::ReadSocket);
        connect(socket, &QTcpSocket::errorOccurred, this, &TLink::SocketError);
        connect(socket, &QTcpSocket::disconnected, this, &TLink::SocketError);
        cutter_.Clear();
        assembler_.Clear();
        socket->connectToHost(Settings.IP, Settings.PortNumber());
        SocketActive = true;
        TimerConnect->setInterval(2500);
    } else {
        TimerConnect->setInterval(100);
    }
    if (start) TimerConnect->start();
}

void TLink::CloseLink() {
    ++generation_;
    if (QTcpSocket* socket = socket_) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        socket_ = nullptr;
    }
    socketUp_ = false;
    SocketActive = false;
    // A new connection starts a new stream.
    cutter_.Clear();
    assembler_.Clear();
    liveUnanswered_ = false;
}

bool TLink::SendRequest() {
    QByteArray bytes = request_.OutgoingText();
    if (Settings.Terminal) bytes.append("\r\n");
    bool sent = false;
    if (socket_ && socket_->state() != QAbstractSocket::UnconnectedState)
        sent = socket_->write(bytes) == bytes.size();
    if (!sent && socket_ && socketUp_) {
        // Refused by a connection that stood: a break, handled outside the caller.
        const quint64 gen = generation_;
        QTimer::singleShot(0, this, [this, gen] {
            if (gen == generation_) LinkBroken();
        });
    }
    TraceAdd(request_.OutgoingText());
    return sent;
}

void TLink::ReadSocket() {
    // A handler is running, the dispatch is held, or the rest of a burst is
    // queued (one slice per turn of the event loop): the data waits.
    if (reading_ || held_ || continuing_) return;
    reading_ = true;
    const quint64 gen = generation_;
    // A burst is handled in slices, so the rest of the program runs between them.
    QElapsedTimer slice;
    slice.start();
    bool more = false;
    for (;;) {
        // Units cut before a hold go first.
        QByteArrayView unit;
        while (!held_ && gen == generation_ && !more && cutter_.Next(unit)) {
            DispatchUnit(unit.toByteArray());
            more = slice.elapsed() >= kSliceMs;
        }
        if (more || held_ || gen != generation_) break;
        if (cutter_.Compact())
            TraceAdd(QByteArray(QByteArray("-- a unit of more than ") +
                                QByteArray::number(TUnitCutter::kCapacity) +
                                " bytes was dropped; reading on from the next \">\""));
        if (!socket_ || socket_->bytesAvailable() <= 0) break;
        const qint64 n = socket_->read(cutter_.Tail(), cutter_.Free());
        if (n < 0) {
            brokenPending_ = true;
            break;
        }
        cutter_.Commit(n);
    }
    reading_ = false;
    if (brokenPending_) {
        brokenPending_ = false;
        if (gen == generation_) {
            LinkBroken();
            return;
        }
    }
    // The rest of a burst, or a new connection opened by a handler with data waiting.
    if (!held_ && socket_ && ((more && gen == generation_) || socket_->bytesAvailable() > 0))
        ContinueReading();
}

void TLink::ContinueReading() {
    if (continuing_) return;
    continuing_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            continuing_ = false;
            ReadSocket();
        },
        Qt::QueuedConnection);
}

void TLink::ReleaseDispatch() {
    if (held_ == 0 || --held_ > 0) return;
    liveUnanswered_ = false; // its answer may still wait unread
    ContinueReading();
}

void TLink::PauseTimers() {
    connectPaused_ = connectPaused_ || TimerConnect->isActive();
    reopenPaused_ = reopenPaused_ || TimerReopen->isActive();
    TimerConnect->stop();
    TimerReopen->stop();
}

void TLink::ResumeTimers() {
    if (stopped_) return;
    if (std::exchange(connectPaused_, false)) TimerConnect->start();
    if (std::exchange(reopenPaused_, false)) TimerReopen->start();
}

void TLink::StopReconnecting() {
    stopped_ = true;
    connectPaused_ = reopenPaused_ = false;
    TimerConnect->stop();
    TimerReopen->stop();
}

void TLink::SocketError() {
    if (!socket_ || !socketUp_) return; // connect failures: TimerConnect
    if (reading_) {
        brokenPending_ = true;
        return;
    }
    ReadSocket(); // what arrived before the break is still handled
    if (socket_ && socketUp_) LinkBroken();
}

void TLink::LinkBroken() {
    Connected = false;
    ReconnectMode = true; // the session's end already knows the link comes back
    HandleClose(QByteArray("Ret=\"CLOSESRV\""));
    CloseLink();
    if (!stopped_) TimerReopen->start();
}

void TLink::DispatchUnit(const QByteArray& unit) {
    TraceAdd(unit);
    const QByteArrayView element = assembler_.AssembleElement(unit);
    // A closing unit whose opening was dropped (too long) ends nothing.
    if (element.isEmpty()) return TraceAdd("-- a closing unit without its opening was dropped");
    // A unit that stands alone is its own text: shared, not copied again.
    const QByteArray text = element.data() == unit.constData() ? unit : element.toByteArray();
    const QByteArrayView type = GetAttributeView(text, "Type");
    if (type == QByteArrayView("LIVE")) liveUnanswered_ = false;
    if (type == QByteArrayView("CONNECT"))
        HandleConnect(text);
    else if (type == QByteArrayView("OPEN"))
        HandleOpen(text);
    else if (type == QByteArrayView("PBXINFO"))
        HandlePbxInfo(text, unit);
    else if (GetIntAttribute(text, "Handle") == host_->SessionHandle())
        Handlers.Route(type, text, unit);
    emit unitDispatched(unit);
}

void TLink::HandleConnect(const QByteArray& text) {
    TimerConnect->stop();
    TimerReopen->stop();
    Connected = true;
    Ver = GetAttribute(text, "Ver");
    VersionTwo = !Ver.isEmpty() && Ver[0] == '2';
    host_->LinkConnected(Ver);
}

void TLink::HandleOpen(const QByteArray& text) {
    const QByteArray ret = GetAttribute(text, "Ret");
    host_->SessionOpened(GetIntAttribute(text, "Handle"), GetAttribute(text, "Attr"),
                         GetIntAttribute(text, "Pos"), GetAttribute(text, "LineType"), ret);
    if (ret == "OK") TimerLive->start();
}

void TLink::HandlePbxInfo(const QByteArray& text, const QByteArray& unit) {
    if (Contains(text, "</ans>")) return;
    if (PbxInfoHandler) PbxInfoHandler(text, unit);
    if (Contains(unit, "<ans")) host_->PbxInfoAnswered(GetAttribute(text, "Pbx"), GetAttribute(text, "Ret"));
}

void TLink::HandleClose(const QByteArray& text) {
    const QByteArray ret = GetAttribute(text, "Ret");
    if (ret == "CLOSEDEAD" || ret == "CLOSESRV") {
        TimerLive->stop();
        host_->SessionClosed(ret, false);
    } else if (ret == "OK") {
        TimerLive->stop();
        host_->SessionClosed(QByteArray(), false);
    }
}

void TLink::HandleLive(const QByteArray& text) {
    if (GetAttribute(text, "Act") != "CLOSEDEAD") return;
    TimerLive->stop();
    host_->SessionClosed(QByteArray("CLOSEDEAD"), false);
}

void TLink::TimerConnectTimer() {
    TimerConnect->stop();
    if (ReconnectMode) {
        CloseLink();
        TimerReopen->start();
    } else if (!stopped_) {
        emit connectFailed(host_->LoginLine().isEmpty());
    }
}

void TLink::TimerLiveTimer() {
    // The previous keepalive went unanswered for a whole period: the peer
    // neither reads nor answers, so the link is broken. A held dispatch
    // leaves the answer unread; that is no sign of a dead peer.
    if (liveUnanswered_ && !held_ && socket_ && socketUp_) {
        TraceAdd("-- no answer to the keepalive; the link counts as broken");
        LinkBroken();
        return;
    }
    liveUnanswered_ = socket_ && socketUp_ && !held_;
    BeginRequest("<req");
    AddAttribute("Type", "LIVE");
    AddIntAttribute("Handle", host_->SessionHandle());
    EndRequest("/>");
    SendRequest();
}
