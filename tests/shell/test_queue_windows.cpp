#include "link/codec.h"
#include "link/session.h"
#include "pbx_sim.h"
#include "queues/queue_forms.h"
#include "queues/queues.h"
#include "shell/main_form.h"
#include "shell/main_form_queues.h"
#include "shell/main_form_terminal.h"
#include "support/program_fixture.h"
#include "terminal/terminal_session.h"

#include <QAction>
#include <QGuiApplication>
#include <QListView>
#include <QScrollBar>
#include <QStyleHints>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>

#include <memory>

// The queue windows through the program and the stand-in exchange: the
// program logged in as line 21, a second session on line 22 as a raw client.
class TestQueueWindows : public QObject {
    Q_OBJECT
    struct TRawSession {
        QTcpSocket socket;
        QByteArray in;
        QByteArray handle;
        void Req(const QByteArray& type, const QByteArray& attributes) {
            socket.write("<req Type=\"" + type + "\" Handle=\"" + handle + "\" " + attributes + " />");
        }
    };
    std::unique_ptr<TProgramFixture> fx;
    std::unique_ptr<TRawSession> other;

    TFMain& Main() const { return fx->Main(); }
    TTerminalSession& Term() const { return *fx->Main().Terminal().Session; }
    TMainQueues& Queues() const { return fx->Main().Queues(); }
    QByteArray LineState(int line) const { return fx->Exchange().Calls->State(line); }
    void Login() {
        fx->Start();
        QTRY_VERIFY(Main().SessionWindowsMade());
        QTRY_VERIFY(Term().Pbx.Line.KeyCount > 0); // the start batch was answered
    }
    void OpenOther(const QByteArray& line) {
        other = std::make_unique<TRawSession>();
        TRawSession* o = other.get();
        connect(&o->socket, &QTcpSocket::readyRead, this, [o] { o->in += o->socket.readAll(); });
        o->socket.connectToHost(QHostAddress::LocalHost, fx->Exchange().Port());
        QVERIFY(o->socket.waitForConnected(5000));
        o->socket.write("<req Type=\"OPEN\" User=\"demo\" Pass=\"1234\" Line=\"" + line +
                        "\" Attr=\"STS-CTI-CMD\" Set=\"STS-PBX\" Desc=\"test\" />");
        QTRY_VERIFY(o->in.contains("Type=\"OPEN\" Ret=\"OK\""));
        o->handle = Veld::GetAttribute(o->in.mid(o->in.indexOf("Type=\"OPEN\"")), "Handle");
        QVERIFY(!o->handle.isEmpty());
    }
    // An outside caller rings line 21 and the program answers by the speaker.
    void Answered(const char* number, const char* name) {
        QCOMPARE(fx->Exchange().Command(QStringLiteral("ring 21 %1 \"%2\"").arg(number, name)),
                 QString("ringing 21"));
        QTRY_COMPARE(Term().View.CallState, QString("RNG"));
        Term().SendAll(Term().Commands.SendSpeaker(-1));
        QTRY_COMPARE(Term().View.CallState, QString("CAL"));
    }
    static QStringList Shown(const TFQueue* w) {
        QStringList out;
        for (int i = 0; i < w->ListBox1->model()->rowCount(); ++i)
            out << w->ListBox1->model()->index(i, 0).data().toString();
        return out;
    }
    static void DoubleClick(TFQueue* w, int row) {
        const QRect r = w->ListBox1->visualRect(w->ListBox1->model()->index(row, 0));
        // As the window system gives it: a press, then the second press as the double click.
        QWidget* viewport = w->ListBox1->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, r.center());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, r.center());
    }
    void Show(const char* action, TFQueue* w) {
        auto* item = Main().findChild<QAction*>(QLatin1String(action));
        QVERIFY(item && item->isEnabled());
        item->trigger();
        QVERIFY(w->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

private slots:
    void init() { fx = std::make_unique<TProgramFixture>(); }
    void cleanup() {
        other.reset();
        fx.reset();
    }

    // A second caller waits at the busy line: the fronts window lists it, a
    // double click takes it and the call in progress goes to the helds,
    // whose double click brings it back.
    void queued_caller_is_taken_from_the_fronts() {
        Login();
        Answered("0601234567", "Alpha");
        TFFront* fronts = Queues().Fronts();
        TFHold* helds = Queues().Helds();
        QVERIFY(fronts && helds && FFront == fronts && FHold == helds);
        Show("PopupFront", fronts);
        auto* button = Main().findChild<QToolButton*>(QStringLiteral("SpeedButtonFront"));
        QTRY_VERIFY(button->isChecked());
        QCOMPARE(Shown(fronts), QStringList{""});
        QCOMPARE(fx->Exchange().Command("ring 21 0257000111 \"Beta\""), QString("queued at 1"));
        QTRY_COMPARE(Shown(fronts), QStringList{"0257000111"});
        DoubleClick(fronts, 0);
        QTRY_COMPARE(fx->Requests("RING").size(), 1);
        QVERIFY(fx->Requests("RING")[0].contains("Act=\"GET\" Port=\"CO2\""));
        QTRY_COMPARE(Term().View.CallParties.value(0).Number, QString("0257000111"));
        QCOMPARE(LineState(0), QByteArray("CAL"));
        QTRY_COMPARE(Shown(fronts), QStringList{""});
        // The first caller waits in the helds, above the blank line.
        QTRY_COMPARE(Shown(helds), (QStringList{"Alpha", ""}));
        Show("MenuHold", helds);
        // The helds count presses by the platform's interval, whatever it is.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(321);
        DoubleClick(helds, 0);
        QTRY_COMPARE(Term().View.CallParties.value(0).Number, QString("0601234567"));
        QTRY_COMPARE(Shown(helds), (QStringList{"Beta", ""}));
        // The double click's presses hold nothing of their own.
        QVERIFY(!Queues().Queues()->HeldPresses.HoldPending());
        QCOMPARE(Queues().Queues()->HeldPresses.Interval(), 321);
        QCOMPARE(fx->Requests("HOLD").size(), 1);
        // The blank line holds the current call.
        DoubleClick(helds, 1);
        QTRY_COMPARE(Shown(helds), (QStringList{"Beta", "Alpha", ""}));
        QCOMPARE(LineState(0), QByteArray("REL"));
        // The windows go with the session.
        Main().Session().Close();
        QTRY_VERIFY(!Main().Session().IsOpen());
        QTRY_VERIFY(!Queues().Fronts() && !FFront && !FHold && !FPark);
        QVERIFY(!button->isEnabled());
    }

    // A call another line parked is picked up from the parks window; the
    // program parks its own call on a free position.
    void parked_call_is_picked_up_from_another_line() {
        Login();
        OpenOther("22");
        TFPark* parks = Queues().Parks();
        QVERIFY(parks);
        Show("PopupPark", parks);
        QCOMPARE(Shown(parks), (QStringList{"1:", "2:", "3:", "4:", "5:", "6:", "7:", "8:", "9:"}));
        QCOMPARE(fx->Exchange().Command("ring 22 0609999888 \"Carol\""), QString("ringing 22"));
        QTRY_COMPARE(LineState(1), QByteArray("RNG"));
        other->Req("COMM", "Act=\"SPK\"");
        QTRY_COMPARE(LineState(1), QByteArray("CAL"));
        other->Req("PARK", "Act=\"SET\" Pos=\"2\"");
        QTRY_COMPARE(Shown(parks), (QStringList{"1:", "2: Carol", "3:", "4:", "5:", "6:", "7:", "8:", "9:"}));
        DoubleClick(parks, 1);
        QTRY_COMPARE(Term().View.CallState, QString("CAL"));
        QCOMPARE(Term().View.CallParties.value(0).Number, QString("0609999888"));
        QTRY_COMPARE(Shown(parks), (QStringList{"1:", "2:", "3:", "4:", "5:", "6:", "7:", "8:", "9:"}));
        DoubleClick(parks, 0);
        QTRY_COMPARE(Shown(parks), (QStringList{"1: Carol", "2:", "3:", "4:", "5:", "6:", "7:", "8:", "9:"}));
        QTRY_COMPARE(Term().View.CallState, QString("REL"));
        const QByteArray own = "Handle=\"" + QByteArray::number(Main().Session().Handle()) + "\"";
        QList<QByteArray> sent = fx->Requests("PARK");
        sent.removeIf([&own](const QByteArray& u) { return !u.contains(own); });
        QCOMPARE(sent, (QList<QByteArray>{"<req Type=\"PARK\" " + own + " Act=\"GET\" Pos=\"2\" />",
                                          "<req Type=\"PARK\" " + own + " Act=\"SET\" Pos=\"1\" />"}));
    }

    // A window that loses the focus hides its selection and shows it again
    // when it comes back.
    void selection_waits_while_inactive() {
        Login();
        TFPark* parks = Queues().Parks();
        TFHold* helds = Queues().Helds();
        Show("PopupPark", parks);
        Show("PopupHold", helds);
        parks->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(parks));
        parks->ListBox1->setCurrentIndex(parks->ListBox1->model()->index(3, 0));
        helds->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(helds));
        QTRY_VERIFY(!parks->ListBox1->selectionModel()->hasSelection());
        parks->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(parks));
        QTRY_VERIFY(parks->ListBox1->selectionModel()->isRowSelected(3));
        QCOMPARE(parks->ListBox1->currentIndex().row(), 3);
    }

    // The park lines keep to the window whatever its size: a long name is cut
    // at the window's edge, never scrolled sideways.
    void park_labels_stay_the_size_of_the_window_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("narrow") << QSize(120, 160);
        QTest::newRow("wide") << QSize(420, 240);
        QTest::newRow("tall") << QSize(180, 520);
    }
    void park_labels_stay_the_size_of_the_window() {
        QFETCH(QSize, size);
        Login();
        TFPark* parks = Queues().Parks();
        fx->Exchange().Command("send <ans Type=\"PARK\" Handle=\"" +
                               QString::number(Main().Session().Handle()) +
                               "\" Act=\"ACT\"><park Pos=\"5\" Cid=\"1\" PBXName=\"A caller with a "
                               "very long name that is wider than any park window\" /></ans>");
        QTRY_VERIFY(Shown(parks).value(4).startsWith("5: A caller"));
        Show("PopupPark", parks);
        parks->resize(size);
        QTRY_COMPARE(parks->ListBox1->geometry(), parks->rect());
        QVERIFY(!parks->ListBox1->horizontalScrollBar()->isVisible());
        const int width = parks->ListBox1->viewport()->width();
        for (int row = 0; row < 9; ++row) {
            const QRect r = parks->ListBox1->visualRect(parks->ListBox1->model()->index(row, 0));
            QVERIFY2(r.left() == 0 && r.width() == width, qPrintable(QString("row %1").arg(row)));
        }
    }
};

QTEST_MAIN(TestQueueWindows)
#include "test_queue_windows.moc"
