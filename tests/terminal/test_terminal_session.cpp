#include "common/texts.h"
#include "link/codec.h"
#include "terminal/lamp.h"
#include "terminal/memory_face.h"
#include "terminal/terminal_session.h"
#include "terminal/unit_reader.h"

#include <QTest>
#include <QTimer>

namespace {
TMemoryFace Face() {
    return TMemoryFace({"LabelDISP", "LabelSTAT", "LabelDEST", "LabelKEYS"});
}

int SysInfoSets(const TMemoryHost& host) {
    int n = 0;
    for (const TRequest& r : host.Sent)
        if (r.Value("Type") == "SYSINFO" && r.Value("Act") == "SET") ++n;
    return n;
}

// A session on line 21 whose key table came: key 0 function 23, key 1 DSS of
// line 21, and the exchange's cadences lighting function 23 and 26.
struct TKeySession {
    TMemoryFace face = Face();
    TMemoryHost host;
    TTerminalSession s{face, face, host};
    explicit TKeySession(bool commandRight = true) {
        apply(R"(<ans Type="PBXINFO" Pbx="X">)");
        apply(R"(<ans Type="PBXINFO" Pbx="X"><port Port="IL1" Num="21" Dsc="CEC" />)",
              R"(<port Port="IL1" Num="21" Dsc="CEC" />)");
        s.Opened(7, 0, false, commandRight, "SYS");
        s.TimerLed->stop();
        apply(R"(<ans Type="SYSINFO" Act="GET" Dss="02170100" Dsc="CEC" />)");
        apply(R"(<ans Type="SYSLED" Act="GET" Cad="RON-GON" />)");
        host.Sent.clear();
    }
    void apply(const QByteArray& text, const QByteArray& unit = {}) {
        s.Dispatch(QString::fromLatin1(Veld::GetAttribute(text, "Type")), text, unit.isEmpty() ? text : unit);
    }
};
} // namespace

