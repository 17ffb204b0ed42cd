#include "platform/ini_file.h"
#include "sim_session.h"

// The stand-in exchange's calls, driven by raw sessions on its lines.
class TestCallModel : public QObject {
    Q_OBJECT

    using TSession = TSimSession;
    std::unique_ptr<TPbxSim> sim;
    TSimSessions sessions;

    TSession* Open(const QByteArray& line, const QByteArray& user = "demo", const QByteArray& pass = "1234") {
        TSession* s = sessions.Open(*sim, line, user, pass);
        if (s) s->in.clear();
        return s;
    }
    static void Req(TSession* s, const QByteArray& type, const QByteArray& rest) { s->Req(type, rest); }
    static void Comm(TSession* s, const QByteArray& act, const QByteArray& more = {}) { s->Comm(act, more); }
    static QByteArray LastStates(const TSession* s) {
        const qsizetype at = s->in.lastIndexOf("<ans Type=\"STATES\"");
        return at < 0 ? QByteArray() : Veld::GetAttribute(s->in.mid(at), "States");
    }
    QByteArray State(int port) const { return sim->Calls->State(port); }

private slots:
    void init() {
        sim = std::make_unique<TPbxSim>();
        QVERIFY(sim->Scenario.Load(QString(qgetenv("LINDAR_SOURCE_DIR")) + "/data/Scenarios/demo.ini"));
        sim->Scenario.Calls.AnswerDelay = 0;
        sim->Scenario.Calls.TariffPulse = 0;
        QVERIFY(sim->Listen(QHostAddress::LocalHost));
    }
    void cleanup() {
        sessions.All.clear();
        sim.reset();
    }

    void transfer_by_flash_hands_the_call_over() {
        TSession* a = Open("21");
        TSession* b = Open("22");
        TSession* c = Open("24");
        QVERIFY(a && b && c);
        Comm(a, "DIAL", "Num=\"22\"");
        QTRY_COMPARE(State(1), QByteArray("RNG"));
        QCOMPARE(State(0), QByteArray("DIA"));
        Comm(b, "SPK");
        QTRY_COMPARE(State(0), QByteArray("CAL"));
        QCOMPARE(State(1), QByteArray("CAL"));
        // Flash holds the far end; the number dialled next rings.
        Comm(a, "DIAL", "Num=\"F24\"");
        QTRY_COMPARE(State(3), QByteArray("RNG"));
        QCOMPARE(State(1), QByteArray("WTG"));
        QTRY_VERIFY(c->in.contains("Cid=\"21\""));
        c->in.clear();
        // Hanging up while it rings hands the held party to the ringing line.
        Comm(a, "SPK", "State=\"0\"");
        QTRY_VERIFY(c->in.contains("Cid=\"22\" PBXName=\"Office\""));
        QCOMPARE(State(0), QByteArray("REL"));
        Comm(c, "SPK");
        QTRY_COMPARE(State(3), QByteArray("CAL"));
        QCOMPARE(State(1), QByteArray("CAL"));
        QTRY_VERIFY(b->in.contains("<party Cid=\"24\" PBXName=\"Director\" Port=\"IL4\" />"));
    }

    void cancel_during_a_transfer_returns_to_the_held_party() {
        TSession* a = Open("21");
        TSession* b = Open("22");
        QVERIFY(a && b);
        QCOMPARE(sim->Command("ring 21 0601234567 \"Alpha\""), QString("ringing 21"));
        Comm(a, "SPK");
        QTRY_COMPARE(State(0), QByteArray("CAL"));
        Comm(a, "DIAL", "Num=\"F22\"");
        QTRY_COMPARE(State(1), QByteArray("RNG"));
        a->in.clear();
        Comm(a, "CANC");
        QTRY_COMPARE(State(1), QByteArray("REL"));
        QTRY_COMPARE(State(0), QByteArray("CAL"));
        QTRY_VERIFY(a->in.contains("Cid=\"0601234567\" PBXName=\"Alpha\" Port=\"CO1\""));
        // The outside call still holds its trunk.
        QTRY_COMPARE(LastStates(a).mid(32, 8), QByteArray("02000000"));
    }

