#include "platform/virtual_keys.h"
#include "selection/global_hot_key.h"
#include "selection/portal_hot_key.h"
#include "support/private_bus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

// A GlobalShortcuts portal on the test's private bus: it answers each
// request by its Response signal, binding or refusing as told.
class TFakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)
public:
    bool refuse = false;
    QString session;
    QList<TPortalShortcut> bound;
    uint version() const { return 1; }

    void Press(const QString& id, const QString& inSession) {
        QDBusMessage m =
            QDBusMessage::createSignal(TPortalHotKey::kPath, TPortalHotKey::kInterface, "Activated");
        m << QVariant::fromValue(QDBusObjectPath(inSession)) << id << qulonglong(1) << QVariantMap();
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, "portal").send(m);
    }

public slots:
    QDBusObjectPath CreateSession(const QVariantMap& options) {
        const QString sender = Sender();
        session = TPortalHotKey::kPath + "/session/" + sender + "/" +
                  options.value("session_handle_token").toString();
        return Answer(options, 0, {{"session_handle", session}});
    }
    QDBusObjectPath BindShortcuts(const QDBusObjectPath& s, const QList<TPortalShortcut>& shortcuts,
                                  const QString&, const QVariantMap& options) {
        if (s.path() == session) bound = shortcuts;
        return Answer(options, refuse ? 1 : 0, {});
    }

private:
    QString Sender() const {
        QString s = message().service().mid(1);
        return s.replace('.', '_');
    }
    QDBusObjectPath Answer(const QVariantMap& options, uint code, const QVariantMap& results) {
        const QString path =
            TPortalHotKey::kPath + "/request/" + Sender() + "/" + options.value("handle_token").toString();
        QTimer::singleShot(0, this, [path, code, results] {
            QDBusMessage m = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
            m << code << results;
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, "portal").send(m);
        });
        return QDBusObjectPath(path);
    }
};

// The hot key where the program cannot grab keys itself (no X11 display
// here): through the portal when the desktop has it.
class TestPortalHotKey : public QObject {
    Q_OBJECT
    TPrivateBus bus;
    TFakePortal portal;
    QString address;

private slots:
    void initTestCase() {
        address = bus.Start();
        if (address.isEmpty()) QSKIP(qPrintable(bus.Why()));
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLatin1());
        qDBusRegisterMetaType<TPortalShortcut>();
        qDBusRegisterMetaType<QList<TPortalShortcut>>();
    }
    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus("portal");
        bus.Stop();
    }
    void cleanup() {
        QDBusConnection p = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "portal");
        p.unregisterObject(TPortalHotKey::kPath);
        p.unregisterService(TPortalHotKey::kService);
        portal.refuse = false;
        portal.bound.clear();
    }

    void triggers_data() {
        using namespace VirtualKeys;
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("Ctrl+Alt+D") << (kCtrl | kAlt | 'D') << "CTRL+ALT+d";
        QTest::newRow("Ctrl+Shift+F5") << (kCtrl | kShift | 0x74) << "CTRL+SHIFT+F5";
        QTest::newRow("Alt+keypad 0") << (kAlt | 0x60) << "ALT+KP_0";
        QTest::newRow("bare") << int('D') << "";
        QTest::newRow("no name") << (kCtrl | 0xba) << "";
    }
    void triggers() {
        QFETCH(int, code);
        QFETCH(QString, trigger);
        QCOMPARE(PortalTrigger(code), trigger);
    }

    void through_the_portal_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("state");
        const int key = VirtualKeys::kCtrl | VirtualKeys::kAlt | 'D';
        QTest::newRow("bound") << true << false << key << int(TGlobalHotKey::TState::Active);
        QTest::newRow("refused") << true << true << key << int(TGlobalHotKey::TState::Taken);
        QTest::newRow("bad key") << true << false << int('D') << int(TGlobalHotKey::TState::BadKey);
        QTest::newRow("no portal") << false << false << key << int(TGlobalHotKey::TState::Unavailable);
    }
    void through_the_portal() {
        QFETCH(bool, present);
        QFETCH(bool, refuse);
        QFETCH(int, code);
        QFETCH(int, state);
        if (present) {
            QDBusConnection p = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "portal");
            QVERIFY(p.registerService(TPortalHotKey::kService));
            QVERIFY(p.registerObject(TPortalHotKey::kPath, &portal,
                                     QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        }
        portal.refuse = refuse;
        const QDBusConnection client = QDBusConnection::connectToBus(address, "client");
        {
            TGlobalHotKey key(nullptr, client);
            key.Description = "Dial the selected text";
            QSignalSpy changed(&key, &TGlobalHotKey::stateChanged);
            QSignalSpy pressed(&key, &TGlobalHotKey::activated);
            QCOMPARE(key.Set(code), TGlobalHotKey::TState::Asking); // nothing blocks for the portal
            QTRY_COMPARE(changed.size(), 1);
            QCOMPARE(int(key.State()), state);
            QCOMPARE(key.Available(), present);
            if (state == int(TGlobalHotKey::TState::Active)) {
                QCOMPARE(portal.bound.size(), 1);
                QCOMPARE(portal.bound[0].Id, TPortalHotKey::kShortcutId);
                QCOMPARE(portal.bound[0].Properties.value("preferred_trigger").toString(), "CTRL+ALT+d");
                QCOMPARE(portal.bound[0].Properties.value("description").toString(), key.Description);
            }
            // Presses of another shortcut or session are not ours.
            portal.Press("other", portal.session);
            portal.Press(TPortalHotKey::kShortcutId, TPortalHotKey::kPath + "/session/x/y");
            portal.Press(TPortalHotKey::kShortcutId, portal.session);
            const int expected = state == int(TGlobalHotKey::TState::Active) ? 1 : 0;
            if (expected) QTRY_COMPARE(pressed.size(), 1);
            QTest::qWait(100);
            QCOMPARE(pressed.size(), expected);
        }
        QDBusConnection::disconnectFromBus("client");
    }
};

QTEST_MAIN(TestPortalHotKey)
#include "test_portal_hot_key.moc"
