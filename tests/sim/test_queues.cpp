#include "sim_session.h"

// Calls that wait at the exchange: callers queued at a busy line, calls a
// line holds, the nine park positions, and conferences of three.
class TestQueues : public QObject, TDemoExchange {
    Q_OBJECT

    // The last list of a type as it came: from its opening unit through "</ans>", or its END.
    static QByteArray LastList(const TSimSession* s, const QByteArray& type) {
        const qsizetype at = s->in.lastIndexOf("<ans Type=\"" + type + "\"");
        if (at < 0) return {};
        const qsizetype close = s->in.indexOf('>', at);
        if (s->in.at(close - 1) == '/') return s->in.mid(at, close + 1 - at);
        const qsizetype end = s->in.indexOf("</ans>", at);
        return end < 0 ? QByteArray() : s->in.mid(at, end + 6 - at);
    }
    static QByteArray Head(const TSimSession* s, const char* type) {
        return "<ans Type=\"" + QByteArray(type) + "\" Handle=\"" + s->handle + "\" Act=\"ACT\">";
    }
    QByteArray State(int port) const { return sim->Calls->State(port); }
    // An outside caller rings line 21 and is answered.
    void Answered(TSimSession* a, const char* number, const char* name) {
        QCOMPARE(sim->Command(QStringLiteral("ring 21 %1 \"%2\"").arg(number, name)), QString("ringing 21"));
        a->Comm("SPK");
        QTRY_COMPARE(State(0), QByteArray("CAL"));
    }

private slots:
    void init() {
        QVERIFY(Load());
        // Nine outside lines, so that every park position can hold a call.
        for (int i = 3; i <= 9; ++i)
            sim->Scenario.Ports.append({"CO" + QByteArray::number(i), "CO", {}, "0", "Outside", {}, 0});
        sim->Scenario.Calls.AnswerDelay = 0;
        sim->Scenario.Calls.TariffPulse = 0;
        QVERIFY(Listen());
    }
    void cleanup() { Reset(); }

    // A second caller waits at the busy line and can be taken from the list;
    // the call in progress is held, and comes back the same way.
    void waiting_caller_is_taken() {
        TSimSession* a = Open("21");
        QVERIFY(a);
        Answered(a, "0601234567", "Alpha");
        a->in.clear();
        QCOMPARE(sim->Command("ring 21 0257000111 \"Beta\""), QString("queued at 1"));
        QTRY_VERIFY(a->in.contains("</ans>"));
        QCOMPARE(LastList(a, "RING"), Head(a, "RING") +
                                          "<call Pos=\"1\" Port=\"CO2\" Cid=\"0257000111\" PBXName=\"Beta\" "
                                          "Dest=\"21\" DestName=\"Reception\" /></ans>");
        QCOMPARE(State(0), QByteArray("CAL"));
        // A session that opens now hears of the waiting caller.
        TSimSession* late = sessions.Open(*sim, "21");
        QVERIFY(late);
        QTRY_VERIFY(late->in.contains("PBXName=\"Beta\""));
        a->in.clear();
        a->Req("RING", "Act=\"GET\" Port=\"CO2\"");
        QTRY_VERIFY(a->in.contains("<party Cid=\"0257000111\" PBXName=\"Beta\" Port=\"CO2\" />"));
        QTRY_COMPARE(LastList(a, "RING"), "<ans Type=\"RING\" Handle=\"" + a->handle + "\" Act=\"END\" />");
        QCOMPARE(LastList(a, "HOLD"),
                 Head(a, "HOLD") +
                     "<hold Pos=\"1\" Cid=\"0601234567\" PBXName=\"Alpha\" Port=\"CO1\" /></ans>");
        QCOMPARE(State(0), QByteArray("CAL"));
        // Taking the held call back holds the other.
        a->in.clear();
        a->Req("HOLD", "Act=\"GET\" Port=\"CO1\"");
        QTRY_VERIFY(a->in.contains("<party Cid=\"0601234567\" PBXName=\"Alpha\" Port=\"CO1\" />"));
        QCOMPARE(LastList(a, "HOLD"),
                 Head(a, "HOLD") +
                     "<hold Pos=\"1\" Cid=\"0257000111\" PBXName=\"Beta\" Port=\"CO2\" /></ans>");
        // A held caller who hangs up leaves the list.
        QCOMPARE(sim->Command("hangup"), QString("hung up 2"));
        QTRY_COMPARE(LastList(a, "HOLD"), "<ans Type=\"HOLD\" Handle=\"" + a->handle + "\" Act=\"END\" />");
    }

