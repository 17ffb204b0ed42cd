#include "face/face_controller.h"
#include "link/codec.h"
#include "link/session.h"
#include "pbx_sim.h"
#include "phonebook_ui/dbf_form.h"
#include "scenario.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "shell/tray_info_form.h"
#include "support/program_fixture.h"
#include "terminal/terminal_session.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <memory>

// The tops a window took, in order.
class TMoves : public QObject {
public:
    QList<int> tops;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Move) tops << static_cast<QWidget*>(o)->y();
        return false;
    }
};

// The call popup through the program and the stand-in exchange: a ring
// shows it, its buttons reach the exchange, the end of the call takes it away.
class TestTrayPopup : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;

    TFMain& Main() const { return fx->Main(); }
    TTerminalSession& Term() const { return *fx->Main().Terminal().Session; }
    TFTrayInfo& Popup() const { return *fx->Main().TrayInfo(); }
    void LoginWith(const QString& mainKeys) {
        TProgramOptions o;
        o.extraIni = "[Main]\n" + mainKeys;
        fx->Start(o);
        QTRY_VERIFY(Main().Session().IsOpen());
        QTRY_VERIFY(!Main().Face().Skins().Changing());
        QTRY_VERIFY(Term().Pbx.Line.KeyCount > 0);
    }
    QList<QByteArray> Comms(const QByteArray& act) const {
        QList<QByteArray> out;
        for (const QByteArray& unit : fx->Requests("COMM"))
            if (Veld::GetAttribute(unit, "Act") == act) out << unit;
        return out;
    }
    // As the window system delivers them: press and release, or a double click's four events.
    static void Click(QWidget* w, bool twice = false) {
        QWindow* window = w->window()->windowHandle();
        const QPoint at = w->mapTo(w->window(), w->rect().center());
        if (twice)
            QTest::mouseDClick(window, Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
    }
    void RingAndWaitForPopup() {
        QCOMPARE(fx->Exchange().Command("ring 21 0601234567 \"Alpha\""), QString("ringing 21"));
        QTRY_COMPARE(Term().View.CallState, QString("RNG"));
        QTRY_VERIFY(Popup().isVisible());
        QTRY_VERIFY(!Popup().Sliding());
    }

private slots:
    void init() { fx = std::make_unique<TProgramFixture>(); }
    void cleanup() { fx.reset(); }

    // With the phone face minimised, a ring brings the popup up at the foot
    // of the free area without taking the keyboard; Answer answers, the end
    // of the call takes it away.
    void ring_answer_and_end_through_the_popup() {
        LoginWith("Hiding=2\nRingActivate=1\nRelaxMinimize=1\n");
        Main().showMinimized();
        QTRY_VERIFY(Main().isMinimized());
        QVERIFY(!Popup().isVisible());
        TMoves moves;
        Popup().installEventFilter(&moves);

        RingAndWaitForPopup();
        QVERIFY(Main().isMinimized()); // the popup instead of the phone face
        const QRect free = Main().screen()->availableGeometry();
        QCOMPARE(Popup().geometry(), Popup().FinalGeometry());
        // It slid up from the foot of the free area.
        QVERIFY2(moves.tops.size() > 3, qPrintable(QString::number(moves.tops.size())));
        QVERIFY(moves.tops.first() > Popup().FinalGeometry().top());
        QCOMPARE(moves.tops.last(), Popup().FinalGeometry().top());
        QVERIFY(std::is_sorted(moves.tops.rbegin(), moves.tops.rend()));
        QCOMPARE(Popup().geometry().bottomRight(), free.bottomRight());
        QCOMPARE(Popup().LabelDisp->text(), Main().findChild<QLabel*>("LabelDISP")->text());
        QVERIFY(!Popup().LabelDisp->text().isEmpty());
        // Shown without taking the keyboard; keys that reach it anyway dial nothing.
        QVERIFY(Popup().windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(Popup().testAttribute(Qt::WA_ShowWithoutActivating));
        QTest::keyClick(&Popup(), Qt::Key_5);
        QVERIFY(Popup().ImageSPK->isVisible() && Popup().ImageSPK->isEnabled());
        QVERIFY(Popup().ImageRefuse->isVisible());
        QVERIFY(!Popup().ImageCancel->isVisible());

        Click(Popup().ImageSPK);
        QTRY_COMPARE(Comms("SPK").size(), 1);
        QCOMPARE(Veld::GetAttribute(Comms("SPK")[0], "State"), QByteArray("1"));
        QVERIFY(Comms("DIAL").isEmpty());
        QTRY_COMPARE(Term().View.CallState, QString("CAL"));
        QVERIFY(Popup().ImageCancel->isVisible());
        QVERIFY(!Popup().ImageSPK->isVisible());
        QVERIFY(Popup().isVisible());

        QCOMPARE(fx->Exchange().Command("hangup"), QString("hung up 1"));
        QTRY_COMPARE(Term().View.CallState, QString("REL"));
        QTRY_VERIFY(!Popup().isVisible());
    }

    // A double click on Refuse refuses once: a second cancel would refuse
    // the next call.
    void double_click_refuses_once() {
        LoginWith("Hiding=3\nRingActivate=1\n");
        Main().showMinimized();
        RingAndWaitForPopup();
        Click(Popup().ImageRefuse, true);
        QTRY_COMPARE(Term().View.CallState, QString("REL"));
        QTRY_VERIFY(!Popup().isVisible()); // gone with the call, without RelaxMinimize
        QTest::qWait(200);
        QCOMPARE(Comms("CANC").size(), 1);
    }

    // The popup comes up on the screen that holds the phone face.
    void popup_on_the_screen_of_the_face() {
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), 2);
        LoginWith("Hiding=2\nRingActivate=1\n");
        QScreen* right = screens[1];
        QVERIFY(right != QGuiApplication::primaryScreen());
        Main().move(right->geometry().topLeft() + QPoint(50, 50));
        QTRY_COMPARE(Main().screen(), right);
        RingAndWaitForPopup();
        QCOMPARE(Popup().screen(), right);
        QCOMPARE(Popup().geometry().bottomRight(), right->availableGeometry().bottomRight());
    }

    // The caption names the exchange's model once it is known.
    void caption_names_the_model() {
        fx.reset(); // one fixture at a time: each has its home
        fx = std::make_unique<TProgramFixture>([](TScenario& s) { s.Model = "TAVO"; });
        LoginWith(QString());
        QTRY_COMPARE(Popup().windowTitle(), QString("K7 PBX Lindar#269K7 TORVA Tavo"));
    }

    // A lost link closes the session: no call to answer is left on screen.
    void lost_link_takes_the_popup_away() {
        LoginWith("Hiding=2\nRingActivate=1\n");
        RingAndWaitForPopup();
        fx->Exchange().Command("drop");
        QTRY_VERIFY(!Main().Session().IsOpen());
        QTRY_VERIFY(!Popup().isVisible());
        QVERIFY(!Popup().ImageSPK->isVisible());
    }

    // The phone button brings the phone face up and the popup down.
    void phone_button_restores_the_face() {
        LoginWith("Hiding=2\nRingActivate=1\n");
        Main().showMinimized();
        QTRY_VERIFY(Main().isMinimized());
        RingAndWaitForPopup();
        QVERIFY(!Popup().ImageDBF->isVisible()); // without the local phone book
        Click(Popup().ImagePhone);
        QTRY_VERIFY(!Main().isMinimized());
        QTRY_VERIFY(!Popup().isVisible());
        QCOMPARE(Term().View.CallState, QString("RNG"));
    }

    // With the local phone book the popup's phone book button brings the
    // phone book window up; with Hiding 3 it goes again when the line is idle.
    void phone_book_button_shows_the_phone_book() {
        LoginWith("Hiding=3\nRingActivate=1\nRelaxMinimize=1\nLocalDBF=1\n");
        QVERIFY(Main().PhoneBookWindow());
        RingAndWaitForPopup();
        Main().PhoneBookWindow()->hide();
        QVERIFY(Popup().ImageDBF->isVisible());
        QVERIFY(Popup().ImageDBF->isEnabled());
        QVERIFY(!Popup().ImageDBF->toolTip().contains("#8300"));
        Click(Popup().ImageDBF);
        QTRY_VERIFY(Main().PhoneBookWindow()->isVisible());
        QCOMPARE(fx->Exchange().Command("hangup"), QString("hung up 1"));
        QTRY_COMPARE(Term().View.CallState, QString("REL"));
        QTRY_VERIFY(!Main().PhoneBookWindow()->isVisible());
        QTRY_VERIFY(!Popup().isVisible());
    }
};

// Two screens side by side, so that the popup's screen can be told.
int main(int argc, char* argv[]) {
    QTemporaryDir dir;
    const QString config = dir.filePath("screens.json");
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(R"({"screens": [
        {"name": "left", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96},
        {"name": "right", "x": 1024, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96}]})");
    f.close();
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestTrayPopup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_tray_popup.moc"
