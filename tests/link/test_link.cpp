#include "link/link.h"
#include "link/link_host.h"
#include "pbx_sim.h"
#include "support/test_home.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

// Records what the link tells its session owner.
class TFakeHost : public TLinkHost {
public:
    int handle = -1;
    QString line = "21";
    QStringList calls;
    std::function<void()> onConnected;
    int SessionHandle() const override { return handle; }
    QString LoginLine() const override { return line; }
    void LinkConnected(const QByteArray& v) override {
        calls << "connected " + v;
        if (onConnected) onConnected();
    }
    void PbxInfoAnswered(const QByteArray& pbx, const QByteArray& ret) override {
        calls << "pbxinfo " + pbx + " " + ret;
    }
    void SessionOpened(int h, const QByteArray& attr, int pos, const QByteArray& type,
                       const QByteArray& ret) override {
        calls << QString("open %1 %2 %3 %4 %5")
                     .arg(h)
                     .arg(QString(attr))
                     .arg(pos)
                     .arg(QString(type), QString(ret));
    }
    void SessionClosed(const QByteArray& reason, bool wait) override {
        calls << "closed " + reason + (wait ? " wait" : "");
    }
};

class TestLink : public QObject {
    Q_OBJECT

    static void Point(TLink& link, quint16 port) {
        link.Settings.IP = "127.0.0.1";
        link.Settings.Port = QString::number(port);
    }

private slots:
    void dispatch_by_type_and_handle_data() {
        QTest::addColumn<int>("session");
        QTest::addColumn<QList<QByteArray>>("units");
        QTest::addColumn<QStringList>("routed");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("state with the session's handle")
            << 7 << QList<QByteArray>{R"(<ans Type="STATE" Handle="7" />)"} << QStringList{"STATE"}
            << QStringList{};
        QTest::newRow("state with another handle is only traced")
            << 7 << QList<QByteArray>{R"(<ans Type="STATE" Handle="8" />)"} << QStringList{} << QStringList{};
        QTest::newRow("no session: state without handle passes")
            << -1 << QList<QByteArray>{R"(<ans Type="STATE" />)"} << QStringList{"STATE"} << QStringList{};
        QTest::newRow("other case is dropped")
            << -1 << QList<QByteArray>{R"(<ans Type="Close" Ret="OK" />)"} << QStringList{} << QStringList{};
        QTest::newRow("unknown type dropped")
            << -1 << QList<QByteArray>{R"(<ans Type="NOPE" />)"} << QStringList{} << QStringList{};
        QTest::newRow("pbxinfo before open, whatever the handle")
            << -1
            << QList<QByteArray>{R"(<ans Type="PBXINFO" Ret="OK" Pbx="TORVA" Handle="3">)",
                                 R"(<port Port="IL1" Type="SYS" />)", "</ans>"}
            << QStringList{"PBXINFO", "PBXINFO"} << QStringList{"pbxinfo TORVA OK"};
        QTest::newRow("open answer")
            << -1
            << QList<
                   QByteArray>{R"(<ans Type="OPEN" Ret="OK" Handle="9" Pos="2" LineType="SYS" Attr="STS" />)"}
            << QStringList{} << QStringList{"open 9 STS 2 SYS OK"};
        QTest::newRow("hist inner units pass by the opening's handle")
            << 7
            << QList<QByteArray>{R"(<ans Type="HIST" Handle="7">)", R"(<rec Id="1" />)", R"(<rec Id="2" />)",
                                 "</ans>"}
            << QStringList{"HIST", "HIST", "HIST", "/HIST"} << QStringList{};
        QTest::newRow("second connect calls again")
            << -1
            << QList<QByteArray>{R"(<ans Type="CONNECT" Ver="2.1" />)", R"(<ans Type="CONNECT" Ver="1.0" />)"}
            << QStringList{} << QStringList{"connected 2.1", "connected 1.0"};
        QTest::newRow("close answers") << 7
                                       << QList<QByteArray>{R"(<ans Type="CLOSE" Handle="7" Ret="BAD" />)",
                                                            R"(<ans Type="CLOSE" Handle="7" Ret="OK" />)"}
                                       << QStringList{} << QStringList{"closed "};
        QTest::newRow("live closedead")
            << 7
            << QList<QByteArray>{R"(<ans Type="LIVE" Handle="7" Act="OK" />)",
                                 R"(<ans Type="LIVE" Handle="7" Act="CLOSEDEAD" />)"}
            << QStringList{} << QStringList{"closed CLOSEDEAD"};
    }
    void dispatch_by_type_and_handle() {
        QFETCH(int, session);
        QFETCH(QList<QByteArray>, units);
        QFETCH(QStringList, routed);
        QFETCH(QStringList, calls);
        TFakeHost host;
        host.handle = session;
        TLink link(&host);
        link.Trace.ShowLive = true;
        QStringList seen;
        auto record = [&seen](const QByteArray& text, const QByteArray&) {
            seen << QString(Veld::GetMarkedAttribute(text, "Type"));
        };
        for (const char* type : {"STATE", "HIST"})
            link.Handlers.SetHandler(type, record);
        link.PbxInfoHandler = record;
        for (const QByteArray& u : units)
            link.DispatchUnit(u);
        QCOMPARE(seen, routed);
        QCOMPARE(host.calls, calls);
        QCOMPARE(link.Trace.Lines().size(), units.size()); // everything is traced
    }

