#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantMap>

#include "shell/outside_control.h"

#include <optional>

// The cz.k7varnostel.Lindar interface (dist/dbus/cz.k7varnostel.Lindar.xml)
// over the outside control. Changes of the properties go out as
// org.freedesktop.DBus.Properties.PropertiesChanged.
class TLindarAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "cz.k7varnostel.Lindar")
    Q_PROPERTY(QString SessionState READ SessionState)
    Q_PROPERTY(QString CallState READ CallState)
    Q_PROPERTY(QString PartyNumber READ PartyNumber)
    Q_PROPERTY(QString PartyName READ PartyName)
public:
    explicit TLindarAdaptor(TOutsideControl* control);

    QString SessionState() const;
    QString CallState() const;
    QString PartyNumber() const;
    QString PartyName() const;

    void SetConnection(const QDBusConnection& bus) { bus_ = bus; }
    // Sends PropertiesChanged with the values that differ from the last sent.
    void NotifyChanges();

public slots:
    // The last argument is the call itself, for an error reply.
    void Dial(const QString& number, const QDBusMessage& call);
    void Answer(const QDBusMessage& call);
    void HangUp(const QDBusMessage& call);
    void Transfer(const QString& number, const QDBusMessage& call);

private:
    void Reply(const QDBusMessage& call, TOutsideControl::TResult result);
    TOutsideControl* control_;
    std::optional<QDBusConnection> bus_;
    QVariantMap last_;
};
