#pragma once

#include "link/codec.h"
#include "link/dispatch_table.h"
#include "link/framing.h"
#include "link/link_settings.h"
#include "link/link_trace.h"

#include <QObject>
#include <QPointer>

#include <functional>

#include <QTcpSocket>
class QTimer;
class TLinkHost;

// The one TCP connection to the exchange: connecting, reading and cutting
// units, dispatch, sending requests, keepalive and the silent reconnect.
// Event driven; a unit is dispatched only after the previous handler has
// returned, and while the dispatch is held (a box about an element waits
// for its answer) the next units stay in the buffer.
class TLink : public QObject {
    Q_OBJECT
public:
    // Units are dispatched for at most this long before the event loop runs again.
    static constexpr int kSliceMs = 8;

    explicit TLink(TLinkHost* host, QObject* parent = nullptr);
    ~TLink() override;

    TLinkSettings Settings;
    TLinkTrace Trace;
    TDispatchTable Handlers;
    // Model part of the PBXINFO answer (every call but the closing one).
    TDispatchTable::THandler PbxInfoHandler;

    bool SocketActive = false;
    bool Connected = false;
    bool ReconnectMode = false;
    bool VersionTwo = false;
    QByteArray Ver;

    QTimer* TimerConnect = nullptr;
    QTimer* TimerReopen = nullptr;
    QTimer* TimerLive = nullptr;

    // Applies Settings to the trace and the keepalive interval.
    void ApplySettings();

    // Building and sending requests.
    void BeginRequest(QByteArrayView tag) { request_.BeginRequest(tag); }
    void AddAttribute(QByteArrayView name, QByteArrayView value) { request_.AddAttribute(name, value); }
    void AddTextAttribute(QByteArrayView name, QStringView text) { request_.AddTextAttribute(name, text); }
    void AddIntAttribute(QByteArrayView name, int n) { request_.AddIntAttribute(name, n); }
    void EndRequest(QByteArrayView tail) { request_.EndRequest(tail); }
    const QByteArray& OutgoingText() const { return request_.OutgoingText(); }
    // False when the socket refused it (the link then counts as broken).
    bool SendRequest();

    void OpenLink(bool start);
    void CloseLink();
    void TraceAdd(QByteArrayView text) { Trace.TraceAdd(text); }
    void DispatchUnit(const QByteArray& unit);

    // Link handlers.
    void HandleConnect(const QByteArray& text);
    void HandleOpen(const QByteArray& text);
    void HandlePbxInfo(const QByteArray& text, const QByteArray& unit);
    void HandleClose(const QByteArray& text);
    void HandleLive(const QByteArray& text);

    // Timer handlers.
    void TimerConnectTimer();
    void TimerReopenTimer() { OpenLink(true); }
    void TimerLiveTimer();

    // Units wait from HoldDispatch until the matching ReleaseDispatch.
    void HoldDispatch() { ++held_; }
    void ReleaseDispatch();
    bool DispatchHeld() const { return held_ > 0; }
    // The connect and reconnect timers stop while a dialog about the link is
    // open, and go on from where they were after it.
    void PauseTimers();
    void ResumeTimers();
    // Exit: no further connect attempts or reconnects.
    void StopReconnecting();

signals:
    void unitDispatched(const QByteArray& unit);
    // Connect time-out outside reconnect mode: the window shows the search
    // (no line configured) or the "cannot connect" dialog.
    void connectFailed(bool noLine);

private:
    void ReadSocket();
    // Reading on from the event loop, once however often it is asked for.
    void ContinueReading();
    void LinkBroken();
    void SocketError();

    TLinkHost* host_;
    QPointer<QTcpSocket> socket_;
    TUnitCutter cutter_;
    TElementAssembler assembler_;
    Veld::TRequest request_;
    bool reading_ = false;
    bool continuing_ = false; // ContinueReading is queued; the socket's signals wait for it
    bool socketUp_ = false;   // the socket's connection stood
    int held_ = 0;
    bool stopped_ = false;
    bool connectPaused_ = false, reopenPaused_ = false;
    bool brokenPending_ = false;
    quint64 generation_ = 0;      // counts sockets, so a handler's CloseLink stops the read loop
    bool liveUnanswered_ = false; // a keepalive was sent and no LIVE answer came since
};