    // When the line is free again, the first caller waiting rings it.
    void waiting_caller_rings_next() {
        TSimSession* a = Open("21");
        QVERIFY(a);
        Answered(a, "0601234567", "Alpha");
        QCOMPARE(sim->Command("ring 21 0257000111 \"Beta\""), QString("queued at 1"));
        QCOMPARE(sim->Command("ring 21 0775123456 \"\""), QString("queued at 2"));
        a->in.clear();
        a->Comm("SPK", "State=\"0\"");
        QTRY_COMPARE(State(0), QByteArray("RNG"));
        QTRY_VERIFY(a->in.contains("<call Pos=\"0\" Port=\"CO2\" Cid=\"0257000111\""));
        QVERIFY(LastList(a, "RING").contains("<call Pos=\"1\" Port=\"CO3\" Cid=\"0775123456\""));
        a->Comm("SPK");
        QTRY_COMPARE(State(0), QByteArray("CAL"));
        QTRY_VERIFY(a->in.contains("<party Cid=\"0257000111\""));
    }

    // Every one of the nine positions parks a call; all sessions see the
    // list, and another line picks a call up from it.
    void nine_park_positions() {
        TSimSession* a = Open("21");
        TSimSession* b = Open("22");
        QVERIFY(a && b);
        for (int pos = 1; pos <= 9; ++pos) {
            Answered(a, qPrintable("06000000" + QString::number(pos)),
                     qPrintable("Caller " + QString::number(pos)));
            if (pos % 2)
                a->Comm("PARK"); // the first free position
            else
                a->Req("PARK", "Act=\"SET\" Pos=\"" + QByteArray::number(pos) + "\"");
            QTRY_COMPARE(State(0), QByteArray("REL"));
        }
        QTRY_VERIFY(b->in.contains("<park Pos=\"9\""));
        const QByteArray list = LastList(b, "PARK");
        for (int pos = 1; pos <= 9; ++pos)
            QVERIFY2(list.contains("<park Pos=\"" + QByteArray::number(pos) + "\" Cid=\"06000000" +
                                   QByteArray::number(pos) + "\" PBXName=\"Caller " +
                                   QByteArray::number(pos) + "\" />"),
                     list.constData());
        QVERIFY(list.startsWith(Head(b, "PARK")));
        // Every outside line holds a parked call now, and says so in the port states.
        QTRY_COMPARE(Veld::GetAttribute(b->Last("STATES"), "States").mid(8 * 12, 4), QByteArray("0EFF"));
        const QByteArray states = Veld::GetAttribute(b->Last("STATES"), "States");
        for (int port = 4; port < 13; ++port) // CO1 to CO9
            QCOMPARE(states.mid(8 * port, 4), QByteArray("0EFF"));
        QCOMPARE(sim->Command("ring 21 0601 \"X\""), QString("no free trunk"));
        b->in.clear();
        b->Req("PARK", "Act=\"GET\" Pos=\"4\"");
        QTRY_COMPARE(State(1), QByteArray("CAL"));
        QTRY_VERIFY(b->in.contains("<party Cid=\"060000004\" PBXName=\"Caller 4\" Port=\"CO4\" />"));
        QTRY_VERIFY(!LastList(a, "PARK").contains("Pos=\"4\"") && LastList(a, "PARK").contains("Pos=\"5\""));
        // The freed position takes a call again.
        b->Req("PARK", "Act=\"SET\" Pos=\"4\"");
        QTRY_COMPARE(State(1), QByteArray("REL"));
        QTRY_VERIFY(LastList(a, "PARK").contains("<park Pos=\"4\" Cid=\"060000004\""));
    }