    // The type's own handler first, then every subscriber in the order it
    // came, each seeing every element that passes the session check; one
    // that leaves while an element is routed sees no more of it.
    void subscribers_see_every_element_in_order() {
        TFakeHost host;
        host.handle = 7;
        TLink link(&host);
        QStringList seen;
        auto as = [&seen](const char* who) {
            return [&seen, who](const QByteArray& text, const QByteArray&) {
                seen << QString(who) + " " + QString(Veld::GetMarkedAttribute(text, "Act"));
            };
        };
        const int first = link.Handlers.Subscribe("RING", as("first"));
        int second = 0;
        second = link.Handlers.Subscribe("RING", [&](const QByteArray& text, const QByteArray& unit) {
            as("second")(text, unit);
            if (text.contains("END")) link.Handlers.Unsubscribe(first);
        });
        link.Handlers.SetHandler("RING", as("terminal")); // set after them, still first
        QVERIFY(first && second && first != second);
        QCOMPARE(link.Handlers.Subscribe("NOPE", as("x")), 0);
        const QList<QByteArray> units = {R"(<ans Type="RING" Handle="7" Act="ACT">)",
                                         R"(<call Pos="1" Port="CO2" />)",
                                         "</ans>",
                                         R"(<ans Type="RING" Handle="8" Act="ACT" />)",
                                         R"(<ans Type="RING" Handle="7" Act="END" />)",
                                         R"(<ans Type="RING" Handle="7" Act="GET" />)"};
        for (const QByteArray& u : units)
            link.DispatchUnit(u);
        QCOMPARE(seen,
                 (QStringList{"terminal ACT", "first ACT", "second ACT", "terminal ACT", "first ACT",
                              "second ACT", "terminal /ACT", "first /ACT", "second /ACT", "terminal END",
                              "first END", "second END", "terminal GET", "second GET"}));
        // Without the type's own handler the subscribers still get it.
        link.Handlers.SetHandler("RING", nullptr);
        link.Handlers.Unsubscribe(second);
        QVERIFY(!link.Handlers.Route("RING", R"(<ans Type="RING" />)", {}));
        link.Handlers.Subscribe("RING", as("late"));
        seen.clear();
        QVERIFY(link.Handlers.Route("RING", R"(<ans Type="RING" Act="SET" />)", {}));
        QCOMPARE(seen, QStringList{"late SET"});
    }

    void connect_sets_version() {
        TFakeHost host;
        TLink link(&host);
        link.TimerConnect->start();
        link.DispatchUnit(R"(<ans Type="CONNECT" Ver="2.07" />)");
        QVERIFY(link.Connected && link.VersionTwo && !link.TimerConnect->isActive());
        link.DispatchUnit(R"(<ans Type="CONNECT" Ver="" />)");
        QVERIFY(!link.VersionTwo);
    }

