#include "face/desktop_notifier.h"
#include "link/session.h"
#include "pbx_sim.h"
#include "shell/main_form.h"
#include "shell/main_form_events.h"
#include "shell/main_form_terminal.h"
#include "support/private_bus.h"
#include "support/program_fixture.h"
#include "terminal/terminal_session.h"

#include <QDBusConnection>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>

#include <memory>

// A notification server on the test's private bus: it records what it is
// asked and can click an action.
class TNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct TShown {
        uint id;
        QString summary, body;
        QStringList actions;
    };
    QList<TShown> shown;
    QList<uint> closed;
    uint nextId = 40;

public slots:
    uint Notify(const QString&, uint replaces, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int) {
        const uint id = replaces != 0 ? replaces : nextId++;
        shown.append({id, summary, body, actions});
        return id;
    }
    void CloseNotification(uint id) { closed.append(id); }

signals:
    void ActionInvoked(uint id, const QString& key);
    void NotificationClosed(uint id, uint reason);
};

// Hooks and missed calls through the program and the stand-in exchange.
class TestEvents : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;
    TPrivateBus bus;
    TNotificationServer server;

    TFMain& Main() const { return fx->Main(); }
    TTerminalSession& Term() const { return *fx->Main().Terminal().Session; }
    TMainEvents& Events() const { return *fx->Main().findChild<TMainEvents*>(); }
    void Login(const QString& extraIni = {}) {
        TProgramOptions o;
        o.extraIni = "[Main]\nTrace=1\n" + extraIni;
        fx->Start(o);
        QTRY_VERIFY(Main().Session().IsOpen());
        QTRY_VERIFY(Term().Pbx.Line.KeyCount > 0); // the start batch was answered
    }
    QString Script(const QString& name, const QByteArray& body) const {
        const QString path = fx->Home().DataHome() + "/" + name;
        if (!WriteFile(path, "#!/bin/sh\n" + body)) return {};
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void RingAndHangUp() {
        QCOMPARE(fx->Exchange().Command("ring 21 0601234567 \"Alpha\""), QString("ringing 21"));
        QTRY_COMPARE(Term().View.CallState, QString("RNG"));
        QCOMPARE(fx->Exchange().Command("hangup"), QString("hung up 1"));
        QTRY_COMPARE(Term().View.CallState, QString("REL"));
    }

private slots:
    void initTestCase() {
        const QString address = bus.Start();
        if (address.isEmpty()) QSKIP(qPrintable(bus.Why()));
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLatin1()); // the program's session bus
        QDBusConnection s = QDBusConnection::connectToBus(address, "server");
        QVERIFY(s.registerService("org.freedesktop.Notifications"));
        QVERIFY(s.registerObject("/org/freedesktop/Notifications", &server,
                                 QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    }
    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus("server");
        bus.Stop();
    }
    void init() {
        fx = std::make_unique<TProgramFixture>();
        server.shown.clear();
        server.closed.clear();
    }
    void cleanup() { fx.reset(); }

    // Each event's hook gets the call's fields as arguments and environment.
    void hooks_receive_the_call() {
        const QString out = fx->Home().DataHome() + "/events.txt";
        const QString hook =
            Script("hook.sh", "printf '%s|' \"$@\" >> \"$1\"\n"
                              "printf 'env %s|%s|%s|%s|%s\\n' \"$LINDAR_EVENT\" \"$LINDAR_NUMBER\" "
                              "\"$LINDAR_NAME\" \"$LINDAR_LINE\" \"$LINDAR_DIRECTION\" >> \"$1\"\n");
        const QString cmd = hook + " " + out;
        Login("[Hooks]\nRinging=" + cmd + "\nAnswered=" + cmd + "\nEnded=" + cmd + "\nMissed=" + cmd + "\n");
        RingAndHangUp();
        const QString ringing = out + "|ringing|0601234567|Alpha|21|in|env ringing|0601234567|Alpha|21|in\n";
        const QString missed = out + "|missed|0601234567|Alpha|21|in|env missed|0601234567|Alpha|21|in\n";
        QTRY_COMPARE(QString::fromUtf8(Read(out)), ringing + missed);
    }

    // A hook that hangs is killed at its limit and traced; meanwhile the
    // program goes on with the call.
    void a_hanging_hook_is_killed() {
        const QString hang = Script("hang.sh", "exec sleep 60\n");
        Login("[Hooks]\nRinging=" + hang + "\nTimeout=2\n");
        RingAndHangUp(); // the state follows while the hook hangs
        QCOMPARE(Events().Hooks.Running(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(Events().Hooks.Running(), 0, 5000);
        QTRY_VERIFY(Read(Main().DataFolder() + "Lindar.trc").contains("Hook ringing: killed after 2 s"));
        QCOMPARE(Events().Missed.Entries().size(), 1);
    }

    // A missed call is listed and notified; calling back dials it and
    // clears it; a dismissed one goes too; the list outlives a restart.
    void missed_calls() {
        Login();
        RingAndHangUp();
        QTRY_COMPARE(Events().Missed.Entries().size(), 1);
        QCOMPARE(Events().Missed.Entries()[0].Number, QString("0601234567"));
        QVERIFY(Main().findChild<QSystemTrayIcon*>()->toolTip().contains("0601234567"));
        QCOMPARE(Main().StatusText(2), QString("#8605 1"));
        QVERIFY(Main().findChild<QWidget*>("Face")->toolTip().startsWith("#8605 1\nAlpha (0601234567)"));
        QTRY_COMPARE(server.shown.size(), 1);
        QCOMPARE(server.shown[0].summary, QString("#8601"));
        QCOMPARE(server.shown[0].body, QString("Alpha\n0601234567"));
        QCOMPARE(server.shown[0].actions, QStringList({"callback", "#8602", "dismiss", "#8603"}));
        QTRY_COMPARE(Events().Notifier()->Id(), server.shown[0].id);

        // Read back after a restart.
        fx->Stop();
        Login();
        QCOMPARE(Events().Missed.Entries().size(), 1);
        QVERIFY(Main().findChild<QSystemTrayIcon*>()->toolTip().contains("0601234567"));
        QStringList menu;
        for (QAction* a : Events().Menu()->actions())
            menu << a->text();
        QVERIFY2(menu.filter("0601234567").size() == 1, qPrintable(menu.join(", ")));

        // Called back from the notification of the next one.
        RingAndHangUp();
        QTRY_COMPARE(server.shown.size(), 2);
        QTRY_COMPARE(Events().Notifier()->Id(), server.shown[1].id);
        QCOMPARE(Events().Missed.Entries()[0].Times, 2);
        const qsizetype before = fx->Requests("COMM").size();
        emit server.ActionInvoked(server.shown[1].id, "callback");
        QTRY_VERIFY(Events().Missed.Entries().isEmpty());
        const QList<QByteArray> sent = fx->Requests("COMM").mid(before);
        QByteArray dial;
        for (const QByteArray& u : sent)
            if (u.contains("Act=\"DIAL\"")) dial = u;
        QVERIFY2(dial.contains("Num=\"00601234567\""), sent.join(" ").constData()); // with ToPSTN
        QTRY_VERIFY(server.closed.contains(server.shown[1].id));
        QCOMPARE(Main().StatusText(2), QString());
        QCOMPARE(Main().findChild<QWidget*>("Face")->toolTip(), QString());
        QTRY_COMPARE(Term().View.CallState, QString("DIA")); // the exchange dials it
        fx->Stop();
        Login();
        QVERIFY(Events().Missed.Entries().isEmpty());
    }

    // The tray menu made again for every change keeps one submenu per entry,
    // not every submenu it ever had.
    void menu_keeps_no_old_submenus() {
        Login();
        TMissedCalls& missed = Events().Missed;
        for (int i = 0; i < 4; ++i) {
            missed.Add(QString::number(600 + i), QString(), QDateTime::currentDateTime());
            missed.Flush(true);
        }
        QCOMPARE(missed.Entries().size(), 4);
        QTRY_COMPARE(Events().Menu()->findChildren<QMenu*>().size(), 4);
        missed.Clear();
        QTRY_COMPARE(Events().Menu()->findChildren<QMenu*>().size(), 0);
    }

    // Dismissed from the tray menu, the entry goes without a call.
    void dismissed_from_the_menu() {
        Login();
        RingAndHangUp();
        QTRY_COMPARE(Events().Missed.Entries().size(), 1);
        QMenu* entry = nullptr;
        for (QAction* a : Events().Menu()->actions())
            if (a->menu()) entry = a->menu();
        QVERIFY(entry);
        const qsizetype before = fx->Requests("COMM").size();
        entry->actions().at(1)->trigger(); // Dismiss
        QVERIFY(Events().Missed.Entries().isEmpty());
        QCOMPARE(fx->Requests("COMM").size(), before);
        QVERIFY(!Main().findChild<QSystemTrayIcon*>()->toolTip().contains("0601234567"));
    }
};

QTEST_MAIN(TestEvents)
#include "test_events.moc"
