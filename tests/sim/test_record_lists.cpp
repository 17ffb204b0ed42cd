#include "record_lists.h"
#include "recorder.h"
#include "scenario.h"
#include "sim_session.h"

#include <QDir>
#include <QTemporaryDir>

// The exchange's record lists: filters as its query language reads them,
// order, single records, growth by the calls it carries, and its recorder.
class TestRecordLists : public QObject {
    Q_OBJECT

    // Line 21's history: way, port, number; days ago.
    static QByteArray Seeds() {
        return "[Ports]\nCount=3\n[Port1]\nPort=IL1\nNum=21\n[Port2]\nPort=IL2\nNum=22\n"
               "[Port3]\nPort=CO1\nType=CO\nNum=0\n"
               "[Records21]\n"
               "Hist1=0 08:00:00,IN,CO1,0601,0,4,100\n"
               "Hist2=0 09:00:00,OUT,CO1,0257,0,7,60\n"
               "Hist3=2 10:00:00,INN,IL2,22,0,20,0\n"
               "Hist4=6 11:00:00,OUT,IL2,22,0,2,30\n"
               "Hist5=20 12:00:00,IN,CO1,0775,0,5,90\n"
               "Hist6=45 13:00:00,INN,CO1,0601,0,25,0\n"
               "Acc1=0 09:00:00,OUT,OK,0257,150\n"
               "Log1=1 07:30:00,Started, again\n";
    }

    struct TAnswers {
        QList<QByteArray> All;
        std::function<void(const QByteArray&)> Reply() {
            return [this](const QByteArray& e) { All << e; };
        }
    };

    static QByteArray Set(const QByteArray& type, const QByteArray& filter, const QByteArray& order = {}) {
        return "<req Type=\"" + type + "\" Handle=\"7\" Act=\"SET\" Filter=\"" + filter + "\" Order=\"" +
               order + "\" />";
    }
    static QByteArray Rec(const QByteArray& type, const QByteArray& recNo) {
        return "<req Type=\"" + type + "\" Handle=\"7\" Act=\"REC\" RecNo=\"" + recNo + "\" />";
    }
    static QByteArray Day(int daysAgo, bool yearFirst) {
        return TRecordFilter::DateText(QDate::currentDate().addDays(-daysAgo), yearFirst);
    }

private slots:
    // The filters the client builds, read as clauses with dates in the form
    // of the interface version; anything else is refused, never guessed.
    void filters_data() {
        QTest::addColumn<QByteArray>("ver");
        QTest::addColumn<QByteArray>("filter");
        QTest::addColumn<int>("count"); // -1: refused
        for (const QByteArray& ver : {QByteArray("2.10"), QByteArray("1.40")}) {
            const bool two = ver.startsWith('2');
            auto row = [&](const char* name, const QByteArray& filter, int count) {
                QTest::newRow(QByteArray(ver + " " + name).constData()) << ver << filter << count;
            };
            row("all", "", 6);
            row("incoming", "(WAY LIKE 'IN%')", 4);
            row("not answered", "(WAY LIKE 'INN%')", 2);
            row("outgoing", "(NOT WAY LIKE 'IN%')", 2);
            row("own line", "(LINE='21')", 6);
            row("another line", "(LINE='22')", 0);
            row("lines", "((LINE='22') or (LINE='21'))", 6);
            row("today", "DATUM=" + Day(0, two), 2);
            row("last week", "(DATUM BETWEEN " + Day(7, two) + " and " + Day(0, two) + ")", 4);
            row("last month", "(DATUM BETWEEN " + Day(30, two) + " and " + Day(0, two) + ")", 5);
            row("joined", "(WAY LIKE 'IN%') and (LINE='21') and DATUM=" + Day(0, two), 1);
            row("keywords in any case", "(way like 'IN%') AND not WAY like 'INN%'", 2);
            // A date in the other version's form is not a date of this one.
            row("other version's date", "DATUM=" + Day(0, !two), -1);
            row("bad date", "DATUM='13/45/2024'", -1);
            // A line number cannot add a clause of its own.
            row("text that ends early", "(LINE='21' or 1=1)", -1);
            row("unknown field", "(COLOUR='red')", -1);
            row("cut short", "(WAY LIKE 'IN%'", -1);
            row("stray and", "(WAY LIKE 'IN%') and", -1);
            row("unterminated text", "(LINE='21)", -1);
        }
    }
    void filters() {
        QFETCH(QByteArray, ver);
        QFETCH(QByteArray, filter);
        QFETCH(int, count);
        TScenario s;
        QVERIFY(s.LoadFromBytes(Seeds()));
        s.Ver = ver;
        TRecordLists lists(s);
        lists.Seed();
        TAnswers a;
        lists.Request(7, 0, Set("HIST", filter), a.Reply());
        QCOMPARE(a.All.size(), 1);
        const QByteArray answer = a.All[0];
        QVERIFY2(answer.startsWith("<ans Type=\"HIST\" Act=\"SET\""), answer.constData());
        QCOMPARE(Veld::GetIntAttribute(answer, "RecordCount"), std::max(count, 0));
        QCOMPARE(Veld::GetAttribute(answer, "Ret"), count < 0 ? QByteArray("BADFILTER") : QByteArray());
        // A refused filter selects nothing.
        lists.Request(7, 0, Rec("HIST", "1"), a.Reply());
        QCOMPARE(Veld::GetAttribute(a.All.last(), "Ret"), count > 0 ? QByteArray() : QByteArray("BADRECNO"));
    }