    void trace_rules_data() {
        QTest::addColumn<bool>("showLive");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("password masked")
            << false << QByteArray(R"(<req Type="OPEN" User="u" Pass="secret" Line="21" />)")
            << QStringList{R"(<req Type="OPEN" User="u" Pass="*" Line="21" />)"};
        QTest::newRow("both passwords of SETPASS masked")
            << false
            << QByteArray(R"(<req Type="SETPASS" Handle="3" Act="SET" OldPass="old1" Pass="new2" />)")
            << QStringList{R"(<req Type="SETPASS" Handle="3" Act="SET" OldPass="*" Pass="*" />)"};
        QTest::newRow("empty old password still masked")
            << false << QByteArray(R"(<req Type="SETPASS" Handle="3" Act="SET" OldPass="" Pass="Pass=x" />)")
            << QStringList{R"(<req Type="SETPASS" Handle="3" Act="SET" OldPass="*" Pass="*" />)"};
        QTest::newRow("unterminated password masked to the end")
            << false << QByteArray("<req Type=\"SETPASS\" OldPass=\"a\" Pass=\"secr")
            << QStringList{"<req Type=\"SETPASS\" OldPass=\"*\" Pass=\"*"};
        QTest::newRow("only OPEN is masked") << false << QByteArray(R"(<req Type="X" Pass="p" />)")
                                             << QStringList{R"(<req Type="X" Pass="p" />)"};
        QTest::newRow("live hidden") << false << QByteArray(R"(<req Type="LIVE" Handle="7" />)")
                                     << QStringList{};
        QTest::newRow("live shown") << true << QByteArray(R"(<ans Type="LIVE" Act="OK" />)")
                                    << QStringList{R"(<ans Type="LIVE" Act="OK" />)"};
        QTest::newRow("split at crlf") << false << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    }
    void trace_rules() {
        QFETCH(bool, showLive);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, lines);
        TTestHome home;
        TLinkTrace trace;
        trace.ShowLive = showLive;
        trace.FileEnabled = true;
        trace.FilePath = home.Path() + "/XML.trc";
        trace.TraceAdd(text);
        QCOMPARE(QStringList(trace.Lines()), lines);
        QCOMPARE(ReadFile(trace.FilePath),
                 lines.isEmpty() ? QByteArray() : lines.join("\r\n").toLatin1() + "\r\n");
    }

    void trace_list_limit() {
        TLinkTrace trace;
        trace.MaxList = 3;
        int removed = 0;
        trace.OnFirstRemoved = [&removed] { ++removed; };
        for (int i = 0; i < 6; ++i)
            trace.TraceAdd(QByteArray::number(i));
        // More than MaxList lines must be there before the oldest goes.
        QCOMPARE(QStringList(trace.Lines()), (QStringList{"2", "3", "4", "5"}));
        QCOMPARE(removed, 2);
    }

    void trace_erase_empties_the_file_once() {
        TTestHome home;
        const QString path = home.Path() + "/XML.trc";
        QVERIFY(WriteFile(path, "old\r\n"));
        TLinkTrace trace;
        trace.FileEnabled = trace.FileErase = true;
        trace.FilePath = path;
        trace.TraceAdd("one");
        trace.TraceAdd("two");
        QCOMPARE(ReadFile(path), QByteArray("one\r\ntwo\r\n"));
    }

    // A raw peer sees the exact bytes: CR LF with Terminal, but not in the trace.
    void terminal_line_ends_on_the_wire_only_data() {
        QTest::addColumn<bool>("terminal");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    void terminal_line_ends_on_the_wire_only() {
        QFETCH(bool, terminal);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        TFakeHost host;
        host.handle = 7;
        TLink link(&host);
        Point(link, server.serverPort());
        link.Settings.Terminal = terminal;
        link.Trace.ShowLive = true;
        link.OpenLink(true);
        QVERIFY(server.waitForNewConnection(5000));
        QTcpSocket* peer = server.nextPendingConnection();
        QTRY_VERIFY(link.SocketActive);
        link.TimerLiveTimer();
        const QByteArray want = QByteArray(R"(<req Type="LIVE" Handle="7" />)") + (terminal ? "\r\n" : "");
        QByteArray got;
        QTRY_VERIFY((got += peer->readAll()).size() >= want.size());
        QCOMPARE(got, want);
        QCOMPARE(link.Trace.Lines().last(), QString(R"(<req Type="LIVE" Handle="7" />)"));
    }

    void oversized_unit_does_not_stall() {
        TPbxSim sim;
        QVERIFY(sim.Listen(QHostAddress::LocalHost));
        TFakeHost host;
        TLink link(&host);
        Point(link, sim.Port());
        QSignalSpy connected(&sim, &TPbxSim::clientConnected);
        link.OpenLink(true);
        QVERIFY(connected.wait());
        sim.SendAll("<ans Type=\"HUGE\" V=\"" + QByteArray(20000, 'x') +
                    "\" />\r\n<ans Type=\"CONNECT\" Ver=\"3\" />");
        QTRY_COMPARE(host.calls.size(), 2); // the connect of the connection, then the one after the huge unit
        QCOMPARE(host.calls.last(), QString("connected 3"));
        QVERIFY(link.Trace.Lines().join("\n").contains("dropped"));
    }

    // The closing unit of an opening that was dropped (too long) is dropped
    // and traced: it must not become the pending opening of what follows.
    void stray_closing_unit_is_dropped() {
        TPbxSim sim;
        QVERIFY(sim.Listen(QHostAddress::LocalHost));
        TFakeHost host;
        TLink link(&host);
        Point(link, sim.Port());
        QStringList answers;
        link.PbxInfoHandler = [&answers](const QByteArray& text, const QByteArray&) {
            answers << QString::fromLatin1(Veld::GetAttribute(text, "Ret"));
        };
        QSignalSpy connected(&sim, &TPbxSim::clientConnected);
        link.OpenLink(true);
        QVERIFY(connected.wait());
        sim.SendAll("<ans Type=\"PBXINFO\" Ret=\"OK\" Big=\"" + QByteArray(9000, 'x') + "\">" +
                    "<port Port=\"IL1\" /></ans>\r\n<ans Type=\"PBXINFO\" Ret=\"NEXT\" />");
        QTRY_VERIFY(answers.contains("NEXT"));
        QVERIFY(link.Trace.Lines().join("\n").contains("a closing unit without its opening was dropped"));
    }

    // A handler that runs a modal loop pauses reading: no unit is dispatched inside it.
    void modal_handler_pauses_dispatch() {
        TPbxSim sim;
        QVERIFY(sim.Listen(QHostAddress::LocalHost));
        TFakeHost host;
        TLink link(&host);
        Point(link, sim.Port());
        int depth = 0, maxDepth = 0;
        QStringList order;
        link.Handlers.SetHandler("STATE", [&](const QByteArray& text, const QByteArray&) {
            ++depth;
            maxDepth = std::max(maxDepth, depth);
            order << QString(Veld::GetAttribute(text, "N"));
            if (order.size() == 1) {
                // A "message box": the event loop runs while the next data arrives.
                sim.SendAll(R"(<ans Type="STATE" N="2" />)");
                QEventLoop loop;
                QTimer::singleShot(200, &loop, &QEventLoop::quit);
                loop.exec();
            }
            --depth;
        });
        link.OpenLink(true);
        QTRY_COMPARE(host.calls.size(), 1);
        sim.SendAll(R"(<ans Type="STATE" N="1" />)");
        QTRY_COMPARE(order.size(), 2);
        QCOMPARE(order, (QStringList{"1", "2"}));
        QCOMPARE(maxDepth, 1);
    }

    void break_tears_down_and_schedules_reconnect() {
        TPbxSim sim;
        QVERIFY(sim.Listen(QHostAddress::LocalHost));
        TFakeHost host;
        TLink link(&host);
        Point(link, sim.Port());
        link.OpenLink(true);
        QTRY_VERIFY(link.Connected);
        sim.Command("drop");
        QTRY_VERIFY(link.ReconnectMode);
        QVERIFY(!link.Connected && !link.SocketActive);
        QVERIFY(link.TimerReopen->isActive());
        QCOMPARE(host.calls.last(), QString("closed CLOSESRV"));
        // A send on the broken link neither blocks nor crashes.
        link.TimerLiveTimer();
    }

    // A keepalive that goes unanswered for a whole period breaks the link (a
    // peer that stops reading or answering is noticed); an answered one, or
    // one whose answer waits behind a held dispatch, does not.
    void unanswered_keepalive_breaks_the_link_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("hold");
        QTest::addColumn<bool>("broken");
        QTest::newRow("answered") << true << false << false;
        QTest::newRow("never answered") << false << false << true;
        QTest::newRow("dispatch held") << false << true << false;
    }
    void unanswered_keepalive_breaks_the_link() {
        QFETCH(bool, answer);
        QFETCH(bool, hold);
        QFETCH(bool, broken);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        TFakeHost host;
        host.handle = 7;
        TLink link(&host);
        Point(link, server.serverPort());
        QSignalSpy dispatched(&link, &TLink::unitDispatched);
        link.OpenLink(true);
        QVERIFY(server.waitForNewConnection(5000));
        QTcpSocket* peer = server.nextPendingConnection();
        peer->write(R"(<ans Type="CONNECT" Ver="2.10" />)");
        QTRY_VERIFY(link.Connected);
        if (hold) link.HoldDispatch();
        for (int tick = 0; tick < 3; ++tick) {
            link.TimerLiveTimer();
            if (answer) {
                QByteArray got;
                QTRY_VERIFY((got += peer->readAll()).contains("LIVE"));
                const qsizetype before = dispatched.size();
                peer->write(R"(<ans Type="LIVE" Handle="7" Act="OK" />)");
                QTRY_COMPARE(dispatched.size(), before + 1);
            }
        }
        QCOMPARE(link.ReconnectMode, broken);
        QCOMPARE(link.TimerReopen->isActive(), broken);
        QCOMPARE(host.calls.contains("closed CLOSESRV"), broken);
    }

    // A burst of units is dispatched in slices: the event loop runs between
    // them however many units have arrived.
    void burst_yields_to_the_event_loop() {
        TPbxSim sim;
        QVERIFY(sim.Listen(QHostAddress::LocalHost));
        TFakeHost host;
        TLink link(&host);
        Point(link, sim.Port());
        int turns = 0, sinceTurn = 0, mostInOneTurn = 0, handled = 0;
        QTimer loopTurn;
        loopTurn.setInterval(0);
        QObject::connect(&loopTurn, &QTimer::timeout, [&] { ++turns, sinceTurn = 0; });
        link.Handlers.SetHandler("STATE", [&](const QByteArray&, const QByteArray&) {
            // Work that takes a millisecond or more per unit.
            QElapsedTimer work;
            work.start();
            while (work.elapsed() < 1) {
            }
            ++handled;
            mostInOneTurn = std::max(mostInOneTurn, ++sinceTurn);
        });
        QSignalSpy connected(&sim, &TPbxSim::clientConnected);
        link.OpenLink(true);
        QVERIFY(connected.wait());
        QTRY_COMPARE(host.calls.size(), 1);
        constexpr int kUnits = 300, kChunks = 40, kChunk = 5;
        auto units = [](int n) {
            QByteArray bytes;
            for (int i = 0; i < n; ++i)
                bytes += R"(<ans Type="STATE" />)";
            return bytes;
        };
        sim.SendAll(units(kUnits));
        // More comes while the burst is handled: it waits for the burst's
        // next slice rather than taking a slice of its own in the same turn.
        int chunks = 0;
        QTimer more;
        more.setInterval(3);
        QObject::connect(&more, &QTimer::timeout, [&] {
            sim.SendAll(units(kChunk));
            if (++chunks == kChunks) more.stop();
        });
        more.start();
        loopTurn.start();
        QTRY_COMPARE(handled, kUnits + kChunks * kChunk);
        QVERIFY(turns > 0);
        QVERIFY2(mostInOneTurn <= TLink::kSliceMs + 2, qPrintable(QString::number(mostInOneTurn)));
    }

    void no_line_opens_no_socket() {
        TFakeHost host;
        host.line.clear();
        TLink link(&host);
        bool noLine = false;
        QObject::connect(&link, &TLink::connectFailed, [&noLine](bool n) { noLine = n; });
        link.OpenLink(true);
        QVERIFY(!link.SocketActive);
        QCOMPARE(link.TimerConnect->interval(), 100);
        QTRY_VERIFY(noLine);
    }
};

QTEST_GUILESS_MAIN(TestLink)
#include "test_link.moc"
