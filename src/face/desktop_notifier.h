#pragma once

#include "face/tray_popup_rules.h"

#include <QDBusConnection>
#include <QObject>

// One desktop notification at a time over org.freedesktop.Notifications:
// shown again it replaces the one on screen, closed it goes. Asynchronous:
// nothing waits for the server's answers.
class TDesktopNotifier : public QObject {
    Q_OBJECT
public:
    explicit TDesktopNotifier(const QDBusConnection& bus, QObject* parent = nullptr);
    ~TDesktopNotifier() override;

    void Show(const TTrayNotification& n);
    void Close();
    // The server's number of the notification on screen, 0 for none (yet).
    uint Id() const { return id_; }
    // Shown and not closed since.
    bool Shown() const { return shown_; }

signals:
    // An action of the notification on screen was chosen (its key).
    void actionInvoked(const QString& key);
    // The notification on screen went away (closed by the user, expired or Close).
    void closed();

private slots:
    void ActionInvoked(uint id, const QString& key);
    void NotificationClosed(uint id, uint reason);

private:
    void Send(const TTrayNotification& n);
    QDBusConnection bus_;
    uint id_ = 0;
    bool shown_ = false;      // shown and not closed since
    bool pending_ = false;    // a Notify call not answered yet
    bool closeLater_ = false; // Close came before the server's number
    bool queued_ = false;     // Show came before the server's number
    TTrayNotification next_;
};