    // Every row of a selection can be read, in the order asked for, with the
    // date in the version's form; anything past it is refused.
    void records_in_order_data() {
        QTest::addColumn<QByteArray>("ver");
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QByteArrayList>("numbers"); // SOO_Line of RecNo 1, 2, ...
        QTest::addColumn<QByteArray>("firstDate");
        const QDate d = QDate::currentDate().addDays(-45);
        const QByteArray dmy = d.toString("dd.MM.yy").toLatin1(), ymd = d.toString("yy.MM.dd").toLatin1();
        QTest::newRow("as they came") << QByteArray("1.40") << QByteArray()
                                      << QByteArrayList{"0601", "0775", "22", "22", "0601", "0257"} << dmy;
        QTest::newRow("by number") << QByteArray("2.10") << QByteArray("SOO_Line")
                                   << QByteArrayList{"0257", "0601", "0601", "0775", "22", "22"}
                                   << QByteArray();
        QTest::newRow("by port") << QByteArray("2.10") << QByteArray("SOO_Port")
                                 << QByteArrayList{"0601", "0775", "0601", "0257", "22", "22"} << ymd;
    }
    void records_in_order() {
        QFETCH(QByteArray, ver);
        QFETCH(QByteArray, order);
        QFETCH(QByteArrayList, numbers);
        QFETCH(QByteArray, firstDate);
        TScenario s;
        QVERIFY(s.LoadFromBytes(Seeds()));
        s.Ver = ver;
        TRecordLists lists(s);
        lists.Seed();
        TAnswers a;
        lists.Request(7, 0, Set("HIST", {}, order), a.Reply());
        QCOMPARE(Veld::GetIntAttribute(a.All.last(), "RecordCount"), int(numbers.size()));
        QByteArrayList got;
        for (int i = 1; i <= numbers.size(); ++i) {
            lists.Request(7, 0, Rec("HIST", QByteArray::number(i)), a.Reply());
            const QByteArray r = a.All.last();
            QCOMPARE(Veld::GetIntAttribute(r, "RecNo"), i);
            // The first name found is the line's own, not the other party's.
            QCOMPARE(Veld::GetAttribute(r, "Line"), QByteArray("21"));
            QCOMPARE(Veld::GetAttribute(r, "Time").size(), 8);
            got << Veld::GetAttribute(r, "SOO_Line");
        }
        QCOMPARE(got, numbers);
        if (!firstDate.isEmpty()) {
            lists.Request(7, 0, Rec("HIST", "1"), a.Reply());
            QCOMPARE(Veld::GetAttribute(a.All.last(), "Date"), firstDate);
        }
        for (const QByteArray& bad :
             {QByteArray("0"), QByteArray::number(numbers.size() + 1), QByteArray("x")}) {
            lists.Request(7, 0, Rec("HIST", bad), a.Reply());
            QCOMPARE(a.All.last(), QByteArray("<ans Type=\"HIST\" Act=\"REC\" Ret=\"BADRECNO\" />"));
        }
        lists.Request(7, 0, Set("HIST", {}, "Colour"), a.Reply());
        QCOMPARE(Veld::GetAttribute(a.All.last(), "Ret"), QByteArray("BADORDER"));
    }

