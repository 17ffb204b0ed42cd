#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

// One entry of the portal's shortcut list: its id and its properties
// (description, preferred_trigger).
struct TPortalShortcut {
    QString Id;
    QVariantMap Properties;
};
Q_DECLARE_METATYPE(TPortalShortcut)
QDBusArgument& operator<<(QDBusArgument& out, const TPortalShortcut& s);
const QDBusArgument& operator>>(const QDBusArgument& in, TPortalShortcut& s);

// The trigger the portal is asked for, in the desktop shortcut notation
// ("CTRL+ALT+d"); empty for a key it has no name for.
QString PortalTrigger(int code);

// A global shortcut through the desktop's portal
// (org.freedesktop.portal.GlobalShortcuts), for desktops where the program
// cannot grab keys itself. Every call is asynchronous: a session is made
// once, the shortcut bound in it (the desktop may ask the user), and its
// presses come as Activated signals.
class TPortalHotKey : public QObject {
    Q_OBJECT
public:
    static inline const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
    static inline const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
    static inline const QString kShortcutId = QStringLiteral("dial-selection");

    explicit TPortalHotKey(const QDBusConnection& bus, QObject* parent = nullptr);
    ~TPortalHotKey() override;

    // Whether the desktop has the portal: probed(present).
    void Probe();
    // Binds the shortcut with its preferred trigger: bound(ok).
    void Bind(const QString& trigger, const QString& description);
    // Ends the session: the shortcut no longer comes.
    void Release();

signals:
    void probed(bool present);
    void bound(bool ok);
    void activated();

private slots:
    void OnActivated(const QDBusMessage& message);

private:
    using TResponse = std::function<void(uint code, const QVariantMap& results)>;
    // Calls method and hands the Request's Response to done.
    void Request(const QString& method, QList<QVariant> arguments, QVariantMap options, TResponse done);
    void BindInSession(const QString& trigger, const QString& description);
    QDBusConnection bus_;
    QString session_;
    int tokens_ = 0;
    int generation_ = 0; // a Bind answered after a newer Bind or Release is dropped
};
