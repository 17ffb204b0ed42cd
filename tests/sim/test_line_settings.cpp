#include "sim_session.h"

#include <QSignalSpy>

// What the exchange keeps for a line beside its calls: the short number
// tables and their bitmaps, the mobility extension's entry, the password,
// and the rule that only a session with the command right writes.
class TestLineSettings : public QObject, TDemoExchange {
    Q_OBJECT

    QByteArray OpenRet(const QByteArray& line, const QByteArray& user, const QByteArray& pass) {
        const TSimSession* s = sessions.Open(*sim, line, user, pass);
        return s ? Veld::GetAttribute(s->opened, "Ret") : QByteArray("no answer");
    }
    // The bitmap of the given positions out of `bytes` bytes.
    static QByteArray Bits(QList<int> positions, int bytes) {
        QByteArray b(bytes, '\0');
        for (const int p : positions)
            b[p / 8] = char(uchar(b[p / 8]) | (1 << (p % 8)));
        return b.toHex().toUpper();
    }

private slots:
    void init() {
        QVERIFY(Load());
        QVERIFY(Listen());
    }
    void cleanup() { Reset(); }

    // SYSINFO tells which entries exist; every one of them can be read.
    void bitmaps_name_the_entries() {
        TSimSession* a = Open("21");
        QVERIFY(a);
        a->Req("SYSINFO", "Act=\"GET\"");
        QTRY_VERIFY(!a->Last("SYSINFO").isEmpty());
        const QByteArray info = a->Last("SYSINFO");
        QCOMPARE(Veld::GetAttribute(info, "Personals"), Bits({0, 1, 5, 15}, 14));
        // The line's mobility extension is the last common entry.
        QCOMPARE(Veld::GetAttribute(info, "Shorts"), Bits({0, 1, 10, 199}, 25));
        a->Req("SHORT", "Act=\"GET\" Pos=\"15\"");
        a->Req("MEM", "Act=\"GET\" Pos=\"199\"");
        a->Req("ME", "Act=\"GET\"");
        QTRY_VERIFY(!a->Last("SHORT").isEmpty() && !a->Last("MEM").isEmpty() && !a->Last("ME").isEmpty());
        QCOMPARE(Veld::GetAttribute(a->Last("SHORT"), "Call"), QByteArray("Trunk0"));
        QCOMPARE(Veld::GetAttribute(a->Last("SHORT"), "Num"), QByteArray("0257000111"));
        QCOMPARE(Veld::GetAttribute(a->Last("SHORT"), "Trks"), QByteArray("0,1"));
        QCOMPARE(Veld::GetTextAttribute(a->Last("MEM"), "Text"), QString("Mobile"));
        QCOMPARE(Veld::GetAttribute(a->Last("MEM"), "User"), QByteArray("21"));
        QCOMPARE(Veld::GetAttribute(a->Last("ME"), "Pos"), QByteArray("199"));
        QCOMPARE(Veld::GetAttribute(a->Last("ME"), "User"), QByteArray("21"));
        // A line without a mobility extension has no entry for it.
        TSimSession* b = Open("22");
        QVERIFY(b);
        b->Req("ME", "Act=\"GET\"");
        QTRY_VERIFY(!b->Last("ME").isEmpty());
        QVERIFY(!b->Last("ME").contains("Pos="));
    }