    // The accounts and the log are lists of their own, with their own fields.
    void accounts_and_log() {
        TScenario s;
        QVERIFY(s.LoadFromBytes(Seeds()));
        TRecordLists lists(s);
        lists.Seed();
        TAnswers a;
        lists.Request(7, 0, Set("ACC", "(LINE='21')"), a.Reply());
        QCOMPARE(Veld::GetIntAttribute(a.All.last(), "RecordCount"), 1);
        lists.Request(7, 0, Rec("ACC", "1"), a.Reply());
        QCOMPARE(Veld::GetAttribute(a.All.last(), "Cid"), QByteArray("0257"));
        QCOMPARE(Veld::GetAttribute(a.All.last(), "Tar"), QByteArray("150"));
        lists.Request(7, 0, Set("LOG", "DATUM=" + Day(1, true)), a.Reply());
        QCOMPARE(Veld::GetIntAttribute(a.All.last(), "RecordCount"), 1);
        lists.Request(7, 0, Rec("LOG", "1"), a.Reply());
        QCOMPARE(Veld::GetTextAttribute(a.All.last(), "Txt"), QString("Started, again"));
        // The history's fields are not the log's.
        lists.Request(7, 0, Set("LOG", "(WAY LIKE 'IN%')"), a.Reply());
        QCOMPARE(Veld::GetAttribute(a.All.last(), "Ret"), QByteArray("BADFILTER"));
        lists.Request(7, 0, "<req Type=\"LOG\" Handle=\"7\" Act=\"DROP\" />", a.Reply());
        QCOMPARE(Veld::GetAttribute(a.All.last(), "Ret"), QByteArray("BADACT"));
    }

