#pragma once

#include "events/call_events.h"
#include "events/hook_runner.h"
#include "events/missed_calls.h"

#include <QObject>
#include <QString>

class QMenu;
class TDesktopNotifier;
class TFMain;
struct TEventOutcome;

// The main form's call events: the hooks run for them, and the missed calls
// in the tray icon's tooltip and menu, the status bar and a desktop
// notification, called back through the terminal's commands.
class TMainEvents : public QObject {
    Q_OBJECT
public:
    explicit TMainEvents(TFMain* form);
    ~TMainEvents() override;

    TMissedCalls Missed;
    THookRunner Hooks;
    // Dials the number with the prefix rules and clears its entry; false
    // (entry kept) while no command can be sent.
    bool CallBack(const QString& number);
    void Dismiss(const QString& number);
    QMenu* Menu() const { return menu_; }
    TDesktopNotifier* Notifier() const { return notifier_; }

private:
    void StateChanged(const QString& previousState);
    void ElementApplied(const TEventOutcome& out);
    void Happened(const QList<TCallFacts>& events);
    void ShowMissed();
    TFMain& f_;
    TCallEventDeriver deriver_;
    QMenu* menu_ = nullptr;
    TDesktopNotifier* notifier_ = nullptr;
    QString notified_; // the number of the notification on screen
};