    // What a line reports to its sessions when a call is set up.
    void port_states_and_lists_data() {
        QTest::addColumn<QByteArray>("dial");
        QTest::addColumn<QByteArray>("states");   // the first two ports
        QTest::addColumn<QByteArray>("dialList"); // the party unit to the caller
        QTest::newRow("internal") << QByteArray("Act=\"DIAL\" Num=\"22\"") << QByteArray("0501000001000000")
                                  << QByteArray("<party Cid=\"22\" PBXName=\"Office\" Port=\"IL2\" />");
        QTest::newRow("DSS key") << QByteArray("Act=\"DSS1\"") << QByteArray("0501000001000000")
                                 << QByteArray("<party Cid=\"22\" PBXName=\"Office\" Port=\"IL2\" />");
        QTest::newRow("outside") << QByteArray("Act=\"DIAL\" Num=\"0777\"")
                                 << QByteArray("05FF0000") + "00FF0000" << QByteArray();
    }
    void port_states_and_lists() {
        QFETCH(QByteArray, dial);
        QFETCH(QByteArray, states);
        QFETCH(QByteArray, dialList);
        sim->Scenario.Calls.DialTimeout = 50;
        TSession* a = Open("21");
        QVERIFY(a);
        Req(a, "COMM", dial);
        if (!dialList.isEmpty())
            QTRY_VERIFY(a->in.contains(dialList));
        else
            QTRY_VERIFY(a->in.contains("<party Cid=\"777\" PBXName=\"\" Port=\"CO1\" />"));
        QTRY_COMPARE(LastStates(a).left(16), states);
        QCOMPARE(LastStates(a).size(), 6 * 8);
        if (dialList.isEmpty())
            QTRY_COMPARE(LastStates(a).mid(32, 8), QByteArray("05000000")); // CO1 taken by port 0
    }

