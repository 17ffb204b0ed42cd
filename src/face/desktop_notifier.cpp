#include "face/desktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <utility>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

TDesktopNotifier::TDesktopNotifier(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(ActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(NotificationClosed(uint, uint)));
}

TDesktopNotifier::~TDesktopNotifier() {
    Close();
}

void TDesktopNotifier::Show(const TTrayNotification& n) {
    if (!bus_.isConnected()) return;
    shown_ = true;
    closeLater_ = false;
    if (pending_) {
        // The one on screen is replaced once the server has told its number.
        next_ = n;
        queued_ = true;
        return;
    }
    Send(n);
}

void TDesktopNotifier::Send(const TTrayNotification& n) {
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2))); // a call waits: critical
    hints.insert(QStringLiteral("category"), QStringLiteral("im.received"));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("lindar"));
    m << QStringLiteral("K7 PBX Lindar") << id_ << QStringLiteral("call-start") << n.summary << n.body
      << n.actions << hints << int(0); // stays until closed
    pending_ = true;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(m), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        pending_ = false;
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError())
            qWarning("Lindar: no desktop notification: %s", qPrintable(reply.error().message()));
        else
            id_ = reply.value();
        if (std::exchange(queued_, false))
            Send(next_);
        else if (closeLater_)
            Close();
    });
}

void TDesktopNotifier::Close() {
    queued_ = false;
    if (!shown_ && !closeLater_) return;
    shown_ = false;
    if (pending_) {
        closeLater_ = true; // when the server has told its number
        return;
    }
    closeLater_ = false;
    if (id_ == 0) return;
    QDBusMessage m =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    m << std::exchange(id_, 0u);
    bus_.asyncCall(m);
}

void TDesktopNotifier::ActionInvoked(uint id, const QString& key) {
    if (id == 0 || id != id_ || !shown_) return; // another program's, or one already gone
    emit actionInvoked(key);
}

void TDesktopNotifier::NotificationClosed(uint id, uint) {
    if (id == 0 || id != id_) return;
    id_ = 0;
    const bool was = std::exchange(shown_, false);
    if (was) emit closed();
}
