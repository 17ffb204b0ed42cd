// The phone face's rules: action codes and keys to terminal commands, the
// blinking of the state icon, the forwarding cycle and window activation.
#include "face/face_actions.h"
#include "face/face_blink.h"
#include "face/forwarding_cycle.h"
#include "face/window_activation.h"
#include "terminal/terminal_commands.h"

#include <QtTest>

namespace {

TTerminalCommands Open(const QString& state = "REL") {
    TTerminalCommands c;
    c.SessionOpen = true;
    c.Handle = 7;
    c.CommandRight = true;
    c.CallState = state;
    return c;
}

QString Texts(const TRequests& r) {
    QStringList out;
    for (const TRequest& q : r)
        out << q.Value("Act") + (q.Has("State") ? "/" + q.Value("State") : "") +
                   (q.Has("Num") ? "#" + q.Value("Num") : "");
    return out.join(' ');
}

const std::array<int, 12> kDefaults{116, 117, 118, 119, 120, 121, 110, 70, 84, 83, 107, 109};

} // namespace

class TestFaceLogic : public QObject {
    Q_OBJECT
private slots:
    void action_codes_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("dblClick");
        QTest::addColumn<int>("keyFunction");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<int>("local");
        QTest::newRow("digit 5") << 5 << "CAL" << false << -1 << "DIAL#5" << 0;
        QTest::newRow("10 dials 0") << 10 << "CAL" << false << -1 << "DIAL#0" << 0;
        QTest::newRow("12 dials #") << 12 << "CAL" << false << -1 << "DIAL##" << 0;
        QTest::newRow("speaker on") << 200 << "REL" << false << -1 << "SPK/1" << 0;
        QTest::newRow("speaker off") << 201 << "CAL" << false << -1 << "SPK/0" << 0;
        QTest::newRow("speaker toggle") << 202 << "REL" << false << -1 << "SPK" << 0;
        QTest::newRow("cancel") << 203 << "CAL" << false << -1 << "CANC" << 0;
        QTest::newRow("park in a call") << 303 << "CAL" << false << -1 << "PARK" << 0;
        QTest::newRow("park idle sends nothing") << 303 << "REL" << false << -1 << "" << 0;
        QTest::newRow("dnd") << 307 << "REL" << false << -1 << "DND" << 0;
        QTest::newRow("terminal key 5") << 605 << "REL" << false << 12 << "DSS5" << 0;
        QTest::newRow("key 547 toggles personals")
            << 610 << "REL" << false << 547 << "" << int(TFaceLocal::TogglePersonal);
        QTest::newRow("key 548 toggles shorts")
            << 611 << "REL" << false << 548 << "" << int(TFaceLocal::ToggleShorts);
        QTest::newRow("label toggles speaker") << 900 << "REL" << false << -1 << "SPK" << 0;
        QTest::newRow("label with DblClick: nothing") << 901 << "REL" << true << -1 << "" << 0;
        QTest::newRow("exit") << 500 << "REL" << false << -1 << "" << int(TFaceLocal::Close);
        QTest::newRow("menu") << 503 << "REL" << false << -1 << "" << int(TFaceLocal::Menu);
        QTest::newRow("settings") << 504 << "REL" << false << -1 << "" << int(TFaceLocal::Settings);
        QTest::newRow("unknown code") << 450 << "REL" << false << -1 << "" << 0;
        QTest::newRow("lamp code") << 1003 << "REL" << false << -1 << "" << 0;
    }
    void action_codes() {
        QFETCH(int, code);
        QFETCH(QString, state);
        QFETCH(bool, dblClick);
        QFETCH(int, keyFunction);
        QFETCH(QString, sent);
        QFETCH(int, local);
        const TFaceAction a = FaceActionOfCode(code, Open(state), dblClick, keyFunction);
        QCOMPARE(Texts(a.requests), sent);
        QCOMPARE(int(a.local), local);
        for (const TRequest& r : a.requests) {
            QCOMPARE(r.Value("Type"), QString("COMM"));
            QCOMPARE(r.Value("Handle"), QString("7"));
        }
    }

    // A dial key dials its number as an internal one, off hook first when
    // idle; a leading "S" hangs up afterwards. A key without a valid number
    // sends nothing.
    void dial_key_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("sent");
        QTest::newRow("idle") << "21"
                              << "REL"
                              << "SPK/1 DIAL#21";
        QTest::newRow("in a call") << "21"
                                   << "CAL"
                                   << "DIAL#21";
        QTest::newRow("S hangs up, brackets go") << "S(0)601 234"
                                                 << "REL"
                                                 << "SPK/1 DIAL#0601234 SPK/0";
        QTest::newRow("no number") << ""
                                   << "REL"
                                   << "";
        QTest::newRow("only S") << "S"
                                << "REL"
                                << "";
        QTest::newRow("letters") << "21a"
                                 << "REL"
                                 << "";
        QTest::newRow("S inside") << "2S1"
                                  << "REL"
                                  << "";
    }
    void dial_key() {
        QFETCH(QString, number);
        QFETCH(QString, state);
        QFETCH(QString, sent);
        QCOMPARE(Texts(FaceActionOfCode(150, Open(state), false, -1, number).requests), sent);
        QVERIFY(FaceActionOfCode(150, TTerminalCommands(), false, -1, number).requests.isEmpty());
    }

    // Without a session only the local actions work.
    void actions_without_session_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("local");
        QTest::newRow("digit") << 1 << 0;
        QTest::newRow("speaker") << 202 << 0;
        QTest::newRow("terminal key") << 600 << 0;
        QTest::newRow("settings need a session") << 504 << 0;
        QTest::newRow("minimise") << 502 << int(TFaceLocal::Minimise);
        QTest::newRow("hide to tray") << 501 << int(TFaceLocal::HideToTray);
    }
    void actions_without_session() {
        QFETCH(int, code);
        QFETCH(int, local);
        const TFaceAction a = FaceActionOfCode(code, TTerminalCommands(), false, -1);
        QVERIFY(a.requests.isEmpty());
        QCOMPARE(int(a.local), local);
    }

    void keyboard_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("sent");
        QTest::newRow("F5") << 116 << int(TKeyPadAction::Speaker) << "SPK";
        QTest::newRow("num .") << 110 << int(TKeyPadAction::Speaker) << "SPK";
        QTest::newRow("F") << 70 << int(TKeyPadAction::Flash) << "DIAL#F";
        QTest::newRow("T") << 84 << int(TKeyPadAction::Transfer) << "TRF";
        QTest::newRow("S") << 83 << int(TKeyPadAction::SpeedDial) << "SPD";
        QTest::newRow("num +") << 107 << int(TKeyPadAction::VolumeUp) << "VOLUME/+1";
        QTest::newRow("F7") << 118 << int(TKeyPadAction::VolumeDown) << "VOLUME/-1";
        QTest::newRow("Shift+F is another key") << (70 + 0x2000) << 0 << "";
        QTest::newRow("Ctrl+F5 is another key") << (116 + 0x4000) << 0 << "";
        QTest::newRow("Alt+T is another key") << (84 + 0x8000) << 0 << "";
        QTest::newRow("no key") << 0 << 0 << "";
    }
    void keyboard() {
        QFETCH(int, key);
        QFETCH(int, action);
        QFETCH(QString, sent);
        const TKeyPadAction a = KeyPadActionOf(key, kDefaults);
        QCOMPARE(int(a), action);
        QCOMPARE(Texts(KeyPadRequests(a, Open())), sent);
    }

    // A key configured with a modifier matches only with it; the first
    // action of the table wins when two share a key.
    void keyboard_configured() {
        std::array<int, 12> keys = kDefaults;
        keys[4] = 84 + 0x4000; // TRF = Ctrl+T
        keys[8] = 0;
        keys[3] = 84 + 0x4000; // FLASH too: it comes first
        QCOMPARE(KeyPadActionOf(84 + 0x4000, keys), TKeyPadAction::Flash);
        QCOMPARE(KeyPadActionOf(84, keys), TKeyPadAction::None);
    }

    void blink_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("icons");
        QTest::newRow("ringing") << "RNG" << 0 << QList<int>{3, 4, 3, 4};
        QTest::newRow("dialling") << "DIA" << 0 << QList<int>{1, 2, 1, 2};
        QTest::newRow("call") << "CAL" << 0 << QList<int>{9, 10, 9, 10};
        QTest::newRow("waiting") << "WTG" << 0 << QList<int>{5, 6, 5, 6};
        QTest::newRow("waiting status 5") << "WTG" << 5 << QList<int>{11, 14, 11, 14};
        QTest::newRow("idle draws nothing") << "REL" << 0 << QList<int>{-1, -1, -1, -1};
    }
    void blink() {
        QFETCH(QString, state);
        QFETCH(int, status);
        QFETCH(QList<int>, icons);
        TFaceBlink b;
        QList<int> got;
        for (int i = 0; i < icons.size(); ++i)
            got << b.Tick(state, status, false).icon;
        QCOMPARE(got, icons);
    }

    // The ring phase and the call phase are kept apart; an unchanged icon is not drawn.
    void blink_phases_and_front_lamp() {
        TFaceBlink b;
        QCOMPARE(b.Tick("CAL", 0, true).icon, 9);
        QCOMPARE(b.Tick("RNG", 0, false).icon, 3);
        QCOMPARE(b.Tick("BUS", 0, false).icon, 6); // call phase flipped by CAL
        QVERIFY(b.Take(6) == false);
        QList<int> front;
        for (int i = 0; i < 4; ++i)
            front << b.Tick("REL", 0, true).frontFrame;
        QCOMPARE(front, (QList<int>{2, 1, 2, 1})); // the first tick above drew frame 1
        b.ForgetIcon();
        QVERIFY(b.Take(6));
    }

    void forwarding_cycle_data() {
        QTest::addColumn<QString>("follow");
        QTest::addColumn<QString>("cfu");
        QTest::addColumn<QString>("cfb");
        QTest::addColumn<QStringList>("ticks"); // N normal, - nothing, else the text
        QTest::newRow("only CFB") << "-"
                                  << "-"
                                  << "200" << QStringList{"N", "-", "N", "B200", "N", "-",
                                                          "N", "-", "N", "-",    "N", "B200"};
        QTest::newRow("follow stays") << "300"
                                      << "-"
                                      << "-" << QStringList{"N", "-", "N", "F300", "F300", "F300"};
        QTest::newRow("CFU restarts the cycle")
            << ""
            << "55"
            << "" << QStringList{"N", "-", "N", "U55", "-", "N", "U55", "-", "N", "U55"};
        QTest::newRow("nothing set") << "-"
                                     << ""
                                     << "-" << QStringList{"N", "-", "N", "-", "N", "-"};
    }
    void forwarding_cycle() {
        QFETCH(QString, follow);
        QFETCH(QString, cfu);
        QFETCH(QString, cfb);
        QFETCH(QStringList, ticks);
        const TForwardingTexts f{follow, cfu, cfb, "-", "-"};
        auto text = [](int n) { return QString(QChar("UBNFX"[n - 1110])); };
        TForwardingCycle cycle;
        QStringList got;
        for (int i = 0; i < ticks.size(); ++i) {
            const auto t = cycle.Tick(-1, "REL", f, text);
            got << (t.showNormal ? "N" : t.text.isEmpty() ? "-" : t.text);
        }
        QCOMPARE(got, ticks);
    }

    // Outside the idle state, or with a status mode, the cycle stands still.
    void forwarding_cycle_stands() {
        TForwardingCycle cycle;
        const TForwardingTexts f{"-", "1", "-", "-", "-"};
        auto text = [](int) { return QString("x"); };
        QVERIFY(!cycle.Tick(-1, "CAL", f, text).showNormal);
        QVERIFY(!cycle.Tick(2, "REL", f, text).showNormal);
        QCOMPARE(cycle.Counter(), 0);
        QVERIFY(cycle.Tick(-1, "REL", f, text).showNormal);
    }

    void activation_data() {
        QTest::addColumn<QString>("newState");
        QTest::addColumn<QString>("oldState");
        QTest::addColumn<int>("options"); // 1 relaxMinimize, 2 ringActivate, 4 noRelaxActivate
        QTest::addColumn<int>("hiding");
        QTest::addColumn<QString>("done");
        QTest::newRow("same state") << "RNG"
                                    << "RNG" << 7 << 0 << "";
        QTest::newRow("REL minimises") << "REL"
                                       << "CAL" << 1 << 0 << "min";
        QTest::newRow("REL to tray") << "REL"
                                     << "CAL" << 1 << 1 << "hidepopup min icon";
        QTest::newRow("REL hides phone book") << "REL"
                                              << "CAL" << 1 << 3 << "hidebook hidepopup min icon";
        QTest::newRow("REL other hiding") << "REL"
                                          << "CAL" << 1 << 9 << "";
        QTest::newRow("REL without flag") << "REL"
                                          << "CAL" << 6 << 0 << "";
        QTest::newRow("ring restores") << "RNG"
                                       << "REL" << 2 << 0 << "restore";
        QTest::newRow("ring to popup") << "RNG"
                                       << "REL" << 2 << 2 << "popup";
        QTest::newRow("ring without flag") << "RNG"
                                           << "REL" << 1 << 0 << "";
        QTest::newRow("REL hides the popup without RelaxMinimize") << "REL"
                                                                   << "CAL" << 6 << 2 << "hidepopup";
        QTest::newRow("REL hides the popup with the phone book") << "REL"
                                                                 << "RNG" << 0 << 3 << "hidepopup";
        QTest::newRow("call with NoRelax") << "CAL"
                                           << "RNG" << 4 << 1 << "hidepopup restore icon";
    }
    void activation() {
        QFETCH(QString, newState);
        QFETCH(QString, oldState);
        QFETCH(int, options);
        QFETCH(int, hiding);
        QFETCH(QString, done);
        const TActivation a = ActivationOnState(
            newState, oldState, {bool(options & 1), bool(options & 2), bool(options & 4), hiding});
        QStringList got;
        if (a.hidePhoneBook) got << "hidebook";
        if (a.hideTrayPopup) got << "hidepopup";
        if (a.minimise) got << "min";
        if (a.restore) got << "restore";
        if (a.showTrayIcon) got << "icon";
        if (a.showTrayPopup) got << "popup";
        QCOMPARE(got.join(' '), done);
    }
};

QTEST_GUILESS_MAIN(TestFaceLogic)
#include "test_face_logic.moc"
