#include "support/private_bus.h"

#include <QStandardPaths>
#include <QTest>

QString TPrivateBus::Start() {
    const QString dbus = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (dbus.isEmpty()) {
        why_ = QStringLiteral("dbus-daemon not installed (scripts/setup)");
        return {};
    }
    daemon_.start(
        dbus, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted() || !QTest::qWaitFor([this] { return daemon_.canReadLine(); }, 5000)) {
        why_ = QStringLiteral("dbus-daemon did not start");
        Stop();
        return {};
    }
    address_ = QString::fromLatin1(daemon_.readLine().trimmed());
    if (address_.isEmpty()) why_ = QStringLiteral("dbus-daemon gave no address");
    return address_;
}

void TPrivateBus::Stop() {
    if (daemon_.state() == QProcess::NotRunning) return;
    daemon_.terminate();
    if (!daemon_.waitForFinished(3000)) daemon_.kill();
    daemon_.waitForFinished(1000);
}
