#include "shell/outside_control.h"

#include "link/session.h"
#include "shell/dbus_adaptor.h"
#include "shell/dial_link.h"
#include "terminal/terminal_session.h"

TOutsideControl::TOutsideControl(TSession& session, TTerminalSession& terminal, QObject* parent)
    : QObject(parent), session_(session), terminal_(&terminal) {
    adaptor_ = new TLindarAdaptor(this);
    // Queued: the session's other observers (the terminal among them) have
    // taken the opening in before a pending number is dialled.
    connect(
        &session_, &TSession::opened, this,
        [this] {
            StateMayHaveChanged();
            SendPending();
        },
        Qt::QueuedConnection);
    connect(&session_, &TSession::closed, this, &TOutsideControl::StateMayHaveChanged, Qt::QueuedConnection);
    connect(&terminal, &TTerminalSession::elementApplied, this, &TOutsideControl::StateMayHaveChanged);
    connect(&terminal, &TTerminalSession::callStateChanged, this, [this] {
        if (waitForState_) SendPending();
    });
    adaptor_->NotifyChanges(); // the values to compare with from now on
    notify_.setSingleShot(true);
    notify_.setInterval(0);
    connect(&notify_, &QTimer::timeout, adaptor_, &TLindarAdaptor::NotifyChanges);
}

TRequests TOutsideControl::DialRequests(const QString& number) const {
    const TTerminalCommands& c = terminal_->Commands;
    return c.Dial(GlobalForExchange(number, c.Prefixes), DialKindOf(number));
}

bool TOutsideControl::Allowed() const {
    return terminal_ && session_.IsOpen() && terminal_->Commands.Allowed();
}

TOutsideControl::TResult TOutsideControl::DialWhenOpen(const QString& text) {
    const std::optional<QString> number = CleanDialNumber(text);
    if (!number) {
        emit traced(QStringLiteral("Dial refused, not a telephone number: ") + text);
        return TResult::BadNumber;
    }
    if (session_.IsOpen() && !Allowed()) {
        emit traced(QStringLiteral("Dial refused, no terminal commands: ") + *number);
        return TResult::NoSession;
    }
    pending_ = *number;
    SendPending();
    return pending_.isEmpty() ? TResult::Sent : TResult::Pending;
}

void TOutsideControl::SendPending() {
    if (pending_.isEmpty() || !Allowed()) return;
    // The exchange's first STATE tells whether the line must be lifted first.
    waitForState_ = terminal_->View.CallState.isEmpty();
    if (waitForState_) return;
    const QString number = std::exchange(pending_, QString());
    emit traced(QStringLiteral("Dial ") + number);
    terminal_->SendAll(DialRequests(number));
}

TOutsideControl::TResult TOutsideControl::Dial(const QString& text) {
    const std::optional<QString> number = CleanDialNumber(text);
    if (!number) return TResult::BadNumber;
    if (!Allowed()) return TResult::NoSession;
    emit traced(QStringLiteral("Dial ") + *number);
    return terminal_->SendAll(DialRequests(*number)) > 0 ? TResult::Sent : TResult::NoSession;
}

TOutsideControl::TResult TOutsideControl::Answer() {
    if (!Allowed()) return TResult::NoSession;
    terminal_->SendAll(terminal_->Commands.SendSpeakerText(QStringLiteral("1")));
    return TResult::Sent;
}

TOutsideControl::TResult TOutsideControl::HangUp() {
    if (!Allowed()) return TResult::NoSession;
    terminal_->SendAll(terminal_->Commands.SendSpeakerText(QStringLiteral("0")));
    return TResult::Sent;
}

TOutsideControl::TResult TOutsideControl::Transfer(const QString& text) {
    const std::optional<QString> number = CleanDialNumber(text);
    if (!number) return TResult::BadNumber;
    if (!Allowed()) return TResult::NoSession;
    const TTerminalCommands& c = terminal_->Commands;
    const TRequests requests = c.TransferTo(GlobalForExchange(*number, c.Prefixes), DialKindOf(*number));
    if (requests.isEmpty()) return TResult::NoCall; // neither in a call nor dialling
    terminal_->SendAll(requests);
    return TResult::Sent;
}

QString TOutsideControl::SessionState() const {
    if (!session_.IsOpen()) return QStringLiteral("Closed");
    return Allowed() ? QStringLiteral("Open") : QStringLiteral("OpenWithoutCommands");
}

QString TOutsideControl::CallState() const {
    return session_.IsOpen() && terminal_ ? terminal_->View.CallState : QString();
}

QString TOutsideControl::PartyNumber() const {
    return session_.IsOpen() && terminal_ ? terminal_->View.ShownNumber : QString();
}

QString TOutsideControl::PartyName() const {
    return session_.IsOpen() && terminal_ ? terminal_->View.ShownName : QString();
}

void TOutsideControl::StateMayHaveChanged() {
    // A burst of elements is one signal, with the values at its end.
    if (!notify_.isActive()) notify_.start();
}

bool TOutsideControl::Export(const QDBusConnection& bus) {
    if (!bus.isConnected()) return false;
    adaptor_->SetConnection(bus);
    QDBusConnection c = bus;
    if (!c.registerObject(kPath, this)) return false;
    if (!c.registerService(kService)) {
        emit traced(QStringLiteral("D-Bus: the name ") + kService + QStringLiteral(" is taken"));
        c.unregisterObject(kPath);
        return false;
    }
    return true;
}
