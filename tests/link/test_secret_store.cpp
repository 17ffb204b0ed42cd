#include "common/message_box.h"
#include "common/texts.h"
#include "link/codec.h"
#include "link/secret_store.h"
#include "link/session.h"
#include "link/xml_form.h"
#include "pbx_sim.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "shell/main_form.h"
#include "support/private_bus.h"
#include "support/program_fixture.h"
#include "support/test_home.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <memory>

// The login secret against a real secret store: a session bus and an
// unlocked keyring of the test's own, in its temporary home.
class TestSecretStore : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestHome> home;
    TPrivateBus bus;
    QProcess keyring;

    struct TReadResult {
        bool done = false, ok = false;
        QString value;
    };
    static TReadResult ReadNow(TSecretStore& store, const QString& key) {
        TReadResult r;
        store.Read(key, [&r](bool ok, const QString& value) { r = {true, ok, value}; });
        if (!QTest::qWaitFor([&] { return r.done; }, 10000)) qWarning("secret read did not finish");
        return r;
    }
    static bool WriteNow(TSecretStore& store, const QString& key, const QString& value) {
        bool done = false, ok = false;
        store.Write(key, value, [&](bool written) { done = true, ok = written; });
        return QTest::qWaitFor([&] { return done; }, 10000) && ok;
    }
    QString IniFile() const {
        return Folders::DataFolderOf("Lindar") + Folders::ExecutableBaseName() + ".ini";
    }
    QString IniPassword() const { return TIniFile(IniFile()).ReadString("USR", "Pass", QString()); }

private slots:
    void initTestCase() {
        if (!TSecretStore::Built()) QSKIP("built without a secret store");
        const QString gkd = QStandardPaths::findExecutable("gnome-keyring-daemon");
        if (gkd.isEmpty()) QSKIP("gnome-keyring-daemon not installed (scripts/setup)");
        home = std::make_unique<TTestHome>();
        const QString runtime = home->Path() + "/run";
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());

        const QString address = bus.Start();
        if (address.isEmpty()) QSKIP(qPrintable(bus.Why()));
        // Before the first use of the session bus in this process.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLatin1());

        keyring.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        keyring.start(gkd, {"--foreground", "--unlock", "--components=secrets"});
        QVERIFY(keyring.waitForStarted());
        keyring.write("test-keyring");
        keyring.closeWriteChannel();
        QVERIFY2(QTest::qWaitFor(
                     [] {
                         QDBusConnectionInterface* names = QDBusConnection::sessionBus().interface();
                         return names && names->isServiceRegistered("org.freedesktop.secrets").value();
                     },
                     10000),
                 "the keyring did not take the secrets name on the private bus");
    }
    void cleanupTestCase() {
        keyring.terminate();
        if (!keyring.waitForFinished(3000)) keyring.kill();
        bus.Stop();
        home.reset();
    }

    void written_secret_reads_back() {
        TSecretStore store("Lindar test");
        QVERIFY(WriteNow(store, "Lindar/USR/Pass", "s3cr\"et ž"));
        const TReadResult r = ReadNow(store, "Lindar/USR/Pass");
        QVERIFY(r.done && r.ok);
        QCOMPARE(r.value, QString("s3cr\"et ž"));
        const TReadResult none = ReadNow(store, "Lindar9/USR/Pass");
        QVERIFY(none.done);
        QVERIFY(!none.ok);
    }

    // A login asked for while the plain password is still being moved to the
    // store goes out at once with it: a store that asks its user first (a new
    // keyring's password) or never answers must not hold the login.
    void login_does_not_wait_for_the_store_to_take_the_password() {
        TLoginSettings login;
        login.User = "demo";
        login.Pass = "s3cret";
        login.Line = "21";
        TSession session(login, QString(), "Lindar7/USR/Pass");
        session.Link().Trace.ShowLive = true;
        QVERIFY(!session.PasswordInStore()); // the store's job has not ended yet
        session.RequestOpen(true);
        auto opens = [&session] {
            int n = 0;
            for (const QString& line : session.Link().Trace.Lines())
                if (line.startsWith("<req Type=\"OPEN\"")) ++n;
            return n;
        };
        QCOMPARE(opens(), 1);
        QTRY_VERIFY(session.PasswordInStore());
        QCOMPARE(opens(), 1);
    }

    // A plain password in the INI moves to the store; the next start logs in
    // with the stored one, and the INI never gets it back.
    void ini_password_moves_to_the_store() {
        TProgramFixture fx;
        TPbxSim& sim = fx.Exchange();
        TProgramOptions o;
        fx.WriteIni(o);
        o.writeIni = false; // each start finds the file as the last run left it
        auto iniPassword = [&fx] { return TIniFile(fx.IniFile()).ReadString("USR", "Pass", QString()); };
        for (int run = 0; run < 2; ++run) {
            sim.Received.clear();
            fx.Start(o);
            if (!fx.Started()) QFAIL("not started");
            QTRY_VERIFY_WITH_TIMEOUT(fx.Main().Session().IsOpen(), 10000);
            const QList<QByteArray> opens = fx.Requests("OPEN");
            QCOMPARE(opens.size(), 1);
            QCOMPARE(Veld::GetAttribute(opens[0], "Pass"), QByteArray("1234"));
            QTRY_VERIFY(iniPassword().isEmpty());
            fx.Stop();
            QVERIFY2(iniPassword().isEmpty(), qPrintable(QString::number(run)));
            QVERIFY(!ReadFile(fx.IniFile()).contains("1234"));
        }
        TSecretStore store("Torva Lindar");
        const TReadResult r = ReadNow(store, "Lindar/USR/Pass");
        QVERIFY(r.ok);
        QCOMPARE(r.value, QString("1234"));
        QVERIFY(MessageBoxHook::TakeShown().isEmpty());
    }
};

QTEST_MAIN(TestSecretStore)
#include "test_secret_store.moc"
