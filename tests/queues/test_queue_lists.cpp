#include "common/texts.h"
#include "link/codec.h"
#include "link/dispatch_table.h"
#include "queues/queues.h"
#include "terminal/memory_face.h"
#include "terminal/terminal_session.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// A list transfer as dispatch hands it over: the opening unit alone, each
// entry joined to it, the closing unit joined to it.
struct TUnit {
    QByteArray text, unit;
};
using TUnits = QList<TUnit>;

TUnits List(const QByteArray& type, const QList<QByteArray>& entries) {
    const QByteArray open = "<ans Type=\"" + type + "\" Handle=\"7\" Act=\"ACT\">";
    TUnits units{{open, open}};
    for (const QByteArray& e : entries)
        units.append({open + e, e});
    units.append({open + "</ans>", "</ans>"});
    return units;
}
TUnits One(const QByteArray& type, const QByteArray& attributes) {
    const QByteArray text = "<ans Type=\"" + type + "\" Handle=\"7\" " + attributes + " />";
    return {{text, text}};
}

// A session on line 21 with named and unnamed outside ports, the queues fed
// through the dispatch after the terminal's own RING handler.
struct TQueueSession {
    TMemoryFace face{{"LabelDISP", "LabelSTAT", "LabelDEST"}};
    TMemoryHost host;
    TTerminalSession terminal{face, face, host};
    TDispatchTable dispatch;
    TQueues queues{terminal, dispatch};
    QStringList order;
    explicit TQueueSession(bool commandRight = true) {
        terminal.Pbx.SetDefaultName(QStringLiteral("en"));
        const QByteArray info = "<ans Type=\"PBXINFO\" Pbx=\"X\">";
        for (const QByteArray port : {"<port Port=\"IL1\" Num=\"21\" Name=\"Reception\" />",
                                      "<port Port=\"CO2\" Num=\"02\" Name=\"Trunk two\" />",
                                      "<port Port=\"CO3\" Num=\"03\" Name=\"Untitled\" />"})
            terminal.Dispatch(QStringLiteral("PBXINFO"), info + port, port);
        terminal.Opened(7, 0, false, commandRight, QStringLiteral("SYS"));
        terminal.TimerLed->stop();
        terminal.View.Settings.LocalDBF = true;
        terminal.View.PhoneBookName = [](const QString& number, const QString& def, const QString& sep) {
            return number == u"0601" ? QStringLiteral("Alpha") + (sep == u"(" ? " (Firm)" : "\nFirm") : def;
        };
        dispatch.SetHandler("RING", [this](const QByteArray& text, const QByteArray& unit) {
            order << "terminal";
            terminal.Dispatch(QStringLiteral("RING"), text, unit);
        });
        dispatch.Subscribe("RING", [this](const QByteArray&, const QByteArray&) { order << "after"; });
        host.Sent.clear();
    }
    void Feed(const TUnits& units) {
        for (const TUnit& u : units)
            dispatch.Route(Veld::GetAttributeView(u.text, "Type"), u.text, u.unit);
    }
    QStringList Sent() const {
        QStringList out;
        for (const TRequest& r : host.Sent)
            out << r.Text();
        return out;
    }
};

const TUnits kFronts = List("RING", {"<call Pos=\"1\" Port=\"CO1\" Cid=\"0601\" PBXName=\"A\" />",
                                     "<call Pos=\"2\" Port=\"CO2\" Cid=\"123\" />"});

} // namespace

Q_DECLARE_METATYPE(TUnits)

