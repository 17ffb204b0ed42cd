#pragma once

#include "terminal/call_view.h"
#include "terminal/lamp_frames.h"
#include "terminal/pbx.h"
#include "terminal/terminal_commands.h"
#include "terminal/terminal_events.h"
#include "terminal/terminal_host.h"
#include "terminal/terminal_settings.h"

#include <QObject>

#include <functional>

class QTimer;
class TPhoneFace;

// The terminal side of a session: the model, the call display and the
// command builder, fed by the received terminal elements and drawing the
// face and its lamps. Without widgets; the program gives it a face, a lamp
// sink and a host that sends requests. Its call view is the one call state
// of the program: the windows read it when callStateChanged tells them.
class TTerminalSession : public QObject {
    Q_OBJECT
public:
    // Element types this object handles after the session check; the model
    // part of PBXINFO comes besides, whatever its handle.
    static constexpr std::array<const char*, 11> kTypes = {
        "STATE", "STATES", "INF", "DIAL", "CALL", "RING", "DN", "SYSLED", "SYSINFO", "PARAM", "ME"};

    TTerminalSession(TPhoneFace& face, TLampSink& lamps, TTerminalHost& host, QObject* parent = nullptr);
    ~TTerminalSession() override;

    TPBX Pbx;
    TCallView View;
    TTerminalEvents Events;
    TTerminalCommands Commands;
    TLampFrames Frames;
    QTimer* TimerLed = nullptr;  // 50 ms lamp blinking while a session is open
    QTimer* TimerDest = nullptr; // 1.5 s, then the destination is cleared

    // The settings the commands and the call display follow.
    void ApplySettings(const TTerminalSettings& settings);

    // One received element: text assembled, unit raw.
    TEventOutcome Dispatch(const QString& type, const QByteArray& text, const QByteArray& unit);

    // The session opened: binds the line, sends the start batch, starts the lamps.
    void Opened(int handle, int ownPort, bool illLine, bool commandRight, const QString& lineType);
    void Closed();

    // Sends every request while the commands are allowed; returns how many went out.
    int SendAll(const TRequests& requests);
    // Whether the line's settings may be written to the exchange: with the
    // command right, and only after this line's SYSINFO answer, so that
    // nothing unread (or another line's) is written over them.
    bool CanWriteLineSettings() const { return Commands.Allowed() && Pbx.SysInfoRead; }
    // After a change of the key table: SYSINFO SET, labels and lamps of all
    // keys. False (and nothing sent) when the settings may not be written.
    bool KeyTableChanged();
    // Gives terminal key `index` the key code: stored, sent with the whole
    // table, its label and lamp drawn for the new function. False (and
    // nothing changed) when the settings may not be written.
    bool AssignKey(int index, int code);
    // The lamp images were made again.
    void FaceRebuilt();
    void RedrawKeyLabels();
    void TimerLedTimer();
    // Sends one request when the commands are allowed.
    bool Send(const TRequest& request) { return host_.SendRequest(request); }

signals:
    // After every handled element, with what it asks of the windows.
    void elementApplied(const TEventOutcome& out);
    // A STATE arrived; View holds the new state.
    void callStateChanged(const QString& previousState);

private:
    void Act(const TEventOutcome& out);
    TLampSink& lamps_;
    TTerminalHost& host_;
};
