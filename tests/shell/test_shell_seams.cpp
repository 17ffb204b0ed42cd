#include "common/message_box.h"
#include "face/face_controller.h"
#include "face/skin_set.h"
#include "face/skin_widgets.h"
#include "link/codec.h"
#include "link/session.h"
#include "link/trace_view.h"
#include "link/xml_find_form.h"
#include "link/xml_form.h"
#include "link/xml_open_form.h"
#include "link/xml_set_form.h"
#include "pbx_sim.h"
#include "platform/tag.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "support/program_fixture.h"
#include "terminal/terminal_session.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

// Each seam between a library and a window, through the program and the
// stand-in exchange.
class TestShellSeams : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;

    TFMain& Main() const { return fx->Main(); }
    TTerminalSession& Term() const { return *fx->Main().Terminal().Session; }
    QString FaceText(const char* name) const {
        auto* l = Main().findChild<QLabel*>(QLatin1String(name));
        return l ? l->text() : QStringLiteral("<missing>");
    }
    void LoginWith(const QString& mainKeys) {
        TProgramOptions o;
        o.extraIni = "[Main]\n" + mainKeys;
        fx->Start(o);
        QTRY_VERIFY(Main().Session().IsOpen());
        QTRY_VERIFY(!Main().Face().Skins().Changing());
        QTRY_VERIFY(Term().Pbx.Line.KeyCount > 0); // the start batch was answered
    }
    static quint16 UnusedPort() {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
    }

