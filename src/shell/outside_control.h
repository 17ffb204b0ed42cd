#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "terminal/request.h"

class TSession;
class TTerminalSession;

// What other programs may do with the line: dial a number handed over by a
// link or the command line (kept until a session opens when none is open),
// and the D-Bus interface's commands and state. It reads the session and
// the terminal's call view and keeps no call state of its own.
class TOutsideControl : public QObject {
    Q_OBJECT
public:
    static inline const QString kService = QStringLiteral("cz.k7varnostel.Lindar");
    static inline const QString kPath = QStringLiteral("/cz/k7varnostel/Lindar");

    enum class TResult { Sent, Pending, NoSession, BadNumber, NoCall };

    TOutsideControl(TSession& session, TTerminalSession& terminal, QObject* parent = nullptr);

    // A number from a link or the command line: dialled now when a session
    // grants terminal commands, else kept (the last one) until one opens.
    TResult DialWhenOpen(const QString& text);
    const QString& PendingDial() const { return pending_; }

    // The D-Bus commands: refused without a session granting terminal commands.
    TResult Dial(const QString& text);
    TResult Answer();
    TResult HangUp();
    TResult Transfer(const QString& text);

    // "Closed", "Open" (terminal commands granted) or "OpenWithoutCommands".
    QString SessionState() const;
    QString CallState() const;
    QString PartyNumber() const;
    QString PartyName() const;

    // Registers the interface on bus (the program passes the session bus).
    bool Export(const QDBusConnection& bus);

signals:
    void traced(const QString& text);

private:
    bool Allowed() const;
    TRequests DialRequests(const QString& number) const;
    void SendPending();
    void StateMayHaveChanged();

    TSession& session_;
    QPointer<TTerminalSession> terminal_;
    QString pending_;
    bool waitForState_ = false; // a pending dial waits for the line's first state
    class TLindarAdaptor* adaptor_ = nullptr;
    QTimer notify_; // the properties sent once per turn of the event loop
};