    // A SET is stored, answered, and announced by a SYSINFO CHG whose bitmap
    // names only the entry that changed: to the line for a personal entry,
    // to every line for a common one.
    void entries_are_written_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("set");
        QTest::addColumn<QByteArray>("ret");
        QTest::addColumn<QByteArray>("bitmap"); // in the CHG, empty: no CHG
        QTest::addColumn<QByteArray>("stored"); // in the GET of the position afterwards
        const QByteArray car = "Pos=\"7\" Num=\"0777\" Text=\"Car &amp; Co\" Call=\"Automatic\"";
        QTest::newRow("personal") << QByteArray("SHORT") << car << QByteArray("OK")
                                  << "Personals=\"" + Bits({7}, 14) + "\""
                                  << QByteArray("Pos=\"7\" Text=\"Car &amp; Co\" Num=\"0777\" Bits=\"\"");
        QTest::newRow("personal keeps its flags")
            << QByteArray("SHORT") << QByteArray("Pos=\"0\" Num=\"24\" Text=\"Boss\" Call=\"Internal\"")
            << QByteArray("OK") << "Personals=\"" + Bits({0}, 14) + "\""
            << QByteArray("Text=\"Boss\" Num=\"24\" Bits=\"FSH\" Call=\"Internal\"");
        QTest::newRow("common") << QByteArray("MEM")
                                << QByteArray(
                                       "Pos=\"3\" Num=\"112\" Text=\"SOS\" Bits=\"BC1-LSH\" Call=\"Trunk1\"")
                                << QByteArray("OK") << "Shorts=\"" + Bits({3}, 25) + "\""
                                << QByteArray("Num=\"112\" Bits=\"BC1-LSH\" Call=\"Trunk1\" User=\"\"");
        QTest::newRow("erased") << QByteArray("MEM") << QByteArray("Pos=\"0\" Num=\"\" Text=\"\" Bits=\"\"")
                                << QByteArray("OK") << "Shorts=\"" + Bits({0}, 25) + "\""
                                << QByteArray("Text=\"\" Num=\"\" Bits=\"\" Call=\"-\"");
        QTest::newRow("past the table") << QByteArray("SHORT") << QByteArray("Pos=\"112\" Num=\"1\"")
                                        << QByteArray("BADPOS") << QByteArray() << QByteArray();
        QTest::newRow("no position") << QByteArray("MEM") << QByteArray("Num=\"1\"") << QByteArray("BADPOS")
                                     << QByteArray() << QByteArray();
        QTest::newRow("not a number") << QByteArray("SHORT") << QByteArray("Pos=\"2\" Num=\"12a\"")
                                      << QByteArray("BADNUM") << QByteArray() << QByteArray("Num=\"\"");
        QTest::newRow("text too long")
            << QByteArray("SHORT") << QByteArray("Pos=\"2\" Num=\"1\" Text=\"seventeen letters\"")
            << QByteArray("BADTEXT") << QByteArray() << QByteArray("Num=\"\"");
        QTest::newRow("unknown call type")
            << QByteArray("SHORT") << QByteArray("Pos=\"2\" Num=\"1\" Call=\"TrunkX\"")
            << QByteArray("BADCALL") << QByteArray() << QByteArray("Num=\"\"");
        QTest::newRow("unknown flag")
            << QByteArray("MEM") << QByteArray("Pos=\"2\" Num=\"1\" Bits=\"BC1-XYZ\"")
            << QByteArray("BADBITS") << QByteArray() << QByteArray("Num=\"\"");
        QTest::newRow("another line's mobility")
            << QByteArray("MEM") << QByteArray("Pos=\"199\" Num=\"1\"") << QByteArray("USED") << QByteArray()
            << QByteArray("Num=\"0777000021\"");
    }
    void entries_are_written() {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, set);
        QFETCH(QByteArray, ret);
        QFETCH(QByteArray, bitmap);
        QFETCH(QByteArray, stored);
        sim->Scenario.Shorts[0][0].Bits = "FSH"; // set at the exchange, never by the client
        TSimSession* a = Open("21");
        TSimSession* same = Open("21");
        TSimSession* other = Open("22");
        QVERIFY(a && same && other);
        a->Req(type, "Act=\"SET\" " + set);
        QTRY_VERIFY(!a->Last(type).isEmpty());
        QCOMPARE(Veld::GetAttribute(a->Last(type), "Ret"), ret);
        const bool common = type == "MEM";
        if (!bitmap.isEmpty()) {
            QTRY_VERIFY(same->in.contains(bitmap));
            QVERIFY(same->Last("SYSINFO").contains("Act=\"CHG\""));
            if (common) QTRY_VERIFY(other->in.contains(bitmap));
        }
        // A change of one line's entry is no news to another line.
        other->Req("LIVE", "");
        QTRY_VERIFY(other->in.contains("Type=\"LIVE\""));
        if (!common) QVERIFY(!other->in.contains("Type=\"SYSINFO\""));
        if (stored.isEmpty()) return;
        const QByteArray pos = Veld::GetAttribute(set, "Pos");
        a->in.clear();
        a->Req(type, "Act=\"GET\" Pos=\"" + pos + "\"");
        QTRY_VERIFY(!a->Last(type).isEmpty());
        QVERIFY2(a->Last(type).contains(stored), a->Last(type).constData());
    }

    // One CHG can name every entry of both tables, each then readable.
    void all_entries_at_once() {
        TSimSession* a = Open("21");
        QVERIFY(a);
        QCOMPARE(sim->Command("shorts 99"), QString("shorts <line>"));
        // 112 + 200 entries, of which the demo has 4 personal, 3 common and the mobility extension.
        QCOMPARE(sim->Command("shorts 21"), QString("short numbers: 304 made up"));
        QTRY_VERIFY(!a->Last("SYSINFO").isEmpty());
        QCOMPARE(Veld::GetAttribute(a->Last("SYSINFO"), "Personals"), QByteArray(28, 'F'));
        QCOMPARE(Veld::GetAttribute(a->Last("SYSINFO"), "Shorts"), QByteArray(50, 'F'));
        a->Req("SHORT", "Act=\"GET\" Pos=\"111\"");
        a->Req("MEM", "Act=\"GET\" Pos=\"198\"");
        QTRY_VERIFY(!a->Last("SHORT").isEmpty() && !a->Last("MEM").isEmpty());
        QCOMPARE(Veld::GetAttribute(a->Last("SHORT"), "Num"), QByteArray("700111"));
        QCOMPARE(Veld::GetAttribute(a->Last("MEM"), "Num"), QByteArray("800198"));
        // What was there stays.
        a->Req("SHORT", "Act=\"GET\" Pos=\"0\"");
        QTRY_VERIFY(a->Last("SHORT").contains("Pos=\"0\""));
        QCOMPARE(Veld::GetAttribute(a->Last("SHORT"), "Num"), QByteArray("22"));
    }

    // COMM SHORT and MEM dial the entry: an extension as it is, another number
    // through an outside line.
    void entries_are_dialled_data() {
        QTest::addColumn<QByteArray>("act");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("rings"); // port index that rings, -1: an outside call
        QTest::newRow("personal extension") << QByteArray("SHORT") << 1 << 3;
        QTest::newRow("common extension") << QByteArray("MEM") << 10 << 2;
        QTest::newRow("personal outside") << QByteArray("SHORT") << 5 << -1;
    }
    void entries_are_dialled() {
        QFETCH(QByteArray, act);
        QFETCH(int, pos);
        QFETCH(int, rings);
        sim->Scenario.Calls.DialTimeout = 20;
        sim->Scenario.Calls.AnswerDelay = 0;
        TSimSession* w = Open("22", "watcher", "look");
        QVERIFY(w);
        w->Comm(act, "Num=\"" + QByteArray::number(pos) + "\"");
        TSimSession* a = Open("21");
        QVERIFY(a);
        a->Comm(act, "Num=\"" + QByteArray::number(pos) + "\"");
        if (rings >= 0)
            QTRY_COMPARE(sim->Calls->State(rings), QByteArray("RNG"));
        else
            QTRY_VERIFY(a->in.contains("<party Cid=\"0601234567\""));
        QCOMPARE(sim->Calls->State(1), QByteArray("REL")); // the watcher has no command right
    }

    // A new password is the one the next login needs; a wrong old one
    // changes nothing; neither shows in the trace.
    void password_change_applies_to_the_next_login() {
        QStringList trace;
        connect(sim.get(), &TPbxSim::traced, this, [&](const QString& l) { trace << l; });
        TSimSession* a = Open("21");
        QVERIFY(a);
        a->Req("SETPASS", "Act=\"SET\" OldPass=\"9999\" Pass=\"secret5\"");
        QTRY_VERIFY(!a->Last("SETPASS").isEmpty());
        QCOMPARE(Veld::GetAttribute(a->Last("SETPASS"), "Ret"), QByteArray("BADPASS"));
        QCOMPARE(OpenRet("21", "demo", "1234"), QByteArray("OK"));
        a->in.clear();
        a->Req("SETPASS", "Act=\"SET\" OldPass=\"1234\" Pass=\"secret5\"");
        QTRY_VERIFY(!a->Last("SETPASS").isEmpty());
        QCOMPARE(Veld::GetAttribute(a->Last("SETPASS"), "Ret"), QByteArray("OK"));
        QCOMPARE(OpenRet("21", "demo", "1234"), QByteArray("BADPASS"));
        QCOMPARE(OpenRet("22", "demo", "secret5"), QByteArray("OK"));
        // The session that changed it stays open.
        a->Req("LIVE", "");
        QTRY_VERIFY(a->in.contains("Act=\"OK\""));
        // An empty new password is refused.
        a->Req("SETPASS", "Act=\"SET\" OldPass=\"secret5\" Pass=\"\"");
        QTRY_VERIFY(a->in.count("Type=\"SETPASS\"") == 2);
        QCOMPARE(Veld::GetAttribute(a->Last("SETPASS"), "Ret"), QByteArray("BADPASS"));
        QVERIFY(!trace.filter("SETPASS").isEmpty());
        QVERIFY(trace.filter("secret5").isEmpty());
        QVERIFY(trace.filter("9999").isEmpty());
        // The log of the line tells of the change.
        a->Req("LOG", "Act=\"SET\" Filter=\"(TXT LIKE 'Password of%')\" Order=\"\"");
        QTRY_VERIFY(!a->Last("LOG").isEmpty());
        QCOMPARE(Veld::GetIntAttribute(a->Last("LOG"), "RecordCount"), 1);
        a->Req("LOG", "Act=\"REC\" RecNo=\"1\"");
        QTRY_VERIFY(a->Last("LOG").contains("Act=\"REC\""));
        QCOMPARE(Veld::GetAttribute(a->Last("LOG"), "Txt"), QByteArray("Password of demo changed"));
    }

    // Without the command right every setting is refused and stays as it was.
    void every_set_needs_the_command_right_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("set");
        QTest::addColumn<QByteArray>("get"); // what reads the setting back, unchanged
        QTest::addColumn<QByteArray>("kept");
        QTest::newRow("key table") << QByteArray("SYSINFO") << QByteArray("Dss=\"0102\" Flg=\"DND\"")
                                   << QByteArray("Act=\"GET\"") << QByteArray("Flg=\"\"");
        QTest::newRow("forwarding") << QByteArray("PARAM") << QByteArray("What=\"IL-FORW\" CFU=\"24\"")
                                    << QByteArray("Act=\"GET\" What=\"IL-FORW\"") << QByteArray("CFU=\"-\"");
        QTest::newRow("mobility") << QByteArray("ME") << QByteArray("Text=\"Car\" Num=\"0777\"")
                                  << QByteArray("Act=\"GET\"") << QByteArray("Num=\"\"");
        QTest::newRow("personal") << QByteArray("SHORT") << QByteArray("Pos=\"1\" Num=\"0777\"")
                                  << QByteArray("Act=\"GET\" Pos=\"1\"") << QByteArray("Num=\"\"");
        QTest::newRow("common") << QByteArray("MEM") << QByteArray("Pos=\"1\" Num=\"0777\"")
                                << QByteArray("Act=\"GET\" Pos=\"1\"") << QByteArray("Num=\"0800123123\"");
        QTest::newRow("password") << QByteArray("SETPASS") << QByteArray("OldPass=\"look\" Pass=\"new\"")
                                  << QByteArray() << QByteArray();
    }
    void every_set_needs_the_command_right() {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, set);
        QFETCH(QByteArray, get);
        QFETCH(QByteArray, kept);
        TSimSession* w = Open("22", "watcher", "look");
        QVERIFY(w);
        w->Req(type, "Act=\"SET\" " + set);
        QTRY_VERIFY(!w->Last(type).isEmpty());
        QVERIFY2(w->Last(type).contains("Act=\"SET\" Ret=\"BADRIGHTS\""), w->Last(type).constData());
        if (get.isEmpty()) {
            QCOMPARE(OpenRet("22", "watcher", "look"), QByteArray("OK"));
            return;
        }
        w->in.clear();
        w->Req(type, get);
        QTRY_VERIFY(!w->Last(type).isEmpty());
        QVERIFY2(w->Last(type).contains(kept), w->Last(type).constData());
    }
};

QTEST_MAIN(TestLineSettings)
#include "test_line_settings.moc"
