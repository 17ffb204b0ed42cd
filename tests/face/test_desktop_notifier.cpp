#include "face/desktop_notifier.h"
#include "support/private_bus.h"
#include "support/test_home.h"

#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

// A notification server of the test's own on its private bus: it records
// the calls and answers with numbers of its choice.
class TFakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct TCall {
        QString app;
        uint replaces;
        QString summary, body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
    };
    QList<TCall> calls;
    QList<uint> closedIds;
    uint nextId = 7;

public slots:
    uint Notify(const QString& app, uint replaces, const QString&, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout) {
        calls.append({app, replaces, summary, body, actions, hints, timeout});
        return replaces != 0 ? replaces : nextId++;
    }
    void CloseNotification(uint id) { closedIds.append(id); }

signals:
    void ActionInvoked(uint id, const QString& key);
    void NotificationClosed(uint id, uint reason);
};

class TestDesktopNotifier : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestHome> home;
    TPrivateBus bus;
    QByteArray address;
    std::unique_ptr<TFakeNotifications> server;
    int connections = 0;
    QString serverName;

    static TTrayNotification Ringing(const QString& who) {
        return {who, "Ringing", {"default", "Telephone", "answer", "Answer", "refuse", "Refuse"}};
    }
    QDBusConnection Client() {
        return QDBusConnection::connectToBus(QString(address), QString("client%1").arg(++connections));
    }

private slots:
    void initTestCase() {
        home = std::make_unique<TTestHome>();
        address = bus.Start().toLatin1();
        if (address.isEmpty()) QSKIP(qPrintable(bus.Why()));
    }
    void cleanupTestCase() {
        bus.Stop();
        home.reset();
    }
    void init() {
        server = std::make_unique<TFakeNotifications>();
        serverName = QString("server%1").arg(++connections);
        QDBusConnection s = QDBusConnection::connectToBus(QString(address), serverName);
        QVERIFY(s.isConnected());
        QVERIFY(s.registerService("org.freedesktop.Notifications"));
        QVERIFY(s.registerObject("/org/freedesktop/Notifications", server.get(),
                                 QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    }
    void cleanup() {
        QDBusConnection s(serverName);
        s.unregisterObject("/org/freedesktop/Notifications");
        s.unregisterService("org.freedesktop.Notifications");
        QDBusConnection::disconnectFromBus(serverName);
        server.reset();
    }

    // The request as the server gets it; shown again, it replaces the one on screen.
    void show_sends_the_request_and_replaces() {
        TDesktopNotifier n(Client());
        n.Show(Ringing("Alpha"));
        QTRY_COMPARE(server->calls.size(), 1);
        const TFakeNotifications::TCall& c = server->calls[0];
        QCOMPARE(c.app, QString("K7 PBX Lindar"));
        QCOMPARE(c.replaces, 0u);
        QCOMPARE(c.summary, QString("Alpha"));
        QCOMPARE(c.body, QString("Ringing"));
        QCOMPARE(c.actions, QStringList({"default", "Telephone", "answer", "Answer", "refuse", "Refuse"}));
        QCOMPARE(c.timeout, 0);
        QCOMPARE(c.hints.value("urgency").toInt(), 2);
        QTRY_COMPARE(n.Id(), 7u);
        n.Show(Ringing("Beta"));
        n.Show(Ringing("Gamma")); // while the server has not answered: only the last goes
        QTRY_COMPARE(server->calls.size(), 3);
        QCOMPARE(server->calls[1].replaces, 7u);
        QCOMPARE(server->calls[2].replaces, 7u);
        QCOMPARE(server->calls[2].summary, QString("Gamma"));
        QTest::qWait(100);
        QCOMPARE(server->calls.size(), 3);
    }

    // Only the actions of our notification on screen reach the program.
    void actions_of_our_notification_only() {
        TDesktopNotifier n(Client());
        QSignalSpy acted(&n, &TDesktopNotifier::actionInvoked);
        n.Show(Ringing("Alpha"));
        QTRY_COMPARE(n.Id(), 7u);
        emit server->ActionInvoked(99, "refuse"); // another program's
        emit server->ActionInvoked(7, "answer");
        QTRY_COMPARE(acted.size(), 1);
        QCOMPARE(acted[0][0].toString(), QString("answer"));
        n.Close();
        QTRY_COMPARE(server->closedIds, QList<uint>({7u}));
        emit server->ActionInvoked(7, "refuse"); // a late click on the closed one
        n.Show(Ringing("Beta"));
        QTRY_COMPARE(n.Id(), 8u);
        emit server->ActionInvoked(8, "end");
        QTRY_COMPARE(acted.size(), 2);
        QCOMPARE(acted[1][0].toString(), QString("end"));
    }

    // Closed before the server told its number: it goes once the number comes.
    void close_before_the_answer() {
        TDesktopNotifier n(Client());
        n.Show(Ringing("Alpha"));
        n.Close();
        QTRY_COMPARE(server->closedIds, QList<uint>({7u}));
        QVERIFY(!n.Shown());
    }

    // Closed by the user or the server: the program hears of it.
    void closed_by_the_server() {
        TDesktopNotifier n(Client());
        QSignalSpy closed(&n, &TDesktopNotifier::closed);
        n.Show(Ringing("Alpha"));
        QTRY_COMPARE(n.Id(), 7u);
        emit server->NotificationClosed(3, 2); // not ours
        emit server->NotificationClosed(7, 2);
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY(!n.Shown());
        n.Close();
        QTest::qWait(100);
        QVERIFY(server->closedIds.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDesktopNotifier)
#include "test_desktop_notifier.moc"
