// The short number tables over a terminal session kept in memory: which
// entries the SYSINFO bitmaps ask, the entries read from the answers and
// written back, and one settling of the catalogue and labels per burst.
#include "linesettings/short_editor.h"
#include "link/codec.h"
#include "shorts/short_session.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The session with a SYSINFO answer handed on as the main form does.
struct TListSession : TShortSession {
    void SysInfo(const QByteArray& act, const QByteArray& personals, const QByteArray& shorts) {
        const QByteArray e = "<ans Type=\"SYSINFO\" Act=\"" + act + "\" Personals=\"" + personals +
                             "\" Shorts=\"" + shorts + "\" />";
        const TEventOutcome out = s.Dispatch(QStringLiteral("SYSINFO"), e, e);
        if (!out.ShortLists) return;
        tables.ProcessList(TShortKind::Personal, out.ShortAct, out.Personals);
        tables.ProcessList(TShortKind::Common, out.ShortAct, out.Shorts);
    }
    QStringList Asked(const QString& type) const {
        QStringList out;
        for (const TRequest& r : host.Sent)
            if (r.Value("Type") == type && r.Value("Act") == "GET") out << r.Value("Pos");
        return out;
    }
};

QString Hex(int bytes) {
    return QString(bytes * 2, u'F');
}

} // namespace

class TestShortTables : public QObject {
    Q_OBJECT

private slots:
    void bitmap_positions_data() {
        QTest::addColumn<QString>("bitmap");
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("0300") << "0300" << 112 << QList<int>{0, 1};
        QTest::newRow("0080") << "0080" << 112 << QList<int>{15};
        QTest::newRow("a bad pair counts 0") << "zz01" << 112 << QList<int>{8};
        QTest::newRow("lower case is no number") << "ff" << 112 << QList<int>{};
        QTest::newRow("a half pair is left") << "030" << 112 << QList<int>{0, 1};
        QList<int> all112, all200;
        for (int p = 0; p < 200; ++p)
            (p < 112 ? all112 : all200) << p;
        all200 = all112 + all200;
        QTest::newRow("personal bounded") << Hex(40) << 112 << all112;
        QTest::newRow("common bounded") << Hex(40) << 200 << all200;
        QTest::newRow("empty") << "" << 200 << QList<int>{};
    }
    void bitmap_positions() {
        QFETCH(QString, bitmap);
        QFETCH(int, size);
        QFETCH(QList<int>, positions);
        QCOMPARE(ShortNumbers::BitmapPositions(bitmap, size), positions);
    }

    // The bitmaps of a SYSINFO answer ask the entries they name, once while
    // an answer is due, and again once it came.
    void sysinfo_asks_entries() {
        TListSession t;
        t.SysInfo("GET", "0300", "0080");
        QCOMPARE(t.Asked("SHORT"), QStringList({"0", "1"}));
        QCOMPARE(t.Asked("MEM"), QStringList({"15"}));
        QCOMPARE(t.host.Sent.first().Text(), QString(R"(<req Type="SHORT" Handle="7" Act="GET" Pos="0" />)"));
        t.host.Sent.clear();
        t.SysInfo("CHG", "01", "");
        QCOMPARE(t.Asked("SHORT"), QStringList()); // still due
        t.Answer(TShortKind::Personal, R"(Act="GET" Pos="0" Num="21")");
        t.SysInfo("CHG", "01", "");
        QCOMPARE(t.Asked("SHORT"), QStringList({"0"}));
        t.host.Sent.clear();
        t.SysInfo("SET", "FF", "FF");
        QCOMPARE(t.host.Sent.size(), 0);
        t.tables.Close();
        t.SysInfo("GET", "FF", "FF");
        QCOMPARE(t.host.Sent.size(), 0);
    }