private slots:
    void init() { fx = std::make_unique<TProgramFixture>(); }
    void cleanup() { fx.reset(); }

    // The window comes up for a ringing call with RingActivate, and goes down
    // again when the line is idle with RelaxMinimize.
    void call_states_move_the_window() {
        LoginWith("RingActivate=1\nRelaxMinimize=1\n");
        QVERIFY(QTest::qWaitForWindowExposed(&Main()));
        Main().showMinimized();
        QTRY_VERIFY(Main().isMinimized());
        QCOMPARE(fx->Exchange().Command("ring 21 0601234567 \"Alpha\""), QString("ringing 21"));
        QTRY_COMPARE(Term().View.CallState, QString("RNG"));
        QTRY_VERIFY(!Main().isMinimized());
        QCOMPARE(Main().StatusText(1), QString("RNG"));
        QCOMPARE(fx->Exchange().Command("hangup"), QString("hung up 1"));
        QTRY_COMPARE(Term().View.CallState, QString("REL"));
        QTRY_VERIFY(Main().isMinimized());
    }

    // Without the options the window stays where the user put it.
    void call_states_leave_the_window_alone() {
        LoginWith("RingActivate=0\nRelaxMinimize=0\n");
        Main().showMinimized();
        QTRY_VERIFY(Main().isMinimized());
        fx->Exchange().Command("ring 21 0601234567 \"Alpha\"");
        QTRY_COMPARE(Term().View.CallState, QString("RNG"));
        QTest::qWait(100);
        QVERIFY(Main().isMinimized());
    }

    // The idle status line cycles through the line's forwarding and comes
    // back to the normal status text.
    void forwarding_text_on_the_idle_face() {
        LoginWith(QString());
        QTRY_COMPARE(Term().Pbx.Line.CFB, QString("22")); // the start batch's answer
        TFaceController& face = Main().Face();
        QStringList shown;
        for (int tick = 0; tick < 8; ++tick) {
            face.TimerForwTimer();
            shown << FaceText("LabelSTAT");
        }
        QVERIFY2(shown.filter(QRegularExpression("^#1111.*22")).size() >= 1, qPrintable(shown.join(" | ")));
        QVERIFY2(shown.contains("#1003"), qPrintable(shown.join(" | ")));
        QVERIFY(Main().findChild<QTimer*>("TimerForw")->isActive());
    }

    // A terminal key whose function opens a window of short numbers sends
    // nothing to the exchange while that window does not exist.
    void short_number_keys_send_nothing() {
        LoginWith(QString());
        TLine& line = Term().Pbx.Line;
        QVERIFY(line.KeyCount > 3);
        line.SetKeyCode(2, 547);
        line.SetKeyCode(3, 548);
        const qsizetype before = fx->Requests("COMM").size();
        for (int code : {602, 603}) {
            bool clicked = false;
            for (TSkinImage* image : Main().findChildren<TSkinImage*>())
                if (Tag(image) == code && image->isVisibleTo(&Main())) {
                    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(2, 2));
                    clicked = true;
                    break;
                }
            QVERIFY2(clicked, qPrintable(QString::number(code)));
        }
        // Another key still goes out, so the clicks above were taken.
        line.SetKeyCode(4, 0x0100 + 22);
        Main().Face().RunAction(604, QPoint());
        QTRY_COMPARE(fx->Requests("COMM").size(), before + 1);
        QCOMPARE(Veld::GetAttribute(fx->Requests("COMM").last(), "Act"), QByteArray("DSS4"));
    }

    // With no exchange listening, the Open command during the first connect
    // wait shows the search; the wait's end does not stack the "cannot
    // connect" dialog on it, and it comes once the search is closed.
    void no_dialog_inside_another() {
        TProgramOptions o;
        o.port = UnusedPort();
        o.autoLogin = false;
        fx->Answer("TFXmlFind", [](QWidget* w) {
            // Stay open past the connect wait, then cancel.
            QTimer::singleShot(3500, w, [w] { static_cast<TFXmlFind*>(w)->ButtonCancel->click(); });
        });
        fx->Answer("TFXmlOpen", [](QWidget* w) { static_cast<TFXmlOpen*>(w)->ButtonCancel->click(); });
        fx->Start(o);
        Main().findChild<QAction*>("PopupOpen")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!fx->AnswersLeft() && !QApplication::activeModalWidget(), 12000);
        QCOMPARE(fx->DialogsSeen, (QStringList{"TFXmlFind", "TFXmlOpen"}));
        QCOMPARE(fx->MostModalAtOnce, 1);
    }

    // Quitting shortly before the connect wait ends shows nothing.
    void quitting_during_a_connect_wait_shows_nothing() {
        TProgramOptions o;
        o.port = UnusedPort();
        fx->Start(o);
        // Quit when the connect wait has less left than exit takes (half a second).
        QTimer* wait = Main().Session().Link().TimerConnect;
        QVERIFY(wait->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(wait->remainingTime() < 300, 5000);
        fx->Stop();
        QVERIFY(fx->DialogsSeen.isEmpty());
        QVERIFY(MessageBoxHook::TakeShown().isEmpty());
    }

    // A box about an answer holds the next units back until it is answered.
    void a_box_holds_the_next_units() {
        TProgramOptions o;
        o.extraIni = "[Main]\nFlagNotWarnForIL=1\n";
        o.line = "23"; // an ILL line: the warning asks Yes or No
        MessageBoxHook::SetNextAnswers({QMessageBox::Yes});
        fx->Start(o);
        TLink& link = Main().Session().Link();
        // The answer comes from the event loop; the dispatch waits until then.
        bool heldAtOpen = false;
        connect(&Main().Session(), &TSession::opened, this, [&] { heldAtOpen = link.DispatchHeld(); });
        QTRY_VERIFY(Main().Session().IsOpen());
        QVERIFY(heldAtOpen);
        QTRY_VERIFY(!link.DispatchHeld());
        QCOMPARE(MessageBoxHook::TakeShown(), QStringList{"#206#207"});
    }

    // The link settings keep the address while a session is open; without
    // one an address longer than an IPv4 one is taken whole.
    void link_settings_address_data() {
        QTest::addColumn<bool>("session");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("address");
        QTest::newRow("session open: kept") << true << "127.0.0.9"
                                            << "127.0.0.1";
        QTest::newRow("no session: IPv6 written long") << false << "0000:0000:0000:0000:0000:0000:0000:0001"
                                                       << "0000:0000:0000:0000:0000:0000:0000:0001";
    }
    void link_settings_address() {
        QFETCH(bool, session);
        QFETCH(QString, typed);
        QFETCH(QString, address);
        TProgramOptions o;
        o.autoLogin = session;
        if (!session) fx->Answer("TFLogin", [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        fx->Start(o);
        if (session)
            QTRY_VERIFY(Main().Session().IsOpen());
        else
            QTRY_VERIFY(fx->DialogsSeen.contains("TFLogin") && !QApplication::activeModalWidget());
        bool locked = false;
        fx->Answer("TFXmlSet", [&locked, typed](QWidget* w) {
            auto* d = static_cast<TFXmlSet*>(w);
            locked = !d->MaskEditIP->isEnabled();
            d->MaskEditIP->setText(typed); // as if typed, the field's rules applied
            d->BitBtnOk->click();
        });
        fx->Link().SettingsButton()->click();
        QTRY_VERIFY(!fx->AnswersLeft() && !QApplication::activeModalWidget());
        QCOMPARE(locked, session);
        QCOMPARE(Main().Session().Link().Settings.IP, address);
        if (session) QVERIFY(Main().Session().IsOpen());
    }

    // Closing the session leaves no key labels of its line on the face.
    void closing_clears_the_key_labels() {
        LoginWith(QString());
        auto keyLabel = [this](int code) -> QLabel* {
            for (QLabel* l : Main().findChildren<QLabel*>())
                if (Tag(l) == code && l->isVisibleTo(&Main())) return l;
            return nullptr;
        };
        QLabel* first = keyLabel(600);
        QVERIFY(first);
        QTRY_VERIFY(!first->text().isEmpty());
        Main().Session().Close();
        QTRY_VERIFY(!Main().Session().IsOpen());
        QCOMPARE(first->text(), QString());
        QCOMPARE(FaceText("LabelKEYS"), QString());
    }

    // Digits typed in the link window, its trace list too, dial as on the face.
    void digits_in_the_link_window_dial() {
        LoginWith(QString());
        fx->Link().show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx->Link()));
        const qsizetype before = fx->Requests("COMM").size();
        QTest::keyClick(fx->Link().TraceList(), Qt::Key_5, {}, -1);
        QTest::keyClick(&fx->Link(), Qt::Key_6, {}, -1);
        QTRY_COMPARE(fx->Requests("COMM").size(), before + 2);
        QCOMPARE(Veld::GetAttribute(fx->Requests("COMM").last(), "Num"), QByteArray("6"));
    }

    // After a language switch the status line speaks the new language at once.
    void language_switch_redraws_the_status_line() {
        TProgramOptions o;
        o.numberedTexts = false;
        o.extraIni = "[Main]\nLang=eng\n";
        fx->Start(o);
        QTRY_VERIFY(Main().Session().IsOpen());
        QTRY_COMPARE(FaceText("LabelSTAT"), QString("Idle"));
        Main().ApplyLanguage("cz", false);
        QCOMPARE(FaceText("LabelSTAT"), QString("Klid"));
    }

    // A message box stands over the phone face, not the middle of the wider window.
    void message_box_over_the_face() {
        LoginWith(QString());
        MessageBoxHook::Reset(); // a real box this time
        OpenMessage(&Main(), TBoxKind::Warning, "over the face");
        QMessageBox* box = Main().findChild<QMessageBox*>();
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        const QRect face = Main().CenteringRect().translated(Main().pos());
        const QPoint centre = box->geometry().center();
        QVERIFY2(qAbs(centre.x() - face.center().x()) <= 2,
                 qPrintable(QString("%1 vs %2").arg(centre.x()).arg(face.center().x())));
        box->close();
        MessageBoxHook::SetNextAnswers({});
    }

    // Without a session the face says why: no exchange, a refused login, a
    // lost connection being made again; logged in, the line's own texts.
    void status_line_without_a_session() {
        TProgramOptions o;
        o.port = UnusedPort();
        o.pass = "wrong";
        fx->Start(o);
        QTRY_VERIFY(!Main().Face().Skins().Changing());
        QTRY_COMPARE(FaceText("LabelSTAT"), QString("#283"));
        fx->Stop();
        o.port = 0;
        fx->Start(o); // the exchange refuses the password
        QTRY_COMPARE(FaceText("LabelSTAT"), QString("#286#209"));
        fx->Stop();
        o.pass = "1234";
        fx->Start(o);
        QTRY_VERIFY(Main().Session().IsOpen());
        QTRY_COMPARE(FaceText("LabelSTAT"), QString("#1003"));
        fx->Exchange().Command("restart 3000");
        QTRY_COMPARE(FaceText("LabelSTAT"), QString("#284"));
    }

    // Logged in and idle, the display shows the line once the greeting has
    // gone, until the exchange writes its own texts there.
    void idle_face_shows_the_line() {
        LoginWith(QString());
        QTRY_COMPARE_WITH_TIMEOUT(FaceText("LabelDISP"), QString("21 Reception"), 8000);
        fx->Exchange().Command("ring 21 0601234567 \"Alpha\"");
        QTRY_COMPARE(FaceText("LabelDISP"), QString("Alpha"));
    }
};

QTEST_MAIN(TestShellSeams)
#include "test_shell_seams.moc"
