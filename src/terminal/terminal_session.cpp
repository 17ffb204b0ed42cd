#include "terminal/terminal_session.h"

#include "shell/settings.h"
#include "terminal/unit_reader.h"

#include <QTimer>

TTerminalSession::TTerminalSession(TPhoneFace& face, TLampSink& lamps, QObject* parent)
    : QObject(parent), View(Pbx, face), Events(Pbx, View), lamps_(lamps) {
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

void TTerminalSession::ApplySettings(const TMainSettings& s) {
    Commands.ToPSTN = s.ToPSTN;
    Commands.Conference = s.Conference;
    Commands.Prefixes = s.Prefixes;
    View.Settings.Delimiter = s.Delimiter;
    View.Settings.Currency = s.Currency;
    View.Settings.ShowDest = s.ShowDest;
    View.Settings.StableDisp = s.StableDisp;
    View.Settings.LocalDBF = s.Option(OptLocalDBF);
    View.Settings.Hiding = s.Hiding;
}

TEventOutcome TTerminalSession::Dispatch(const QString& type, const QByteArray& text, const QByteArray& unit) {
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
    if (OnOutcome) OnOutcome(out);
}

void TTerminalSession::Opened(int handle, int ownPort, bool illLine, bool commandRight, const QString& lineType) {
    Commands.SessionOpen = true;
    Commands.Handle = handle;
    Commands.CommandRight = commandRight;
    Commands.LineAttributes = lineType;
    Commands.CallState = View.CallState;
    const TRequests batch = Pbx.OpenLine(handle, ownPort, illLine, commandRight);
    if (Send)
        for (const TRequest& r : batch) Send(r);
    Frames.Invalidate();
    TimerLed->start();
}

void TTerminalSession::Closed() {
    Commands.SessionOpen = false;
    Commands.Handle = -1;
    Commands.CommandRight = false;
    Pbx.CommandRight = false;
    TimerLed->stop();
    TimerDest->stop();
}

int TTerminalSession::SendAll(const TRequests& requests) {
    int n = 0;
    if (!Send) return 0;
    for (const TRequest& r : requests)
        if (Send(r)) ++n;
    return n;
}

void TTerminalSession::KeyTableChanged() {
    SendAll(Commands.SendSysInfo(Pbx.Line));
    RedrawKeyLabels();
    Frames.DrawKeyLamps(Pbx, TLine::kKeyCount, true, lamps_);
}

void TTerminalSession::FaceRebuilt() {
    Frames.Invalidate();
    RedrawKeyLabels();
    Frames.DrawKeyLamps(Pbx, TLine::kKeyCount, true, lamps_);
    Frames.DrawPanelLamps(Pbx, true, lamps_);
}

void TTerminalSession::RedrawKeyLabels() {
    if (!SetKeyLabel) return;
    for (int i = 0; i < TLine::kKeyCount; ++i) SetKeyLabel(i, Pbx.KeyLabel(i));
}

void TTerminalSession::TimerLedTimer() { Frames.TimerLed(Pbx, lamps_); }
