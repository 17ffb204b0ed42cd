#include "link/codec.h"
#include "link/dispatch_table.h"
#include "link/link.h"
#include "link/session.h"
#include "pbx_sim.h"
#include "shell/dial_link.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "shell/outside_control.h"
#include "shell/single_instance.h"
#include "support/private_bus.h"
#include "support/program_fixture.h"
#include "terminal/terminal_session.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

// Collects org.freedesktop.DBus.Properties.PropertiesChanged.
class TPropertyWatch : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> Changes;
    QString Last(const QString& name) const {
        for (qsizetype i = Changes.size() - 1; i >= 0; --i)
            if (Changes[i].contains(name)) return Changes[i].value(name).toString();
        return QStringLiteral("<none>");
    }
public slots:
    void Changed(const QString& interface, const QVariantMap& changed, const QStringList&) {
        if (interface == TOutsideControl::kService) Changes << changed;
    }
};

// Numbers handed over by links, a second start and the D-Bus interface, on
// their way to the exchange.
class TestLinksAndDBus : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;
    TPrivateBus bus;
    QString address;
    int connections = 0;

    TFMain& Main() const { return fx->Main(); }
    TTerminalSession& Term() const { return *fx->Main().Terminal().Session; }
    void Login(bool prefixes = true) {
        TProgramOptions o;
        if (prefixes) o.extraIni = QStringLiteral("[Prefixes]\n+420=_\n+=00\n00420=_\n");
        fx->Start(o);
        QTRY_VERIFY(Main().Session().IsOpen());
        QTRY_VERIFY(!Term().View.CallState.isEmpty()); // the line's first state arrived
    }
    // Num of every DIAL the exchange received.
    QStringList Dialled() const { return fx->Dialled(); }
    QStringList Acts() const {
        QStringList out;
        for (const QByteArray& u : fx->Requests("COMM"))
            out << QString::fromLatin1(Veld::GetAttribute(u, "Act") + ' ' + Veld::GetAttribute(u, "State") +
                                       Veld::GetAttribute(u, "Num"));
        return out;
    }
    QDBusConnection Connect() {
        return QDBusConnection::connectToBus(address, QStringLiteral("c%1").arg(++connections));
    }
    // The program started and on the bus, logged in, with a client whose
    // watch collects its PropertiesChanged: the client's connection.
    QDBusConnection StartOnBus(TPropertyWatch& watch) {
        fx->Start();
        QDBusConnection client = Connect();
        if (!Main().ExportOnBus(Connect()) ||
            !client.connect(TOutsideControl::kService, TOutsideControl::kPath,
                            "org.freedesktop.DBus.Properties", "PropertiesChanged", &watch,
                            SLOT(Changed(QString, QVariantMap, QStringList))) ||
            !QTest::qWaitFor([this] { return Main().Session().IsOpen(); }, 5000))
            return QDBusConnection(QString());
        return client;
    }
    // A method call without blocking: the program answering it runs in this
    // thread. Interfaces made by QDBusInterface would introspect, blocking.
    static QDBusPendingCall AsyncCall(QDBusConnection& client, const QString& interface,
                                      const QString& method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(TOutsideControl::kService, TOutsideControl::kPath,
                                                        interface, method);
        m.setArguments(args);
        return client.asyncCall(m);
    }
    // The error name of a call to the interface, empty when it succeeded.
    static QString CallError(QDBusConnection& client, const QString& method, const QVariantList& args = {}) {
        QDBusPendingCall call = AsyncCall(client, TOutsideControl::kService, method, args);
        if (!QTest::qWaitFor([&] { return call.isFinished(); }, 5000)) return QStringLiteral("<timeout>");
        return call.isError() ? call.error().name() : QString();
    }

    // The members of the interface in an introspection text, one line each.
    static QStringList Members(const QString& xml) {
        QStringList out;
        QXmlStreamReader r(xml);
        bool inside = false;
        QString member;
        auto close = [&] {
            if (!member.isEmpty()) out << member + u')';
            member.clear();
        };
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement) continue;
            const auto a = r.attributes();
            if (r.name() == u"interface") {
                close();
                inside = a.value(QStringLiteral("name")) == TOutsideControl::kService;
            } else if (!inside) {
                continue;
            } else if (r.name() == u"method" || r.name() == u"signal") {
                close();
                member = r.name().toString() + u' ' + a.value(QStringLiteral("name")).toString() + u'(';
            } else if (r.name() == u"arg") {
                member += a.value(QStringLiteral("type")).toString() +
                          a.value(QStringLiteral("direction")).toString() + u' ';
            } else if (r.name() == u"property") {
                close();
                out << QStringLiteral("property ") + a.value(QStringLiteral("name")).toString() + u' ' +
                           a.value(QStringLiteral("type")).toString() + u' ' +
                           a.value(QStringLiteral("access")).toString();
            }
        }
        close();
        out.sort();
        return out;
    }

