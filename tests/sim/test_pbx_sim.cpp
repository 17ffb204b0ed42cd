#include "platform/code_page.h"
#include "sim_session.h"

#include <QSignalSpy>
#include <QTemporaryDir>

// The stand-in exchange as a client meets it: login, the port table and the
// line's settings as the client reads them, rights, and the control port.
class TestPbxSim : public QObject {
    Q_OBJECT

    std::unique_ptr<TPbxSim> sim;
    TSimSessions sessions;

    static QString DemoFile() { return QString(qgetenv("LINDAR_SOURCE_DIR")) + "/data/Scenarios/demo.ini"; }

private slots:
    void init() {
        sim = std::make_unique<TPbxSim>();
        QVERIFY(sim->Scenario.Load(DemoFile()));
        QVERIFY(sim->Listen(QHostAddress::LocalHost));
    }
    void cleanup() {
        sessions.All.clear();
        sim.reset();
    }

    // The client writes user, password and line as they are, with only the
    // double quote and the angle brackets as character references.
    void login_takes_the_values_as_sent_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("pass");
        QTest::addColumn<QByteArray>("wireName");
        QTest::addColumn<QByteArray>("wirePass");
        QTest::newRow("ampersand") << QByteArray("r&d") << QByteArray("a&b") << QByteArray("r&d")
                                   << QByteArray("a&b");
        QTest::newRow("looks like a reference")
            << QByteArray("x&amp;y") << QByteArray("&#65;") << QByteArray("x&amp;y") << QByteArray("&#65;");
        QTest::newRow("quote and brackets") << QByteArray("say\"hi") << QByteArray("<pw>")
                                            << QByteArray("say&#34;hi") << QByteArray("&#60;pw&#62;");
        QTest::newRow("code page letters") << QByteArray("\x8a\xe8") << QByteArray("p\xe1ss")
                                           << QByteArray("\x8a\xe8") << QByteArray("p\xe1ss");
    }
    void login_takes_the_values_as_sent() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, pass);
        QFETCH(QByteArray, wireName);
        QFETCH(QByteArray, wirePass);
        TSimUser u;
        u.Name = name;
        u.Pass = pass;
        sim->Scenario.Users.append(u);
        TSimSession* s = sessions.Open(*sim, "21", wireName, wirePass);
        QVERIFY(s);
        QCOMPARE(Veld::GetAttribute(s->opened, "Ret"), QByteArray("OK"));
        // The same password decoded as text is another password.
        TSimSession* wrong = sessions.Open(*sim, "21", wireName, wirePass + "x");
        QVERIFY(wrong);
        QCOMPARE(Veld::GetAttribute(wrong->opened, "Ret"), QByteArray("BADPASS"));
    }

    // Port names and descriptions go out in the code page, as the client's
    // plain attribute read takes them.
    void port_texts_go_out_raw() {
        sim->Scenario.Ports[0].Name = "Recepce \xe8\xed"
                                      "slo & spol."; // "čí" in windows-1250
        sim->Scenario.Ports[0].Dsc = "CEC \x9a";
        TSimSession* s = sessions.Open(*sim, "21");
        QVERIFY(s);
        s->socket.write("<req Type=\"PBXINFO\" />");
        QTRY_VERIFY(s->in.contains("</ans>"));
        QVERIFY(s->in.contains("<port Port=\"IL1\" Type=\"SYS\" Dsc=\"CEC \x9a\" Num=\"21\" "
                               "Name=\"Recepce \xe8\xedslo & spol.\" Grp=\"1\" />"));
        s->Req("SYSINFO", "Act=\"GET\"");
        QTRY_VERIFY(!s->Last("SYSINFO").isEmpty());
        QCOMPARE(Veld::GetAttribute(s->Last("SYSINFO"), "Dsc"), QByteArray("CEC \x9a"));
    }

    // A text the exchange cannot send in an attribute stops the scenario at load.
    void scenario_with_markup_in_texts_is_refused_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("where");
        QTest::newRow("name with >") << QByteArray("[Ports]\nCount=1\n[Port1]\nPort=IL1\nNum=21\nName=A>B\n")
                                     << "[Port1] Name";
        QTest::newRow("description with a quote")
            << QByteArray("[Ports]\nCount=2\n[Port1]\nNum=21\n[Port2]\nNum=22\nDsc=CEC \"x\"\n")
            << "[Port2] Dsc";
        QTest::newRow("model with <") << QByteArray("[Pbx]\nModel=<TORVA>\n") << "[Pbx] Model";
        QTest::newRow("forwarding with >")
            << QByteArray("[Ports]\nCount=1\n[Port1]\nNum=21\n[Line21]\nCFU=>22\n") << "[Line21] CFU";
    }
    void scenario_with_markup_in_texts_is_refused() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, where);
        QTemporaryDir dir;
        QFile f(dir.filePath("bad.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
        f.close();
        TScenario s;
        QVERIFY(!s.Load(f.fileName()));
        QVERIFY2(s.Error.contains(where), qPrintable(s.Error));
        QVERIFY2(s.Error.contains(f.fileName()), qPrintable(s.Error));
        // A file that is not there says so too.
        QVERIFY(!s.Load(dir.filePath("none.ini")));
        QVERIFY(s.Error.contains("none.ini"));
        QVERIFY(s.Load(DemoFile()));
        QVERIFY(s.Error.isEmpty());
    }

    // Right after OPEN the exchange tells the line's call state and the port
    // states, as it does after every change.
    void open_describes_the_line() {
        TSimSession* s = sessions.Open(*sim, "21");
        QVERIFY(s);
        QTRY_VERIFY(!s->Last("STATES").isEmpty());
        QCOMPARE(s->Last("STATE"), "<ans Type=\"STATE\" Handle=\"" + s->handle +
                                       "\" State=\"REL\" Status=\"0\" Hfree=\"0\" Mic=\"0\" Menu=\"0\" />");
        QCOMPARE(Veld::GetAttribute(s->Last("STATES"), "States").size(), 6 * 8);
        QCOMPARE(Veld::GetAttribute(s->Last("STATES"), "Handle"), s->handle);
        // A second session on a busy line learns the call in progress.
        s->Comm("SPK");
        QTRY_COMPARE(sim->Calls->State(0), QByteArray("PCK"));
        TSimSession* second = sessions.Open(*sim, "21");
        QVERIFY(second);
        QTRY_VERIFY(!second->Last("STATES").isEmpty());
        QCOMPARE(Veld::GetAttribute(second->Last("STATE"), "State"), QByteArray("PCK"));
        QCOMPARE(Veld::GetAttribute(second->Last("STATE"), "Hfree"), QByteArray("1"));
        QCOMPARE(Veld::GetAttribute(second->Last("STATES"), "States").left(4), QByteArray("05FF"));
        // A refused login hears nothing of the line.
        TSimSession* refused = sessions.Open(*sim, "21", "demo", "0000");
        QVERIFY(refused);
        refused->socket.write("<req Type=\"LIVE\" Handle=\"-1\" />");
        QTRY_VERIFY(refused->in.contains("Type=\"LIVE\""));
        QVERIFY(!refused->in.contains("STATE"));
    }

    // The microphone is on until the user mutes it.
    void line_starts_unmuted() {
        TSimSession* s = sessions.Open(*sim, "21");
        QVERIFY(s);
        s->Comm("SPK");
        QTRY_COMPARE(Veld::GetAttribute(s->Last("STATE"), "State"), QByteArray("PCK"));
        QCOMPARE(Veld::GetAttribute(s->Last("STATE"), "Mic"), QByteArray("0"));
        s->Comm("MUTE");
        QTRY_COMPARE(Veld::GetAttribute(s->Last("STATE"), "Mic"), QByteArray("1"));
        // Hanging up ends the muting too.
        s->Comm("SPK", "State=\"0\"");
        QTRY_COMPARE(Veld::GetAttribute(s->Last("STATE"), "State"), QByteArray("REL"));
        QCOMPARE(Veld::GetAttribute(s->Last("STATE"), "Mic"), QByteArray("0"));
    }

    // Settings are written only with the command right; a refusal says so and
    // repeats the stored values, so a client that takes them keeps the truth.
    void settings_need_the_command_right_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("set");
        QTest::addColumn<QByteArray>("stored"); // in the refusal, unchanged
        QTest::newRow("key table") << QByteArray("SYSINFO")
                                   << QByteArray("Act=\"SET\" Dss=\"0102\" Flg=\"DND\"")
                                   << QByteArray("Dss=\"01000101");
        QTest::newRow("forwarding") << QByteArray("PARAM")
                                    << QByteArray("Act=\"SET\" What=\"IL-FORW\" CFU=\"24\" CFB=\"-\"")
                                    << QByteArray("What=\"IL-FORW\" CFU=\"-\" CFB=\"-\"");
        QTest::newRow("mobility") << QByteArray("ME") << QByteArray("Act=\"SET\" Text=\"Car\" Num=\"0777\"")
                                  << QByteArray("Text=\"\" Call=\"\"");
    }
    void settings_need_the_command_right() {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, set);
        QFETCH(QByteArray, stored);
        TSimSession* w = sessions.Open(*sim, "22", "watcher", "look");
        TSimSession* other = sessions.Open(*sim, "22");
        QVERIFY(w && other);
        QCOMPARE(Veld::GetAttribute(w->opened, "Attr"), QByteArray("STS"));
        const TSimLineSettings before = sim->Scenario.Lines[1];
        w->Req(type, set);
        QTRY_VERIFY(!w->Last(type).isEmpty());
        const QByteArray refusal = w->Last(type);
        QVERIFY2(refusal.startsWith("<ans Type=\"" + type + "\" Handle=\"" + w->handle +
                                    "\" Act=\"SET\" Ret=\"BADRIGHTS\""),
                 refusal.constData());
        QVERIFY2(refusal.contains(stored), refusal.constData());
        // Nothing was stored, and the line's other sessions heard of no change.
        const TSimLineSettings& after = sim->Scenario.Lines[1];
        QCOMPARE(after.Dss, before.Dss);
        QCOMPARE(after.Flg, before.Flg);
        QCOMPARE(after.CFU, before.CFU);
        QCOMPARE(after.MeText, before.MeText);
        QCOMPARE(after.MeNum, before.MeNum);
        other->Req("LIVE", "");
        QTRY_VERIFY(other->in.contains("Type=\"LIVE\""));
        QVERIFY(!other->in.contains("Act=\"CHG\""));
        // With the right the same request is taken.
        other->Req(type, set);
        QTRY_VERIFY(other->in.contains("Act=\"CHG\""));
    }

    // A control command gets its answer and the connection ends, so a tool
    // such as nc returns.
    void control_port_answers_and_closes() {
        QVERIFY(sim->ListenControl(QHostAddress::LocalHost));
        QTcpSocket c;
        c.connectToHost(QHostAddress::LocalHost, sim->ControlPort());
        QVERIFY(c.waitForConnected(5000));
        QSignalSpy closed(&c, &QTcpSocket::disconnected);
        c.write("ready 0\n");
        QVERIFY(closed.wait(5000));
        QCOMPARE(c.readAll(), QByteArray("not ready\n"));
        QVERIFY(!sim->Scenario.Ready);
        // Two lines in one go get two answers; a line in pieces waits for its end.
        QTcpSocket d;
        d.connectToHost(QHostAddress::LocalHost, sim->ControlPort());
        QVERIFY(d.waitForConnected(5000));
        QSignalSpy dClosed(&d, &QTcpSocket::disconnected);
        d.write("rea");
        d.flush();
        QTest::qWait(50);
        d.write("dy 1\nready 0\n");
        QVERIFY(dClosed.wait(5000));
        QCOMPARE(d.readAll(), QByteArray("ready\nnot ready\n"));
    }
};

QTEST_MAIN(TestPbxSim)
#include "test_pbx_sim.moc"