// Received elements read from their units and applied with what follows them:
// lamps, key labels, the destination timer and the commands' call state.
class TestTerminalSession : public QObject {
    Q_OBJECT

private slots:
    void reader_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("unit");
        QTest::addColumn<QString>("act");      // marked
        QTest::addColumn<QString>("cid");      // joined text
        QTest::addColumn<QString>("unitPort"); // unit alone
        QTest::addColumn<int>("grp");          // unit alone, number
        QTest::addColumn<bool>("end");
        const QByteArray open = R"(<ans Type="CALL" Handle="7" Act="ACT">)";
        const QByteArray party = R"(<party Cid="25" PBXName="A&#38;B" Port="IL5" Grp="x" />)";
        QTest::newRow("opening unit") << open << open << "ACT"
                                      << ""
                                      << "" << -1 << false;
        QTest::newRow("party in the list") << open + party << party << "ACT"
                                           << "25"
                                           << "IL5" << -1 << false;
        QTest::newRow("closing unit") << open + "</ans>" << QByteArray("</ans>") << "/ACT"
                                      << ""
                                      << "" << -1 << true;
        QTest::newRow("single element") << QByteArray(R"(<ans Type="PBXINFO" Port="CO1" Grp="2" />)")
                                        << QByteArray(R"(<ans Type="PBXINFO" Port="CO1" Grp="2" />)") << ""
                                        << ""
                                        << "CO1" << 2 << false;
    }
    void reader() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, unit);
        QFETCH(QString, act);
        QFETCH(QString, cid);
        QFETCH(QString, unitPort);
        QFETCH(int, grp);
        QFETCH(bool, end);
        const TUnitReader r(text, unit);
        QCOMPARE(r.MarkedAttribute("Act"), act);
        QCOMPARE(r.Attribute("Cid"), cid);
        QCOMPARE(r.UnitAttribute("Port"), unitPort);
        QCOMPARE(r.UnitIntAttribute("Grp"), grp);
        QCOMPARE(r.IsAnswerEnd(), end);
        if (!cid.isEmpty()) {
            QCOMPARE(r.TextAttribute("PBXName"), QString("A&B"));
            QCOMPARE(r.Attribute("PBXName"), QString("A&#38;B"));
        }
    }

    void port_table_from_the_answer_units() {
        TMemoryFace face = Face();
        TMemoryHost host;
        TTerminalSession s(face, face, host);
        const QByteArray open = R"(<ans Type="PBXINFO" Ret="OK" Pbx="TAVO">)";
        for (const QByteArray& unit :
             {open, QByteArray(R"(<port Port="IL1" Type="SYS" Num="21" Grp="1" />)"),
              QByteArray(R"(<port Port="CO2" Type="CO" Num="0" />)"), QByteArray("</ans>")})
            QVERIFY(s.Dispatch("PBXINFO", unit == open ? open : open + unit, unit).Handled);
        QCOMPARE(s.Pbx.PortCount, 2);
        QVERIFY(s.Pbx.SmallModel);
        QCOMPARE(int(s.Pbx.Ports[1].Code), 0x81);
        QCOMPARE(s.Pbx.Ports[0].Grp, 1);
    }

    void session_open_sends_the_batch_and_runs_the_lamps() {
        TMemoryFace face = Face();
        TMemoryHost host;
        TTerminalSession s(face, face, host);
        QList<TRequest>& sent = host.Sent;
        s.Opened(9, 0, false, true, "SYS-REV");
        QStringList types;
        for (const TRequest& r : sent)
            types << r.Value("Type") + "/" + r.Value("Handle");
        QCOMPARE(types, QStringList({"PARAM/9", "SYSINFO/9", "SYSLED/9", "DN/9", "ME/9"}));
        QVERIFY(s.TimerLed->isActive());
        QVERIFY(s.Commands.Allowed());
        // The line attributes reach the dial rule.
        QCOMPARE(s.Commands.Dial("25", 'L').value(0).Value("Num"), QString("F25"));
        s.Closed();
        QVERIFY(!s.TimerLed->isActive());
        QVERIFY(s.Commands.Dial("25", 'L').isEmpty());
        sent.clear();
        s.Opened(10, 0, true, true, "ILL");
        QVERIFY(sent.isEmpty()); // an ILL line gets no start batch
    }

    // The line's settings go back to the exchange only with the command right
    // and after this line's SYSINFO answer: never unread, never another line's.
    void key_table_written_only_after_it_was_read() {
        TMemoryFace face = Face();
        TMemoryHost host;
        TTerminalSession s(face, face, host);
        auto sets = [&host] {
            int n = 0;
            for (const TRequest& r : host.Sent)
                if (r.Value("Type") == "SYSINFO" && r.Value("Act") == "SET") ++n;
            return n;
        };
        const QByteArray answer = R"(<ans Type="SYSINFO" Act="GET" Dss="01000217" Dsc="CEC" />)";
        s.Opened(7, 0, false, false, "SYS"); // no command right
        s.Dispatch("SYSINFO", answer, answer);
        QVERIFY(!s.KeyTableChanged());
        s.Closed();
        s.Opened(8, 0, false, true, "SYS");
        QVERIFY(!s.CanWriteLineSettings()); // not read yet in this session
        QVERIFY(!s.KeyTableChanged());
        QCOMPARE(sets(), 0);
        s.Dispatch("SYSINFO", answer, answer);
        QVERIFY(s.KeyTableChanged());
        QCOMPARE(sets(), 1);
        // The next session, maybe of another line, reads its own first.
        s.Closed();
        s.Opened(9, 0, false, true, "SYS");
        QVERIFY(!s.KeyTableChanged());
        QCOMPARE(sets(), 1);
    }

    // One key given a new function: the table goes to the exchange, the
    // key's label and lamp follow its new function at once.
    void assigned_key_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("dss");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("lamp");
        QTest::newRow("another cadence function") << 512 + 26 << "021A0100"
                                                  << "Hold" << int(Lamp::GON);
        QTest::newRow("DND, flag clear") << 512 + 2 << "02020100"
                                         << "DND" << int(Lamp::OFF);
        QTest::newRow("the port of line 21") << 256 << "01000100"
                                             << "21" << int(Lamp::OFF);
        QTest::newRow("no function") << 0 << "00000100"
                                     << "" << int(Lamp::OFF);
    }
    void assigned_key() {
        QFETCH(int, code);
        QFETCH(QString, dss);
        QFETCH(QString, label);
        QFETCH(int, lamp);
        SetTextProvider([](int n) {
            return n == 121005 ? QString("Hold") : n == 120002 ? QString("DND") : QString();
        });
        TKeySession k;
        QCOMPARE(int(k.s.Pbx.KeyLamps[0]), int(Lamp::RON)); // function 23 follows the first cadence
        k.host.KeyLabels.clear();
        QVERIFY(k.s.AssignKey(0, code));
        QCOMPARE(SysInfoSets(k.host), 1);
        QCOMPARE(k.host.Sent.value(0).Value("Dss"), dss);
        QCOMPARE(k.host.KeyLabels.value(0, "<not drawn>"), label);
        QCOMPARE(int(k.s.Pbx.KeyLamps[0]), lamp);
        QCOMPARE(k.s.Frames.DrawnFrame(0),
                 Lamp::Frame(uint8_t(lamp), k.s.Frames.Fast(), k.s.Frames.Slow(), false));
        SetTextProvider(nullptr);
    }

    // A key table from the exchange gives the keys their new functions' lamps.
    void table_from_the_exchange_redraws_lamps() {
        TKeySession k;
        QCOMPARE(int(k.s.Pbx.KeyLamps[0]), int(Lamp::RON));
        k.apply(R"(<ans Type="SYSINFO" Act="CHG" Dss="02020100" Dsc="CEC" />)");
        QCOMPARE(int(k.s.Pbx.KeyLamps[0]), int(Lamp::OFF)); // DND, flag clear
        QCOMPARE(k.s.Frames.DrawnFrame(0), 0);
        k.apply(R"(<ans Type="SYSINFO" Act="CHG" Dss="021A0100" Flg="DND" Dsc="CEC" />)");
        QCOMPARE(int(k.s.Pbx.KeyLamps[0]), int(Lamp::GON)); // the second cadence
    }

    // Without the command right, or before the table was read, a key keeps
    // its function and nothing goes to the exchange; codes out of range
    // change nothing either.
    void key_change_refused() {
        TKeySession noRight(false);
        QVERIFY(!noRight.s.AssignKey(0, 0));
        QCOMPARE(noRight.s.Pbx.Line.KeyCode(0), 0x0217);
        QVERIFY(noRight.host.Sent.isEmpty());
        TKeySession k;
        k.s.Closed();
        k.s.Opened(8, 0, false, true, "SYS"); // the new session has not read it yet
        k.host.Sent.clear();
        QVERIFY(!k.s.AssignKey(0, 0));
        QCOMPARE(k.s.Pbx.Line.KeyCode(0), 0x0217);
        k.apply(R"(<ans Type="SYSINFO" Act="GET" Dss="02170100" Dsc="CEC" />)");
        k.host.Sent.clear();
        for (const auto& [key, code] : {std::pair{-1, 0}, {112, 0}, {0, 0x10000}, {0, -1}})
            QVERIFY(!k.s.AssignKey(key, code));
        QCOMPARE(k.s.Pbx.Line.KeyCode(0), 0x0217);
        QCOMPARE(SysInfoSets(k.host), 0);
    }

    // A layout rewrites the labels of all 112 keys, also of keys whose
    // function did not change, and every lamp follows the new table.
    void layout_rewrites_every_key() {
        TKeySession k;
        k.s.Pbx.Line.Terminal = 0; // key 0 becomes the DSS key of line 21 (idle: dark)
        for (int i = 0; i < TLine::kKeyCount; ++i)
            k.host.KeyLabels[i] = "stale";
        k.s.Pbx.LoadDirectorKeys();
        QVERIFY(k.s.KeyTableChanged());
        QCOMPARE(SysInfoSets(k.host), 1);
        for (int i = 0; i < TLine::kKeyCount; ++i)
            QCOMPARE(k.host.KeyLabels.value(i), k.s.Pbx.KeyLabel(i));
        QCOMPARE(k.s.Pbx.KeyLabel(0), QString("21"));
        QCOMPARE(int(k.s.Pbx.KeyLamps[0]), int(Lamp::OFF));
        QCOMPARE(int(k.s.Pbx.KeyLamps[1]), int(Lamp::OFF)); // cleared
    }

    void effects_after_elements() {
        TMemoryFace face = Face();
        TMemoryHost host;
        TTerminalSession s(face, face, host);
        TTerminalSettings settings;
        settings.View.ShowDest = true;
        s.ApplySettings(settings);
        const QHash<int, QString>& keyLabels = host.KeyLabels;
        auto apply = [&s](const QByteArray& text, const QByteArray& unit = {}) {
            return s.Dispatch(QString::fromLatin1(Veld::GetAttribute(text, "Type")), text,
                              unit.isEmpty() ? text : unit);
        };
        apply(R"(<ans Type="PBXINFO" Pbx="X">)");
        apply(R"(<ans Type="PBXINFO" Pbx="X"><port Port="IL1" Num="21" Dsc="CEC" />)",
              R"(<port Port="IL1" Num="21" Dsc="CEC" />)");
        s.Opened(7, 0, false, true, "SYS");
        s.TimerLed->stop(); // ticks by hand below
        // The key table: labels of all keys, lamps drawn.
        const TEventOutcome sys = apply(R"(<ans Type="SYSINFO" Act="GET" Dss="01000217" Dsc="CEC" />)");
        QVERIFY(!sys.NewSkin); // CEC is type 5, as before
        QVERIFY(sys.RedrawKeyLabels);
        QCOMPARE(keyLabels[0], QString("21"));
        QVERIFY(face.KeyLamps.contains(1));
        // A state reaches the commands.
        apply(R"(<ans Type="STATE" State="CAL" Status="0" />)");
        QCOMPARE(s.Commands.CallState, QString("CAL"));
        QCOMPARE(s.Commands.TransferTo("22", 'L').value(0).Value("Num"), QString("F22"));
        // Ringing ends: the destination stays until the timer.
        const QByteArray ring = R"(<ans Type="RING" Act="ACT">)";
        apply(ring);
        apply(ring + R"(<call Pos="0" Cid="555" Dest="21" DestName="Reception" />)",
              R"(<call Pos="0" Cid="555" Dest="21" DestName="Reception" />)");
        QCOMPARE(face.Labels["LabelDEST"], QString("Reception"));
        apply(R"(<ans Type="RING" Act="END" />)");
        QVERIFY(s.TimerDest->isActive());
        QCOMPARE(face.Labels["LabelDEST"], QString("Reception"));
        QTRY_COMPARE(face.Labels["LabelDEST"], QString());
        // The lamp cadences make function 23 (key 1) blink fast: a frame that
        // stays is not drawn again, the next one is.
        face.KeyLamps.clear();
        apply(R"(<ans Type="SYSLED" Act="CHG" Cad="RF" />)");
        QCOMPARE(int(s.Pbx.KeyLamps[1]), 9);
        const uint32_t fast = s.Frames.Fast();
        s.TimerLedTimer();
        if (fast % 2 == 0) {
            QVERIFY(!face.KeyLamps.contains(1));
            s.TimerLedTimer();
        }
        QCOMPARE(face.KeyLamps.value(1, -1), 1);
        face.KeyLamps.clear();
        s.TimerLedTimer();
        QCOMPARE(face.KeyLamps.value(1, -1), 0);
        QCOMPARE(face.BadDraws, 0);
    }
};

QTEST_MAIN(TestTerminalSession)
#include "test_terminal_session.moc"
