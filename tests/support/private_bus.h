#pragma once

#include <QProcess>
#include <QString>

// A session bus of the test's own (dbus-daemon), so that nothing a test
// exports or asks reaches the desktop's bus. Stopped with the object.
class TPrivateBus {
public:
    TPrivateBus() = default;
    TPrivateBus(const TPrivateBus&) = delete;
    TPrivateBus& operator=(const TPrivateBus&) = delete;
    ~TPrivateBus() { Stop(); }

    // Starts the daemon; its address, or empty when dbus-daemon is not
    // installed or did not start (Why says which).
    QString Start();
    void Stop();
    const QString& Address() const { return address_; }
    const QString& Why() const { return why_; }

private:
    QProcess daemon_;
    QString address_, why_;
};