    // A call the exchange carries ends in the lists of the lines that had
    // it; the selections it matches grow at their end and say so by CHG.
    void finished_calls_join_the_selections() {
        TPbxSim sim;
        QVERIFY(sim.Scenario.Load(QString(qgetenv("LINDAR_SOURCE_DIR")) + "/data/Scenarios/demo.ini"));
        sim.Scenario.Calls.AnswerDelay = 0;
        sim.Scenario.Calls.TariffPulse = 0;
        QVERIFY(sim.Listen(QHostAddress::LocalHost));
        TSimSessions sessions;
        TSimSession* a = sessions.Open(sim, "21");
        TSimSession* b = sessions.Open(sim, "22");
        QVERIFY(a && b);
        const int before = sim.Records->Count(0, TRecordLists::Hist);
        const int accounts = sim.Records->Count(0, TRecordLists::Acc);
        a->Req("HIST", "Act=\"SET\" Filter=\"(WAY LIKE 'IN%')\" Order=\"\"");
        b->Req("HIST", "Act=\"SET\" Filter=\"(LINE='22')\" Order=\"\"");
        QTRY_VERIFY(!a->Last("HIST").isEmpty() && !b->Last("HIST").isEmpty());
        const int incoming = Veld::GetIntAttribute(a->Last("HIST"), "RecordCount");
        const int all22 = Veld::GetIntAttribute(b->Last("HIST"), "RecordCount");
        QVERIFY(incoming > 0);
        // 22 calls 21, which answers and hangs up.
        b->Comm("DIAL", "Num=\"21\"");
        QTRY_COMPARE(sim.Calls->State(0), QByteArray("RNG"));
        a->Comm("SPK");
        QTRY_COMPARE(sim.Calls->State(0), QByteArray("CAL"));
        a->in.clear();
        b->in.clear();
        a->Comm("SPK", "State=\"0\"");
        const QByteArray chgA = "Act=\"CHG\" RecordCount=\"" + QByteArray::number(incoming + 1) + "\"";
        const QByteArray chgB = "Act=\"CHG\" RecordCount=\"" + QByteArray::number(all22 + 1) + "\"";
        QTRY_VERIFY(a->in.contains(chgA));
        QTRY_VERIFY(b->in.contains(chgB));
        QCOMPARE(sim.Records->Count(0, TRecordLists::Hist), before + 1);
        // The new record is the last of the selection; earlier numbers are unchanged.
        a->Req("HIST", "Act=\"REC\" RecNo=\"" + QByteArray::number(incoming + 1) + "\"");
        QTRY_VERIFY(a->in.contains("Act=\"REC\""));
        const QByteArray rec = a->Last("HIST");
        QCOMPARE(Veld::GetAttribute(rec, "Way"), QByteArray("IN"));
        QCOMPARE(Veld::GetAttribute(rec, "SOO_Port"), QByteArray("IL2"));
        QCOMPARE(Veld::GetAttribute(rec, "SOO_Line"), QByteArray("22"));
        QCOMPARE(Veld::GetAttribute(rec, "Handle"), a->handle);
        b->Req("HIST", "Act=\"REC\" RecNo=\"" + QByteArray::number(all22 + 1) + "\"");
        QTRY_VERIFY(b->in.contains("Act=\"REC\""));
        QCOMPARE(Veld::GetAttribute(b->Last("HIST"), "Way"), QByteArray("OUT"));
        // An outgoing call joins 21's list but not the incoming selection.
        a->in.clear();
        sim.Scenario.Calls.DialTimeout = 20;
        a->Comm("DIAL", "Num=\"0777\"");
        QTRY_VERIFY(a->in.contains("<party Cid=\"777\""));
        a->Comm("SPK", "State=\"0\"");
        QTRY_COMPARE(sim.Records->Count(0, TRecordLists::Hist), before + 2);
        QVERIFY(!a->in.contains("Type=\"HIST\""));
        QCOMPARE(sim.Records->Count(0, TRecordLists::Acc), accounts + 1); // an outside call is charged
        // A setting written is in the line's log.
        a->Req("LOG",
               "Act=\"SET\" Filter=\"(TXT LIKE 'Forwarding%') and DATUM=" + Day(0, true) + "\" Order=\"\"");
        QTRY_VERIFY(a->in.contains("Type=\"LOG\""));
        QCOMPARE(Veld::GetIntAttribute(a->Last("LOG"), "RecordCount"), 0);
        a->Req("PARAM", "Act=\"SET\" What=\"IL-FORW\" CFU=\"24\"");
        QTRY_VERIFY(a->in.contains("Act=\"CHG\" RecordCount=\"1\""));
    }