private slots:
    void initTestCase() {
        address = bus.Start(); // the D-Bus tests skip without it
    }
    void cleanupTestCase() { bus.Stop(); }
    void init() { fx = std::make_unique<TProgramFixture>(); }
    void cleanup() {
        fx.reset();
        // The names a case took on the bus go with its connections.
        for (int i = 1; i <= connections; ++i)
            QDBusConnection::disconnectFromBus(QStringLiteral("c%1").arg(i));
    }

    void links_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("number"); // empty: refused
        QTest::newRow("global") << "tel:+420123456789"
                                << "+420123456789";
        QTest::newRow("separators") << "tel:+420-123.456(789)"
                                    << "+420123456789";
        QTest::newRow("escaped blanks") << "tel:+420%20123%20456"
                                        << "+420123456";
        QTest::newRow("escaped hash") << "tel:*21%23"
                                      << "*21#";
        QTest::newRow("callto") << "callto:22"
                                << "22";
        QTest::newRow("callto slashes") << "callto://22"
                                        << "22";
        QTest::newRow("scheme case") << "TEL:22"
                                     << "22";
        QTest::newRow("empty") << "tel:"
                               << "";
        QTest::newRow("plus only") << "tel:+"
                                   << "";
        QTest::newRow("plus inside") << "tel:2+2"
                                     << "";
        QTest::newRow("parameter") << "tel:22;ext=1"
                                   << "";
        QTest::newRow("escaped parameter") << "tel:22%3Bext=1"
                                           << "";
        QTest::newRow("query") << "tel:22?x=1"
                               << "";
        QTest::newRow("fragment") << "tel:22#"
                                  << "";
        QTest::newRow("short escape") << "tel:22%2"
                                      << "";
        QTest::newRow("bad escape") << "tel:22%G1"
                                    << "";
        QTest::newRow("line feed") << "tel:22%0Adial%2033"
                                   << "";
        QTest::newRow("address") << "callto:user@example.com"
                                 << "";
        QTest::newRow("other scheme") << "sip:22"
                                      << "";
        QTest::newRow("too long") << "tel:" + QString(41, u'1') << "";
    }
    // A link gives its number through the dial characters, or nothing.
    void links() {
        QFETCH(QString, link);
        QFETCH(QString, number);
        QCOMPARE(DialLinkNumber(link).value_or(QString()), number);
    }

    void command_line_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("error");
        QTest::newRow("none") << QStringList{"-platform", "offscreen"} << "" << false;
        QTest::newRow("link") << QStringList{"tel:+420 123"} << "+420123" << false;
        QTest::newRow("dial") << QStringList{"--dial", "(02) 123-45"} << "0212345" << false;
        QTest::newRow("dial joined") << QStringList{"--dial=22"} << "22" << false;
        QTest::newRow("dial without number") << QStringList{"--dial"} << "" << true;
        QTest::newRow("bad number") << QStringList{"--dial", "22; rm"} << "" << true;
        QTest::newRow("bad link") << QStringList{"callto:x@y"} << "" << true;
        QTest::newRow("two numbers") << QStringList{"tel:22", "--dial", "23"} << "" << true;
    }
    void command_line() {
        QFETCH(QStringList, args);
        QFETCH(QString, number);
        QFETCH(bool, error);
        const TStartDial d = ParseStartDial(args);
        QCOMPARE(d.Number, number);
        QCOMPARE(!d.Error.isEmpty(), error);
    }

    // The program refuses a bad link before it starts anything.
    void the_program_refuses_a_bad_link() {
        const QString exe = qEnvironmentVariable("LINDAR_INSTALL_DIR") + "/lindar";
        if (!QFile::exists(exe)) QSKIP("the program is not built");
        QProcess p;
        p.start(exe, {"tel:22;phone-context=x"});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardError().contains("not a telephone number"));
    }

    // The program itself: started with --dial it dials once logged in; a
    // second start with a link hands the number over and ends.
    void the_program_dials_links() {
        const QString exe = qEnvironmentVariable("LINDAR_INSTALL_DIR") + "/lindar";
        if (!QFile::exists(exe)) QSKIP("the program is not built");
        const QString data = fx->Home().DataHome() + "/K7 Varnostel a.s./Torva Lindar/Lindar/";
        QVERIFY(QDir().mkpath(data));
        QVERIFY(WriteFile(data + "lindar.ini",
                          QStringLiteral("[TCP]\nIP=127.0.0.1\nPort=%1\nBroadcast=127.255.255.255\n"
                                         "[USR]\nUser=demo\nPass=1234\nLine=21\nAutoLogin=1\n")
                              .arg(fx->Exchange().Port())
                              .toLatin1()));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("DBUS_SESSION_BUS_ADDRESS"); // no bus: nothing reaches the desktop's
        QProcess first, second;
        for (QProcess* p : {&first, &second}) {
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        }
        first.start(exe, {"--dial", "23"});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(Dialled() == QStringList{"23"}, 20000);
        second.start(exe, {"callto:22"});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE(Dialled(), (QStringList{"23", "22"}));
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }

    void handed_over_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("num");
        QTest::addColumn<bool>("prefixes");
        // +420 is this country (the prefix table drops it); the outside line
        // prefix 0 goes in front of a number in global form.
        QTest::newRow("global") << "tel:+420123456789"
                                << "0123456789" << true;
        QTest::newRow("abroad") << "tel:+49-30-1234"
                                << "00049301234" << true; // "+" becomes 00
        QTest::newRow("extension") << "callto:22"
                                   << "22" << true;
        // Without a prefix table the "+" still reaches the exchange as 00.
        QTest::newRow("no prefix table") << "tel:+420123"
                                         << "000420123" << false;
    }
    // A link given to a second start dials in the program already running,
    // lifting the idle line first.
    void handed_over() {
        QFETCH(QString, link);
        QFETCH(QString, num);
        QFETCH(bool, prefixes);
        Login(prefixes);
        TSingleInstance first(Main().DataFolder());
        QVERIFY(first.Acquire());
        Main().AttachInstance(first);
        TSingleInstance second(Main().DataFolder());
        QVERIFY(!second.Acquire(*DialLinkNumber(link)));
        QTRY_COMPARE(Dialled(), QStringList{num});
        QCOMPARE(Acts().first(), QString("SPK 1"));
    }

    // What the running program gets on its socket goes through the same
    // rules: bad requests are refused, an endless line drops the peer.
    void bad_requests_are_refused() {
        Login();
        TSingleInstance first(Main().DataFolder());
        QVERIFY(first.Acquire());
        Main().AttachInstance(first);
        QSignalSpy refused(&first, &TSingleInstance::requestRefused);
        QLocalSocket peer;
        peer.connectToServer(TSingleInstance::ServerName(Main().DataFolder()));
        QVERIFY(peer.waitForConnected(2000));
        peer.write("dial 22;33\nhello\ndial \ndial 23\n");
        QTRY_COMPARE(Dialled(), QStringList{"23"});
        QCOMPARE(refused.size(), 3);
        peer.write(QByteArray(300, '2'));
        QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(refused.size(), 4);
        // A second start writes no line of its own into the request.
        QSignalSpy raised(&first, &TSingleInstance::raiseRequested);
        TSingleInstance second(Main().DataFolder());
        QVERIFY(!second.Acquire("22\ndial 33"));
        QTRY_COMPARE(raised.size(), 1);
        QCOMPARE(refused.size(), 4);
        QCOMPARE(Dialled(), QStringList{"23"});
    }

    // A number from the command line waits for the login, then dials.
    void dial_before_login() {
        fx->Start();
        QVERIFY(!Main().Session().IsOpen());
        QCOMPARE(Main().Outside().DialWhenOpen("22"), TOutsideControl::TResult::Pending);
        QCOMPARE(Main().Outside().PendingDial(), QString("22"));
        QTRY_COMPARE(Dialled(), QStringList{"22"});
        QCOMPARE(Acts().first(), QString("SPK 1"));
        QVERIFY(Main().Outside().PendingDial().isEmpty());
    }

    // Dial and HangUp over D-Bus; the call's state, number and name follow by
    // PropertiesChanged; bad numbers and a closed session get error replies.
    void dbus_commands_and_signals() {
        if (address.isEmpty()) QSKIP(qPrintable(bus.Why()));
        TPropertyWatch watch;
        QDBusConnection client = StartOnBus(watch); // no prefix table
        QVERIFY(client.isConnected());
        QTRY_COMPARE(watch.Last("SessionState"), QString("Open"));
        // What the object offers is what the interface file in the tree says.
        QFile file(qEnvironmentVariable("LINDAR_SOURCE_DIR") + "/dist/dbus/cz.k7varnostel.Lindar.xml");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList documented = Members(QString::fromUtf8(file.readAll()));
        QDBusPendingReply<QString> xml =
            AsyncCall(client, "org.freedesktop.DBus.Introspectable", "Introspect", {});
        QTRY_VERIFY(xml.isFinished());
        QVERIFY(documented.size() >= 8);
        QCOMPARE(Members(xml.value()), documented);
        QTRY_COMPARE(watch.Last("CallState"), QString("REL"));

        QCOMPARE(CallError(client, "Dial", {"22;33"}), QString("cz.k7varnostel.Lindar.Error.BadNumber"));
        QCOMPARE(CallError(client, "Transfer", {"23"}), QString("cz.k7varnostel.Lindar.Error.NoCall"));
        QVERIFY(Dialled().isEmpty());
        QCOMPARE(CallError(client, "Dial", {"22"}), QString());
        QTRY_COMPARE(Dialled(), QStringList{"22"});
        QTRY_VERIFY(watch.Last("CallState") != "REL");
        QTRY_COMPARE(watch.Last("PartyNumber"), QString("22"));
        QTRY_COMPARE(watch.Last("PartyName"), QString("Office")); // the exchange's name of line 22
        QCOMPARE(watch.Last("CallState"), Term().View.CallState);
        QDBusPendingReply<QDBusVariant> got = AsyncCall(client, "org.freedesktop.DBus.Properties", "Get",
                                                        {TOutsideControl::kService, QString("PartyNumber")});
        QTRY_VERIFY(got.isFinished());
        QCOMPARE(got.value().variant().toString(), QString("22"));

        QCOMPARE(CallError(client, "HangUp"), QString());
        QTRY_COMPARE(watch.Last("CallState"), QString("REL"));
        QVERIFY(Acts().contains("SPK 0"));
        // A number in global form reaches the exchange as a link's does: "+" as 00.
        QCOMPARE(CallError(client, "Dial", {"+420 123"}), QString());
        QTRY_COMPARE(Dialled(), (QStringList{"22", "000420123"}));
        QCOMPARE(CallError(client, "HangUp"), QString());
        QTRY_COMPARE(watch.Last("CallState"), QString("REL"));

        QVERIFY(fx->Exchange().Command("drop").startsWith("dropped"));
        QTRY_COMPARE(watch.Last("SessionState"), QString("Closed"));
        QCOMPARE(CallError(client, "HangUp"), QString("cz.k7varnostel.Lindar.Error.NoSession"));
    }

    // A burst of changes within one turn of the event loop goes out as one
    // PropertiesChanged, with the values at its end.
    void dbus_tells_a_burst_once() {
        if (address.isEmpty()) QSKIP(qPrintable(bus.Why()));
        TPropertyWatch watch;
        QVERIFY(StartOnBus(watch).isConnected());
        QTRY_COMPARE(watch.Last("CallState"), QString("REL"));
        const qsizetype before = watch.Changes.size();
        const QByteArray handle = QByteArray::number(Main().Session().Handle());
        for (int i = 0; i <= 20; ++i) {
            const QByteArray unit = "<ans Type=\"STATE\" Handle=\"" + handle + "\" State=\"" +
                                    (i % 2 ? "REL" : "RNG") +
                                    "\" Status=\"0\" Hfree=\"0\" Mic=\"0\" Menu=\"0\" />";
            QVERIFY(Main().Session().Link().Handlers.Route("STATE", unit, unit));
        }
        QCOMPARE(Term().View.CallState, QString("RNG"));
        QTRY_COMPARE(watch.Last("CallState"), QString("RNG"));
        QTest::qWait(200); // nothing more comes
        QCOMPARE(watch.Changes.size() - before, 1);
    }
};

QTEST_MAIN(TestLinksAndDBus)
#include "test_links_and_dbus.moc"
