#include "terminal/terminal_session.h"

#include "terminal/unit_reader.h"

#include <QTimer>

TTerminalSession::TTerminalSession(TPhoneFace& face, TLampSink& lamps, TTerminalHost& host, QObject* parent)
    : QObject(parent), View(Pbx, face), Events(Pbx, View), lamps_(lamps), host_(host) {
    View.PhoneBookName = [this](const QString& number, const QString& def, const QString& separator) {
        return host_.PhoneBookName(number, def, separator);
    };
    TimerLed = new QTimer(this);
    TimerLed->setObjectName(QStringLiteral("TimerLed"));
    TimerLed->setInterval(50);
    connect(TimerLed, &QTimer::timeout, this, &TTerminalSession::TimerLedTimer);
    TimerDest = new QTimer(this);
    TimerDest->setObjectName(QStringLiteral("TimerDest"));
    TimerDest->setInterval(1500);
    TimerDest->setSingleShot(true);
    connect(TimerDest, &QTimer::timeout, this, [this] { View.ShowDestination(QString(), QString()); });
}

TTerminalSession::~TTerminalSession() = default;

void TTerminalSession::ApplySettings(const TTerminalSettings& s) {
    Commands.ToPSTN = s.ToPSTN;
    Commands.Conference = s.Conference;
    Commands.Prefixes = s.Prefixes;
    View.Settings = s.View;
}

TEventOutcome TTerminalSession::Dispatch(const QString& type, const QByteArray& text,
                                         const QByteArray& unit) {
    const TUnitReader reader(text, unit);
    const TEventOutcome out = Events.Apply(type, reader);
    if (out.Handled) Act(out);
    return out;
}

void TTerminalSession::Act(const TEventOutcome& out) {
    Commands.CallState = View.CallState;
    if (out.Call.StopTimerDest) TimerDest->stop();
    if (out.Call.StartTimerDest) TimerDest->start();
    if (out.RedrawKeyLabels) RedrawKeyLabels();
    if (out.RedrawKeyLamps >= 0) Frames.DrawKeyLamps(Pbx, out.RedrawKeyLamps, true, lamps_);
    if (out.RedrawPanelLamps) Frames.DrawPanelLamps(Pbx, true, lamps_);
    if (out.Call.StateReported) emit callStateChanged(out.Call.PreviousState);
    emit elementApplied(out);
}

void TTerminalSession::Opened(int handle, int ownPort, bool illLine, bool commandRight,
                              const QString& lineType) {
    Commands.SessionOpen = true;
    Commands.Handle = handle;
    Commands.CommandRight = commandRight;
    Commands.LineAttributes = lineType;
    Commands.CallState = View.CallState;
    const TRequests batch = Pbx.OpenLine(handle, ownPort, illLine, commandRight);
    for (const TRequest& r : batch)
        Send(r);
    Frames.Invalidate();
    TimerLed->start();
}

void TTerminalSession::Closed() {
    Pbx.SysInfoRead = false;
    Commands.SessionOpen = false;
    Commands.Handle = -1;
    Commands.CommandRight = false;
    Pbx.CommandRight = false;
    TimerLed->stop();
    TimerDest->stop();
}

int TTerminalSession::SendAll(const TRequests& requests) {
    int n = 0;
    for (const TRequest& r : requests)
        if (Send(r)) ++n;
    return n;
}

bool TTerminalSession::KeyTableChanged() {
    if (!CanWriteLineSettings()) return false;
    SendAll(Commands.SendSysInfo(Pbx.Line));
    Pbx.RecomputeKeyLamps();
    RedrawKeyLabels();
    Frames.DrawKeyLamps(Pbx, TLine::kKeyCount, true, lamps_);
    return true;
}

bool TTerminalSession::AssignKey(int index, int code) {
    if (index < 0 || index >= TLine::kKeyCount || code < 0 || code > 0xFFFF || !CanWriteLineSettings())
        return false;
    Pbx.Line.SetKeyCode(index, code);
    return KeyTableChanged();
}

void TTerminalSession::FaceRebuilt() {
    Frames.Invalidate();
    RedrawKeyLabels();
    Frames.DrawKeyLamps(Pbx, TLine::kKeyCount, true, lamps_);
    Frames.DrawPanelLamps(Pbx, true, lamps_);
}

void TTerminalSession::RedrawKeyLabels() {
    for (int i = 0; i < TLine::kKeyCount; ++i)
        host_.SetKeyLabel(i, Pbx.KeyLabel(i));
}

void TTerminalSession::TimerLedTimer() {
    Frames.TimerLed(Pbx, lamps_);
}