    // Settings a session writes reach the other sessions of the line as CHG.
    void line_settings_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("set");
        QTest::addColumn<QByteArray>("change");
        QTest::newRow("key table") << QByteArray("SYSINFO")
                                   << QByteArray("Act=\"SET\" Dss=\"0102\" Flg=\"DND\" Key=\"7\"")
                                   << QByteArray("Act=\"CHG\" Dss=\"0102\" Flg=\"DND\" Key=\"7\"");
        QTest::newRow("forwarding") << QByteArray("PARAM")
                                    << QByteArray("Act=\"SET\" What=\"IL-FORW\" CFU=\"24\"")
                                    << QByteArray("Act=\"CHG\" What=\"IL-FORW\" CFU=\"24\" CFB=\"22\"");
        QTest::newRow("mobility") << QByteArray("ME")
                                  << QByteArray("Act=\"SET\" Text=\"Car\" Day=\"1\" Num=\"0777\"")
                                  << QByteArray("Act=\"CHG\" Text=\"Car\" Call=\"\" Night=\"0\" Day=\"1\"");
        // The text comes as typed and goes back as a text attribute.
        QTest::newRow("mobility text as typed") << QByteArray("ME") << QByteArray("Act=\"SET\" Text=\"R&D\"")
                                                << QByteArray("Act=\"CHG\" Text=\"R&amp;D\" Call=\"\"");
    }
    void line_settings() {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, set);
        QFETCH(QByteArray, change);
        TSession* a = Open("21");
        TSession* b = Open("21");
        TSession* other = Open("22");
        QVERIFY(a && b && other);
        Req(a, type, set);
        QTRY_VERIFY(b->in.contains(change));
        // A later GET gives the stored values; another line keeps its own.
        Req(other, type, "Act=\"GET\" What=\"IL-FORW\"");
        QTRY_VERIFY(other->in.contains("Act=\"GET\""));
        QVERIFY(!other->in.contains(change.mid(change.indexOf(' '))));
        Req(b, type, "Act=\"GET\" What=\"IL-FORW\"");
        QByteArray got = change;
        got.replace("Act=\"CHG\"", "Act=\"GET\"");
        QTRY_VERIFY(b->in.contains(got));
    }

    void commands_need_the_command_right() {
        TSession* w = Open("22", "watcher", "look");
        QVERIFY(w);
        Comm(w, "DIAL", "Num=\"24\"");
        Req(w, "LIVE", "");
        QTRY_VERIFY(w->in.contains("Type=\"LIVE\""));
        QCOMPARE(State(1), QByteArray("REL"));
        QCOMPARE(State(3), QByteArray("REL"));
    }

    // The demo caller hangs up its own call, not the next one the line makes.
    void demo_timers_end_only_their_call() {
        sim->Scenario.Calls.DemoEvery = 20;
        sim->Scenario.Calls.DemoGiveUp = 100000;
        sim->Scenario.Calls.DemoHangUp = 600;
        sim->Scenario.Calls.DialTimeout = 20;
        sim->Scenario.Calls.AnswerDelay = 20;
        QStringList trace; // with the line's state when it was written
        connect(sim.get(), &TPbxSim::traced, this,
                [&](const QString& line) { trace << line + " / " + QString(State(0)); });
        TSession* a = Open("21");
        QVERIFY(a);
        sim->Calls->StartDemo();
        QTRY_COMPARE(State(0), QByteArray("RNG"));
        // Answered and ended at once; the line calls out before the caller's timer runs.
        Comm(a, "SPK");
        Comm(a, "SPK", "State=\"0\"");
        Comm(a, "DIAL", "Num=\"0777\"");
        QTRY_COMPARE(State(0), QByteArray("CAL"));
        QTRY_VERIFY_WITH_TIMEOUT(trace.contains("demo call 1 was over / CAL"), 10000);
        QVERIFY(a->in.contains("<party Cid=\"777\""));
        // The demo caller of a call still going hangs up.
        Comm(a, "SPK", "State=\"0\"");
        QTRY_COMPARE(State(0), QByteArray("RNG"));
        Comm(a, "SPK");
        QTRY_COMPARE(State(0), QByteArray("CAL"));
        QTRY_VERIFY_WITH_TIMEOUT(trace.contains("demo call 2 ends / REL"), 10000);
    }

    // The demo line's key table carries the keys this exchange lights for a
    // call and for the menu, and their names in the language files say so.
    void demo_lamps_agree_with_the_key_names() {
        TSession* a = Open("21");
        QVERIFY(a);
        Req(a, "SYSINFO", "Act=\"GET\"");
        QTRY_VERIFY(!a->Last("SYSINFO").isEmpty());
        const QByteArray dss = Veld::GetAttribute(a->Last("SYSINFO"), "Dss");
        QList<int> functions;
        for (qsizetype i = 0; i + 4 <= dss.size(); i += 4)
            if (dss.mid(i, 2) == "02") functions << dss.mid(i + 2, 2).toInt(nullptr, 16);
        // The lamps a ringing call lights, in the order of the cadence text.
        QCOMPARE(sim->Command("ring 21 0601234567 \"Alpha\""), QString("ringing 21"));
        QTRY_VERIFY(a->Last("SYSLED").contains("GF"));
        const QByteArrayList cad = Veld::GetAttribute(a->Last("SYSLED"), "Cad").split('-');
        const int order[8] = {23, 26, 28, 32, 0, 21, 22, 24};
        QList<int> lit;
        for (int i = 0; i < 8; ++i)
            if (cad.value(i) != "OFF") lit << order[i];
        QCOMPARE(lit, QList<int>{21});
        QVERIFY(functions.contains(21));
        QVERIFY(functions.contains(25)); // the menu key, lit while the terminal is in its menu
        const TIniFile eng(QString(qgetenv("LINDAR_SOURCE_DIR")) + "/data/LindarLg.eng");
        auto name = [&eng](int f) {
            return eng.ReadString("Texty", QString::number(121000 + f - 21), QString());
        };
        QCOMPARE(name(25), QString("Menu"));
        QVERIFY(name(21) != name(25));
    }

    void day_night_by_control_reaches_the_group() {
        TSession* a = Open("21");
        QVERIFY(a);
        Req(a, "DN", "Act=\"GET\"");
        QTRY_VERIFY(a->in.contains("Act=\"GET\" Grp=\"1\" State=\"D\""));
        QCOMPARE(sim->Command("dn 1 N"), QString("group 1 N"));
        QTRY_VERIFY(a->in.contains("Act=\"CHG\" Grp=\"1\" State=\"N\""));
        QCOMPARE(sim->Command("dn 3 N"), QString("dn <1|2> <D|N>"));
    }
};

QTEST_MAIN(TestCallModel)
#include "test_call_model.moc"