    // Entries as the answers give them; what another act or a refusal
    // brings changes nothing.
    void entries_from_answers_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("callType");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<bool>("enabled");
        const int P = int(TShortKind::Personal), C = int(TShortKind::Common);
        QTest::newRow("trunk 3")
            << P
            << QByteArray(
                   R"(Act="GET" Pos="4" Text="A&amp;B" Num="0601" Call="Trunk3" Bits="BC1-LSH" Trks="0,3")")
            << 4 << "A&B" << 133 << uint(2 + 128) << true;
        QTest::newRow("number as name")
            << P << QByteArray(R"(Act="GET" Pos="111" Text="" Num="22" Call="Internal")") << 111 << "22"
            << 128 << 0u << true;
        QTest::newRow("TrunkX") << C << QByteArray(R"(Act="GET" Pos="0" Text="X" Call="TrunkX" User="")") << 0
                                << "X" << 255 << 0u << true;
        QTest::newRow("owned by a line") << C << QByteArray(R"(Act="GET" Pos="199" Text="Me" User="23")")
                                         << 199 << "Me" << 255 << 0u << false;
        QTest::newRow("beyond the table")
            << P << QByteArray(R"(Act="GET" Pos="112" Text="X")") << 112 << "" << 255 << 0u << true;
        QTest::newRow("SET answer") << P << QByteArray(R"(Act="SET" Pos="3" Ret="OK")") << 3 << "" << 255
                                    << 0u << true;
        QTest::newRow("refused") << C << QByteArray(R"(Act="GET" Ret="BADPOS" Pos="5" Text="X")") << 5 << ""
                                 << 255 << 0u << true;
    }
    void entries_from_answers() {
        QFETCH(int, kind);
        QFETCH(QByteArray, answer);
        QFETCH(int, pos);
        TListSession t;
        t.Answer(TShortKind(kind), answer);
        const TShortEntry& e = t.tables.Entry(TShortKind(kind), pos);
        QTEST(t.tables.EntryName(TShortKind(kind), pos), "name");
        QTEST(e.CallType, "callType");
        QTEST(uint(e.Flags), "flags");
        QTEST(e.Enabled, "enabled");
    }

    // The flags as Bits, both ways; the order on the wire is fixed.
    void bits_round_trip_data() {
        QTest::addColumn<QString>("bits");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QString>("written");
        QTest::newRow("BC1-LSH") << "BC1-LSH" << uint(2 + 128) << "BC1-LSH";
        QTest::newRow("all, any order") << "LSH-FSH-BC1-BC0" << uint(1 + 2 + 4 + 128) << "BC0-BC1-FSH-LSH";
        QTest::newRow("none") << "" << 0u << "";
        QTest::newRow("unknown") << "XYZ" << 0u << "";
    }
    void bits_round_trip() {
        QFETCH(QString, bits);
        QFETCH(uint, flags);
        QCOMPARE(uint(ShortNumbers::FlagsFromBits(bits)), flags);
        QTEST(ShortNumbers::BitsText(flags), "written");
    }

    // An entry written back: its call type as read, and its flags, for a
    // personal entry too, so that writing it does not clear them.
    void set_request_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("request");
        QTest::newRow("personal")
            << int(TShortKind::Personal)
            << R"(<req Type="SHORT" Handle="7" Act="SET" Pos="4" Num="0601" Text="A&amp;B" Bits="BC1-LSH" Call="Trunk3" />)";
        QTest::newRow("common")
            << int(TShortKind::Common)
            << R"(<req Type="MEM" Handle="7" Act="SET" Pos="4" Num="0601" Text="A&amp;B" Bits="BC1-LSH" Call="Trunk3" />)";
    }
    void set_request() {
        QFETCH(int, kind);
        TListSession t;
        t.Answer(TShortKind(kind),
                 R"(Act="GET" Pos="4" Text="A&amp;B" Num="0601" Call="Trunk3" Bits="BC1-LSH")");
        QVERIFY(t.tables.Store(TShortKind(kind), 4, t.tables.Entry(TShortKind(kind), 4)));
        QCOMPARE(t.host.Sent.size(), 1);
        QTEST(t.host.Sent.first().Text(), "request");
    }

    // Dialling an entry needs the command right.
    void dial() {
        TListSession t;
        QVERIFY(t.tables.Dial(TShortKind::Personal, 5));
        QVERIFY(t.tables.Dial(TShortKind::Common, 199));
        QVERIFY(!t.tables.Dial(TShortKind::Personal, 112));
        QCOMPARE(t.host.Sent.size(), 2);
        QCOMPARE(t.host.Sent[0].Text(), QString(R"(<req Type="COMM" Handle="7" Act="SHORT" Num="5" />)"));
        QCOMPARE(t.host.Sent[1].Text(), QString(R"(<req Type="COMM" Handle="7" Act="MEM" Num="199" />)"));
        TListSession noRight;
        noRight.s.Opened(7, 0, false, false, "SYS");
        noRight.host.Sent.clear();
        QVERIFY(!noRight.tables.Dial(TShortKind::Personal, 5));
        QCOMPARE(noRight.host.Sent.size(), 0);
    }

    // All 312 entries announced at once: every answer is applied, and the
    // catalogue, the key labels and the windows' buttons are made again once.
    void burst_settles_once() {
        TListSession t;
        QSignalSpy settled(&t.tables, &TShortTables::settled);
        QSignalSpy changed(&t.tables, &TShortTables::entriesChanged);
        t.SysInfo("CHG", Hex(14).toLatin1(), Hex(25).toLatin1());
        t.s.Pbx.Line.SetKeyCode(0, 3 * 256 + 5);   // personal 5
        t.s.Pbx.Line.SetKeyCode(1, 4 * 256 + 199); // common 199
        QCOMPARE(t.host.Sent.size(), 312);
        for (const TShortKind kind : {TShortKind::Personal, TShortKind::Common})
            for (int p = 0; p < ShortNumbers::Count(kind); ++p)
                t.Answer(kind, "Act=\"GET\" Pos=\"" + QByteArray::number(p) + "\" Text=\"E" +
                                   QByteArray::number(p) + "\" Num=\"" + QByteArray::number(100 + p) + "\"");
        QCOMPARE(t.tables.Outstanding(), 0);
        QCOMPARE(settled.size(), 0); // not inside the dispatch
        QTRY_COMPARE(settled.size(), 1);
        QTest::qWait(20);
        QCOMPARE(settled.size(), 1);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed[0][1].value<QList<int>>().size(), 112);
        QCOMPARE(changed[1][1].value<QList<int>>().size(), 200);
        int named = 0;
        for (const TNamedCode& c : t.s.Pbx.Catalogue)
            if (c.Code >= 768 && c.Code < 1280) ++named;
        QCOMPARE(named, 312);
        QCOMPARE(t.host.KeyLabels.value(0), QString("E5"));
        QCOMPARE(t.host.KeyLabels.value(1), QString("E199"));
    }

    // A burst whose last answer is a refusal settles as well; one whose
    // answers stop settles what came after a pause.
    void burst_end_data() {
        QTest::addColumn<QByteArray>("last");
        QTest::newRow("refused") << QByteArray(R"(Act="GET" Ret="BADPOS" Pos="1")");
        QTest::newRow("never answered") << QByteArray();
    }
    void burst_end() {
        QFETCH(QByteArray, last);
        TListSession t;
        QSignalSpy settled(&t.tables, &TShortTables::settled);
        t.SysInfo("CHG", "03", "");
        t.Answer(TShortKind::Personal, R"(Act="GET" Pos="0" Text="A")");
        if (!last.isEmpty()) t.Answer(TShortKind::Personal, last);
        QTRY_COMPARE(settled.size(), 1);
        QCOMPARE(t.tables.EntryName(TShortKind::Personal, 0), QString("A"));
    }

    // The names feed the catalogue only while the tables are open.
    void catalogue_follows_open() {
        TListSession t;
        t.Answer(TShortKind::Personal, R"(Act="GET" Pos="2" Text="Boss")");
        QTRY_VERIFY(std::any_of(t.s.Pbx.Catalogue.begin(), t.s.Pbx.Catalogue.end(),
                                [](const TNamedCode& c) { return c.Code == 770 && c.Text == "Boss"; }));
        t.tables.Close();
        QVERIFY(std::none_of(t.s.Pbx.Catalogue.begin(), t.s.Pbx.Catalogue.end(),
                             [](const TNamedCode& c) { return c.Code >= 768 && c.Code < 1280; }));
    }

    // The dialog's rules: the choices by the entry's call type, a trunk
    // entry only shown, and what OK stores.
    void editor_data() {
        QTest::addColumn<int>("callType");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("automatic") << 129 << QList<int>{128, 129, 255} << 1 << false;
        QTest::newRow("none") << 255 << QList<int>{128, 129, 255} << 2 << false;
        QTest::newRow("trunk 3") << 133 << QList<int>{128, 129, 130, 133, 255} << 3 << true;
        QTest::newRow("trunk not offered") << 140 << QList<int>{128, 129, 130, 133, 255} << 0 << true;
    }
    void editor() {
        QFETCH(int, callType);
        QFETCH(QList<int>, codes);
        TPBX pbx;
        pbx.SetTrunkList("0,x,3", false);
        TShortEntry entry;
        entry.CallType = callType;
        entry.Flags = TShortEntry::kBC1 | TShortEntry::kLSH;
        const TShortEditor ed(TShortKind::Personal, entry, pbx);
        QList<int> got;
        for (const TNamedCode& c : ed.Choices())
            got << c.Code;
        QCOMPARE(got, codes);
        QTEST(ed.ChoiceIndex(), "index");
        QTEST(ed.ReadOnly(), "readOnly");
        const TShortEntry r = ed.Result("A text longer than sixteen", "06 01*#ab,x+", -1);
        QCOMPARE(r.Text, QString("A text longer th"));
        QCOMPARE(r.Number, QString("0601*#AB,+"));
        QCOMPARE(r.CallType, 128);
        QCOMPARE(r.Flags, entry.Flags);
    }
};

QTEST_GUILESS_MAIN(TestShortTables)
#include "test_short_tables.moc"
