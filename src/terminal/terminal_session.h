#pragma once

#include "terminal/call_view.h"
#include "terminal/lamp_frames.h"
#include "terminal/pbx.h"
#include "terminal/terminal_commands.h"
#include "terminal/terminal_events.h"

#include <QObject>

#include <functional>

class QTimer;
class TPhoneFace;
struct TMainSettings;

// The terminal side of a session: the model, the call display and the
// command builder, fed by the received terminal elements and drawing the
// face and its lamps. Without widgets; the main form gives it a face, a lamp
// sink and a way to send requests.
class TTerminalSession : public QObject {
    Q_OBJECT
public:
    // Element types this object handles after the session check; the model
    // part of PBXINFO comes besides, whatever its handle.
    static constexpr std::array<const char*, 11> kTypes = {"STATE", "STATES", "INF",     "DIAL",  "CALL", "RING",
                                                           "DN",    "SYSLED", "SYSINFO", "PARAM", "ME"};

    TTerminalSession(TPhoneFace& face, TLampSink& lamps, QObject* parent = nullptr);
    ~TTerminalSession() override;

    TPBX Pbx;
    TCallView View;
    TTerminalEvents Events;
    TTerminalCommands Commands;
    TLampFrames Frames;
    QTimer* TimerLed = nullptr;  // 50 ms lamp blinking while a session is open
    QTimer* TimerDest = nullptr; // 1.5 s, then the destination is cleared

    // Writes one request to the exchange.
    std::function<bool(const TRequest&)> Send;
    // Text of skin key `index`'s label.
    std::function<void(int index, const QString& text)> SetKeyLabel;
    // What the windows do after an element (phone book, skin, status bar).
    std::function<void(const TEventOutcome&)> OnOutcome;

    // The settings the commands and the call display follow.
    void ApplySettings(const TMainSettings& settings);

    // One received element: text assembled, unit raw.
    TEventOutcome Dispatch(const QString& type, const QByteArray& text, const QByteArray& unit);

    // The session opened: binds the line, sends the start batch, starts the lamps.
    void Opened(int handle, int ownPort, bool illLine, bool commandRight, const QString& lineType);
    void Closed();

    // Sends every request while the commands are allowed; returns how many went out.
    int SendAll(const TRequests& requests);
    // After a change of the key table: SYSINFO SET, labels and lamps of all keys.
    void KeyTableChanged();
    // The lamp images were made again.
    void FaceRebuilt();
    void RedrawKeyLabels();
    void TimerLedTimer();

private:
    void Act(const TEventOutcome& out);
    TLampSink& lamps_;
};