// The three queue lists over the exchange's list transfers, and the requests
// their double clicks send.
class TestQueueLists : public QObject {
    Q_OBJECT

private slots:
    void list_protocol_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<TUnits>("units");
        QTest::addColumn<QStringList>("shown");
        const int fronts = int(TQueueKind::Fronts), helds = int(TQueueKind::Helds),
                  parks = int(TQueueKind::Parks);
        const QStringList emptyParks{"1:", "2:", "3:", "4:", "5:", "6:", "7:", "8:", "9:"};
        QTest::newRow("fronts: phone book name, then the number")
            << fronts << kFronts << QStringList{"Alpha (Firm)", "123"};
        QTest::newRow("fronts: END leaves one empty line")
            << fronts << kFronts + One("RING", "Act=\"END\"") << QStringList{""};
        QTest::newRow("fronts: nothing shows before the closing marker")
            << fronts << TUnits(kFronts.begin(), kFronts.end() - 1) << QStringList{""};
        QTest::newRow("fronts: a call without a number shows its port's name")
            << fronts << List("RING", {"<call Pos=\"1\" Port=\"CO2\" Cid=\"\" />"})
            << QStringList{"Trunk two"};
        QTest::newRow("fronts: the own line's call and positions beyond 4 are no entries")
            << fronts
            << List("RING", {"<call Pos=\"0\" Port=\"CO1\" Cid=\"0601\" />",
                             "<call Pos=\"5\" Port=\"CO3\" Cid=\"5\" />",
                             "<call Pos=\"3\" Port=\"CO2\" Cid=\"333\" />"})
            << QStringList{"333"};
        QTest::newRow("fronts: answers to own requests change nothing")
            << fronts << kFronts + One("RING", "Act=\"GET\" Ret=\"OK\" Port=\"CO1\"")
            << QStringList{"Alpha (Firm)", "123"};
        QTest::newRow("fronts: a new transfer replaces the old")
            << fronts << kFronts + List("RING", {"<call Pos=\"1\" Port=\"CO2\" Cid=\"777\" />"})
            << QStringList{"777"};
        QTest::newRow("helds: no entries leave the blank line")
            << helds << List("HOLD", {}) << QStringList{""};
        QTest::newRow("helds: unnamed shows the number, then the blank line")
            << helds
            << List("HOLD", {"<hold Pos=\"1\" Cid=\"0601\" PBXName=\"Alpha\" Port=\"CO1\" />",
                             "<hold Pos=\"2\" Cid=\"0257\" PBXName=\"Untitled      \" Port=\"CO2\" />",
                             "<hold Pos=\"17\" Cid=\"9\" PBXName=\"Beyond\" Port=\"CO3\" />"})
            << QStringList{"Alpha", "0257", ""};
        QTest::newRow("helds: END") << helds
                                    << List("HOLD",
                                            {"<hold Pos=\"1\" Cid=\"1\" PBXName=\"A\" Port=\"CO1\" />"}) +
                                           One("HOLD", "Act=\"END\"")
                                    << QStringList{""};
        QTest::newRow("parks: empty at first") << parks << TUnits() << emptyParks;
        QTest::newRow("parks: a name after its label")
            << parks << List("PARK", {"<park Pos=\"3\" Cid=\"0601\" PBXName=\"Carol &#38; Co\" />"})
            << QStringList{"1:", "2:", "3: Carol & Co", "4:", "5:", "6:", "7:", "8:", "9:"};
        QTest::newRow("parks: unnamed shows the number, or the unknown text")
            << parks
            << List("PARK", {"<park Pos=\"1\" Cid=\"0257\" PBXName=\"\" />",
                             "<park Pos=\"9\" Cid=\"\" PBXName=\"Untitled\" />"})
            << QStringList{"1: 0257", "2:", "3:", "4:", "5:", "6:", "7:", "8:", "9: " + Text(351)};
        QTest::newRow("parks: two entries of one position without a start marker append")
            << parks
            << List("PARK", {"<park Pos=\"4\" Cid=\"1\" PBXName=\"A\" />"}) +
                   One("PARK", "Act=\"ACT\" Pos=\"4\" Cid=\"2\" PBXName=\"B\"") + List("PARK", {}).mid(1)
            << QStringList{"1:", "2:", "3:", "4: A B", "5:", "6:", "7:", "8:", "9:"};
        QTest::newRow("parks: END") << parks
                                    << List("PARK", {"<park Pos=\"3\" Cid=\"1\" PBXName=\"A\" />"}) +
                                           One("PARK", "Act=\"END\"")
                                    << emptyParks;
    }
    void list_protocol() {
        QFETCH(int, kind);
        QFETCH(TUnits, units);
        QFETCH(QStringList, shown);
        TQueueSession s;
        TQueueList& list = s.queues.List(TQueueKind(kind));
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        s.Feed(units);
        QCOMPARE(list.Texts(), shown);
        QCOMPARE(list.rowCount(), shown.size());
        QCOMPARE(list.data(list.index(0), Qt::DisplayRole).toString(), shown.value(0));
    }

    // Every RING reaches the terminal first, then the fronts list, then later subscribers.
    void ring_goes_to_the_terminal_first() {
        TQueueSession s;
        s.Feed(kFronts);
        QCOMPARE(s.order, QStringList({"terminal", "after", "terminal", "after", "terminal", "after",
                                       "terminal", "after"}));
        QVERIFY(s.terminal.View.FrontsWaiting);
        QCOMPARE(s.queues.Fronts.Texts(), QStringList({"Alpha (Firm)", "123"}));
    }

    void double_clicks_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<TUnits>("units");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QStringList>("sent");
        const int fronts = int(TQueueKind::Fronts), helds = int(TQueueKind::Helds),
                  parks = int(TQueueKind::Parks);
        const TUnits gaps = List("RING", {"<call Pos=\"2\" Port=\"CO2\" Cid=\"222\" />",
                                          "<call Pos=\"4\" Port=\"CO3\" Cid=\"444\" />"});
        const TUnits held = List("HOLD", {"<hold Pos=\"1\" Cid=\"1\" PBXName=\"A\" Port=\"CO1\" />",
                                          "<hold Pos=\"3\" Cid=\"3\" PBXName=\"C\" Port=\"CO3\" />"});
        const TUnits parked = List("PARK", {"<park Pos=\"3\" Cid=\"0601\" PBXName=\"Carol\" />"});
        QTest::newRow("fronts: the second line's call")
            << fronts << kFronts << 1 << true
            << QStringList{"<req Type=\"RING\" Handle=\"7\" Act=\"GET\" Port=\"CO2\" />"};
        QTest::newRow("fronts: with gaps, the call on the row clicked")
            << fronts << gaps << 1 << true
            << QStringList{"<req Type=\"RING\" Handle=\"7\" Act=\"GET\" Port=\"CO3\" />"};
        QTest::newRow("fronts: the empty line after END sends nothing")
            << fronts << kFronts + One("RING", "Act=\"END\"") << 0 << true << QStringList{};
        QTest::newRow("fronts: no row") << fronts << kFronts << -1 << true << QStringList{};
        QTest::newRow("fronts: a row past the end") << fronts << kFronts << 2 << true << QStringList{};
        QTest::newRow("fronts: without the command right")
            << fronts << kFronts << 0 << false << QStringList{};
        QTest::newRow("helds: with a gap, the call on the row clicked")
            << helds << held << 1 << true
            << QStringList{"<req Type=\"HOLD\" Handle=\"7\" Act=\"GET\" Port=\"CO3\" />"};
        QTest::newRow("helds: the blank line holds the current call")
            << helds << held << 2 << true << QStringList{"<req Type=\"HOLD\" Handle=\"7\" Act=\"SET\" />"};
        QTest::newRow("helds: the blank line of an empty list")
            << helds << List("HOLD", {}) << 0 << true
            << QStringList{"<req Type=\"HOLD\" Handle=\"7\" Act=\"SET\" />"};
        QTest::newRow("parks: a parked call is taken")
            << parks << parked << 2 << true
            << QStringList{"<req Type=\"PARK\" Handle=\"7\" Act=\"GET\" Pos=\"3\" />"};
        QTest::newRow("parks: a free position parks the call")
            << parks << parked << 0 << true
            << QStringList{"<req Type=\"PARK\" Handle=\"7\" Act=\"SET\" Pos=\"1\" />"};
        QTest::newRow("parks: without the command right") << parks << parked << 2 << false << QStringList{};
    }
    void double_clicks() {
        QFETCH(int, kind);
        QFETCH(TUnits, units);
        QFETCH(int, row);
        QFETCH(bool, right);
        QFETCH(QStringList, sent);
        TQueueSession s(right);
        s.Feed(units);
        QCOMPARE(s.queues.DoubleClick(TQueueKind(kind), row), !sent.isEmpty());
        QCOMPARE(s.Sent(), sent);
    }

    // Two presses close together hold the current call, once the interval
    // is over; a double click that follows sends only its own request.
    void held_presses_data() {
        QTest::addColumn<QList<qint64>>("presses");
        QTest::addColumn<bool>("doubleClick"); // on the first row, after the presses
        QTest::addColumn<QStringList>("sent");
        const QString hold = "<req Type=\"HOLD\" Handle=\"7\" Act=\"SET\" />";
        const QString take = "<req Type=\"HOLD\" Handle=\"7\" Act=\"GET\" Port=\"CO1\" />";
        QTest::newRow("two quick presses hold") << QList<qint64>{1000, 1080} << false << QStringList{hold};
        QTest::newRow("presses apart do nothing") << QList<qint64>{1000, 1200} << false << QStringList{};
        QTest::newRow("a single press does nothing") << QList<qint64>{1000} << false << QStringList{};
        QTest::newRow("a click, then a double click: only the double click")
            << QList<qint64>{1000, 1080} << true << QStringList{take};
        QTest::newRow("a pair, then a press that begins a double click")
            << QList<qint64>{1000, 1080, 1150} << true << QStringList{take};
    }
    void held_presses() {
        QFETCH(QList<qint64>, presses);
        QFETCH(bool, doubleClick);
        QFETCH(QStringList, sent);
        TQueueSession s;
        s.Feed(List("HOLD", {"<hold Pos=\"1\" Cid=\"1\" PBXName=\"A\" Port=\"CO1\" />"}));
        s.queues.HeldPresses.SetInterval(100);
        QSignalSpy holds(&s.queues.HeldPresses, &THeldPresses::holdRequested);
        for (const qint64 t : presses)
            s.queues.HeldPresses.Press(t);
        QVERIFY(s.host.Sent.isEmpty()); // never at a press: it may begin a double click
        if (doubleClick) s.queues.DoubleClick(TQueueKind::Helds, 0);
        if (s.queues.HeldPresses.HoldPending()) QVERIFY(holds.wait(2000));
        QVERIFY(!s.queues.HeldPresses.HoldPending());
        QCOMPARE(s.Sent(), sent);
    }
};

QTEST_GUILESS_MAIN(TestQueueLists)
#include "test_queue_lists.moc"