    // Requests that cannot be done are answered so, and change nothing.
    void refused_requests_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("ret");
        QTest::newRow("park without a call")
            << QByteArray("PARK") << QByteArray("Act=\"SET\" Pos=\"1\"") << QByteArray("NOCALL");
        QTest::newRow("park position 0")
            << QByteArray("PARK") << QByteArray("Act=\"SET\" Pos=\"0\"") << QByteArray("BADPOS");
        QTest::newRow("park position 10")
            << QByteArray("PARK") << QByteArray("Act=\"GET\" Pos=\"10\"") << QByteArray("BADPOS");
        QTest::newRow("empty position")
            << QByteArray("PARK") << QByteArray("Act=\"GET\" Pos=\"2\"") << QByteArray("EMPTY");
        QTest::newRow("hold without a call")
            << QByteArray("HOLD") << QByteArray("Act=\"SET\"") << QByteArray("NOCALL");
        QTest::newRow("no such held call")
            << QByteArray("HOLD") << QByteArray("Act=\"GET\" Port=\"CO5\"") << QByteArray("NOCALL");
        QTest::newRow("no such caller")
            << QByteArray("RING") << QByteArray("Act=\"GET\" Port=\"CO5\"") << QByteArray("NOCALL");
        QTest::newRow("unknown act") << QByteArray("RING") << QByteArray("Act=\"TAKE\"")
                                     << QByteArray("BADACT");
    }
    void refused_requests() {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, ret);
        TSimSession* a = Open("21");
        TSimSession* w = Open("22", "watcher", "look");
        QVERIFY(a && w);
        a->Req(type, request);
        QTRY_VERIFY(!a->Last(type).isEmpty());
        QCOMPARE(Veld::GetAttribute(a->Last(type), "Ret"), ret);
        QCOMPARE(State(0), QByteArray("REL"));
        // Without the command right nothing is moved at all.
        w->Req(type, request);
        QTRY_VERIFY(!w->Last(type).isEmpty());
        QCOMPARE(Veld::GetAttribute(w->Last(type), "Ret"), ret == "BADACT" ? ret : QByteArray("BADRIGHTS"));
    }

    // Three talk after a consultation, by the conference key or by the
    // conference digits after a flash; when one leaves the other two go on.
    void conference_of_three_data() {
        QTest::addColumn<bool>("byDigits");
        QTest::newRow("conference key") << false;
        QTest::newRow("flash and #0") << true;
    }
    void conference_of_three() {
        QFETCH(bool, byDigits);
        TSimSession* a = Open("21");
        TSimSession* b = Open("22");
        QVERIFY(a && b);
        Answered(a, "0601234567", "Alpha");
        a->Comm("DIAL", "Num=\"F22\"");
        QTRY_COMPARE(State(1), QByteArray("RNG"));
        b->Comm("SPK");
        QTRY_COMPARE(State(1), QByteArray("CAL"));
        // A consultation takes no other call: both parties would be lost.
        a->Req("HOLD", "Act=\"GET\" Port=\"CO9\"");
        QTRY_VERIFY(!a->Last("HOLD").isEmpty());
        QCOMPARE(Veld::GetAttribute(a->Last("HOLD"), "Ret"), QByteArray("BUSY"));
        a->in.clear();
        if (byDigits)
            a->Comm("DIAL", "Num=\"F#0\"");
        else
            a->Comm("CONF");
        QTRY_VERIFY(
            LastList(a, "CALL").contains("<party Cid=\"22\" PBXName=\"Office\" Port=\"IL2\" />"
                                         "<party Cid=\"0601234567\" PBXName=\"Alpha\" Port=\"CO1\" />"));
        // The other line leaves; the outside caller stays with 21.
        a->in.clear();
        b->Comm("SPK", "State=\"0\"");
        QTRY_COMPARE(State(1), QByteArray("REL"));
        QTRY_VERIFY(a->in.contains("<party Cid=\"0601234567\" PBXName=\"Alpha\" Port=\"CO1\" />"));
        QCOMPARE(State(0), QByteArray("CAL"));
    }
};

QTEST_MAIN(TestQueues)
#include "test_queues.moc"