    // The history and the accounts cover the lines the user may use, so
    // that a filter of several lines finds them; the log is the line's own.
    void lists_cover_the_users_lines_data() {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("pass");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("filter");
        QTest::addColumn<int>("count");
        QTest::newRow("own line") << QByteArray("demo") << QByteArray("1234") << QByteArray("HIST")
                                  << QByteArray("(LINE='22')") << 1;
        QTest::newRow("several lines") << QByteArray("demo") << QByteArray("1234") << QByteArray("HIST")
                                       << QByteArray("((LINE='21') or (LINE='22'))") << 9;
        QTest::newRow("a line the user may not use") << QByteArray("watcher") << QByteArray("look")
                                                     << QByteArray("HIST") << QByteArray("(LINE='21')") << 0;
        QTest::newRow("all the user may see")
            << QByteArray("watcher") << QByteArray("look") << QByteArray("HIST") << QByteArray() << 1;
        QTest::newRow("accounts of another line") << QByteArray("demo") << QByteArray("1234")
                                                  << QByteArray("ACC") << QByteArray("(LINE='21')") << 3;
        QTest::newRow("log of the own line") << QByteArray("demo") << QByteArray("1234") << QByteArray("LOG")
                                             << QByteArray("(TXT LIKE 'Exchange%')") << 0;
    }
    void lists_cover_the_users_lines() {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, pass);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, filter);
        QFETCH(int, count);
        TPbxSim sim;
        QVERIFY(sim.Scenario.Load(QString(qgetenv("LINDAR_SOURCE_DIR")) + "/data/Scenarios/demo.ini"));
        QVERIFY(sim.Listen(QHostAddress::LocalHost));
        TSimSessions sessions;
        TSimSession* s = sessions.Open(sim, "22", user, pass);
        QVERIFY(s);
        s->Req(type, "Act=\"SET\" Filter=\"" + filter + "\" Order=\"\"");
        QTRY_VERIFY(!s->Last(type).isEmpty());
        QCOMPARE(Veld::GetIntAttribute(s->Last(type), "RecordCount"), count);
        if (count == 0) return;
        // Records of several lines come in time order.
        QDateTime last;
        for (int i = 1; i <= count; ++i) {
            s->in.clear();
            s->Req(type, "Act=\"REC\" RecNo=\"" + QByteArray::number(i) + "\"");
            QTRY_VERIFY(s->Last(type).contains("Act=\"REC\""));
            const QByteArray r = s->Last(type);
            const QDateTime when = QDateTime::fromString(
                QString(Veld::GetAttribute(r, "Date") + " " + Veld::GetAttribute(r, "Time")),
                "yy.MM.dd HH:mm:ss");
            QVERIFY(when.isValid());
            QVERIFY(!last.isValid() || last <= when);
            last = when;
        }
    }

    // A long made-up history is dated like any other: the filters find its
    // days. Asked on the control channel.
    void made_up_history() {
        TPbxSim sim;
        QVERIFY(sim.Scenario.LoadFromBytes(Seeds()));
        QVERIFY(sim.Listen(QHostAddress::LocalHost));
        QCOMPARE(sim.Command("history 99 5"), QString("history <line> <count 1-2000000>"));
        QCOMPARE(sim.Command("history 22 0"), QString("history <line> <count 1-2000000>"));
        const QDateTime now = QDateTime::currentDateTime();
        QCOMPARE(sim.Command("history 22 5000"), QString("history of 22: 5000 records"));
        int today = 0;
        for (int k = 1; k <= 5000; ++k)
            today += now.addSecs(-60 * k).date() == now.date();
        TAnswers a;
        sim.Records->Request(7, 1, Set("HIST", "DATUM=" + Day(0, true)), a.Reply());
        QCOMPARE(Veld::GetIntAttribute(a.All.last(), "RecordCount"), today);
        sim.Records->Request(
            7, 1, Set("HIST", "(DATUM BETWEEN " + Day(4, true) + " and " + Day(0, true) + ")"), a.Reply());
        QCOMPARE(Veld::GetIntAttribute(a.All.last(), "RecordCount"), 5000);
        sim.Records->Request(7, 1, Rec("HIST", "5000"), a.Reply());
        QCOMPARE(Veld::GetAttribute(a.All.last(), "Line"), QByteArray("22"));
        QCOMPARE(Veld::GetAttribute(a.All.last(), "Date"), TRecordLists::DateText(now.date(), true));
    }

    // The recorder's folders: the date subfolders the client scans, and
    // never a place outside the folder given.
    void recorder_folders_data() {
        QTest::addColumn<QByteArray>("layout");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("subfolder");
        QTest::newRow("month") << QByteArray("month") << QDate(2008, 12, 31) << "2008/12/";
        QTest::newRow("day") << QByteArray("day") << QDate(2008, 12, 1) << "2008/12/01/";
        QTest::newRow("first week") << QByteArray("week") << QDate(2008, 12, 7) << "2008/12/01_07/";
        QTest::newRow("third week") << QByteArray("week") << QDate(2008, 12, 15) << "2008/12/15_21/";
        QTest::newRow("last slot") << QByteArray("week") << QDate(2009, 2, 28) << "2009/02/22_31/";
        QTest::newRow("none") << QByteArray("none") << QDate(2008, 12, 31) << "";
    }
    void recorder_folders() {
        QFETCH(QByteArray, layout);
        QFETCH(QDate, date);
        QFETCH(QString, subfolder);
        QCOMPARE(TRecorder::Subfolder(layout, date), subfolder);
    }

    // The demo's history comes with recordings of some of its answered
    // calls, where the client looks for them: the index by the row's date,
    // time and line.
    void demo_history_has_recordings() {
        QTemporaryDir base;
        TPbxSim sim;
        QVERIFY(sim.Scenario.Load(QString(qgetenv("LINDAR_SOURCE_DIR")) + "/data/Scenarios/demo.ini"));
        sim.RecordingsBase = base.path();
        QVERIFY(sim.Listen(QHostAddress::LocalHost));
        const QDate today = QDate::currentDate();
        const QString folder = base.path() + "/Recordings/" + TRecorder::Subfolder("day", today);
        QFile first(folder + today.toString("yyMMdd") + "_080211_21.txt");
        QVERIFY2(first.open(QIODevice::ReadOnly), qPrintable(first.fileName()));
        QCOMPARE(first.readAll(), today.toString("yyMMdd").toLatin1() + "_080211_21_1.wav\r\n");
        QFile two(folder + today.toString("yyMMdd") + "_103005_21.txt");
        QVERIFY(two.open(QIODevice::ReadOnly));
        QCOMPARE(two.readAll().count("\r\n"), 2);
        // A call nobody answered has none.
        QVERIFY(!QFile::exists(base.path() + "/Recordings/" + TRecorder::Subfolder("day", today.addDays(-2)) +
                               today.addDays(-2).toString("yyMMdd") + "_140509_21.txt"));
        QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"Recordings"});
        // A scenario that names a folder outside the one given does not start.
        TPbxSim outside;
        QVERIFY(outside.Scenario.Load(QString(qgetenv("LINDAR_SOURCE_DIR")) + "/data/Scenarios/demo.ini"));
        outside.Scenario.Recordings.Folder = "../elsewhere";
        outside.RecordingsBase = base.path();
        QVERIFY(!outside.Listen(QHostAddress::LocalHost));
    }

    void recorder_writes_inside_its_folder() {
        QTemporaryDir base;
        TRecorder r;
        QString why;
        for (const QString& bad : {QStringLiteral("../out"), QStringLiteral("a/../../out"), base.path()}) {
            QVERIFY2(!r.Configure(base.path(), {bad, "day", 1}, &why), qPrintable(bad));
            QVERIFY(why.contains(bad));
            QVERIFY(!r.Enabled());
        }
        QVERIFY(r.Configure(base.path(), {"Rec", "day", 1}));
        const QDateTime began(QDate(2008, 12, 31), QTime(14, 5, 9));
        QStringList indexes;
        for (int i = 0; i < 3; ++i)
            indexes << r.CallAnswered("21", began.addSecs(i), 2);
        QCOMPARE(indexes[0], base.path() + "/Rec/2008/12/31/081231_140509_21.txt");
        // Every third call leaves two parts; each index line ends in CR LF.
        QFile f(indexes[2]);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("081231_140511_21_1.wav\r\n081231_140511_21_2.wav\r\n"));
        QFile wav(base.path() + "/Rec/2008/12/31/081231_140511_21_2.wav");
        QVERIFY(wav.open(QIODevice::ReadOnly));
        QCOMPARE(wav.read(4), QByteArray("RIFF"));
        QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Rec"});
    }
};

QTEST_MAIN(TestRecordLists)
#include "test_record_lists.moc"
