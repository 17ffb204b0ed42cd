#include "common/message_box.h"
#include "common/texts.h"
#include "face/face_controller.h"
#include "face/skin.h"
#include "face/skin_set.h"
#include "face/skin_widgets.h"
#include "link/codec.h"
#include "link/session.h"
#include "link/xml_form.h"
#include "pbx_sim.h"
#include "phonebook/phone_book.h"
#include "phonebook/phonebook_fixture.h"
#include "platform/folders.h"
#include "platform/tag.h"
#include "scenario.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "support/program_fixture.h"
#include "terminal/terminal_session.h"

#include <QLabel>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>

// Calls through the simulated exchange, seen on the main form's face: the
// program logged in as line 21, a second session on line 22 as a raw client.
class TestTerminalCalls : public QObject {
    Q_OBJECT
    // A second session on the exchange, written and read as bytes.
    struct TRawSession {
        QTcpSocket socket;
        QByteArray in;
        QByteArray handle;
        void Send(const QByteArray& element) { socket.write(element); }
    };
    std::unique_ptr<TProgramFixture> fx;
    std::unique_ptr<TRawSession> other;

    void Login(const QStringList& extra = {}, const QString& user = "demo", const QString& pass = "1234") {
        TProgramOptions o;
        o.user = user;
        o.pass = pass;
        o.extraIni = extra.join('\n') + '\n';
        fx->Start(o);
        QTRY_VERIFY(fx->Main().Session().IsOpen());
    }
    void OpenOther(const QByteArray& line) {
        other = std::make_unique<TRawSession>();
        TRawSession* o = other.get();
        connect(&o->socket, &QTcpSocket::readyRead, this, [o] { o->in += o->socket.readAll(); });
        o->socket.connectToHost(QHostAddress::LocalHost, fx->Exchange().Port());
        QVERIFY(o->socket.waitForConnected(5000));
        o->Send("<req Type=\"OPEN\" User=\"demo\" Pass=\"1234\" Line=\"" + line +
                "\" Attr=\"STS-CTI-CMD\" Set=\"STS-PBX\" Desc=\"test\" />");
        QTRY_VERIFY(o->in.contains("Type=\"OPEN\" Ret=\"OK\""));
        o->handle = Veld::GetAttribute(o->in.mid(o->in.indexOf("Type=\"OPEN\"")), "Handle");
        QVERIFY(!o->handle.isEmpty());
    }
    void OtherComm(const QByteArray& act) {
        other->Send("<req Type=\"COMM\" Handle=\"" + other->handle + "\" Act=\"" + act + "\" />");
    }
    TTerminalSession& Term() const { return *fx->Main().Terminal().Session; }
    QString FaceText(const char* name) const {
        auto* l = fx->Main().findChild<QLabel*>(QLatin1String(name));
        return l ? l->text() : QString("<missing %1>").arg(name);
    }
    QList<QByteArray> Comms() const {
        QList<QByteArray> out;
        for (const QByteArray& u : fx->Exchange().Received)
            if (Veld::GetAttribute(u, "Type") == "COMM") out << u;
        return out;
    }
    void Keys(const QString& keys) {
        for (const QChar c : keys)
            QTest::keyClick(&fx->Main(), c.toLatin1());
    }

private slots:
    void init() {
        // Quick outside calls; the far end answers and charges on command only.
        fx = std::make_unique<TProgramFixture>([](TScenario& s) {
            s.Calls.DialTimeout = 150;
            s.Calls.AnswerDelay = 0;
            s.Calls.TariffPulse = 0;
        });
    }
    void cleanup() {
        MessageBoxHook::SetNextAnswers(QList<QMessageBox::StandardButton>(3, QMessageBox::Ok));
        other.reset();
        fx.reset();
    }

    void start_batch_follows_the_login_and_fills_the_model() {
        Login();
        const QByteArray h = QByteArray::number(fx->Main().Session().Handle());
        const QList<QByteArray> want{"<req Type=\"PARAM\" Act=\"GET\" Handle=\"" + h +
                                         "\" What=\"IL-FORW\" />",
                                     "<req Type=\"SYSINFO\" Act=\"GET\" Handle=\"" + h + "\" />",
                                     "<req Type=\"SYSLED\" Act=\"GET\" Handle=\"" + h + "\" />",
                                     "<req Type=\"DN\" Act=\"GET\" Handle=\"" + h + "\" />",
                                     "<req Type=\"ME\" Act=\"GET\" Handle=\"" + h + "\" />"};
        QTRY_VERIFY(fx->Exchange().Received.size() >= 7);
        QVERIFY(fx->Exchange().Received[1].startsWith("<req Type=\"OPEN\""));
        QCOMPARE(fx->Exchange().Received.mid(2, 5), want);
        // The answers reach the model: key table, terminal type, forwarding, mobility.
        TPBX& pbx = Term().Pbx;
        QTRY_COMPARE(pbx.Line.KeyCount, 14);
        QCOMPARE(int(pbx.Line.Terminal), 5);
        QCOMPARE(pbx.Line.KeyCode(0), 0x100); // DSS of IL1
        QCOMPARE(pbx.Line.KeyCode(4), 0x180); // DSS of CO1
        QCOMPARE(pbx.Line.KeyCode(8), 0x202); // function 2 (DND)
        QTRY_COMPARE(pbx.Line.CFB, QString("22"));
        QTRY_COMPARE(pbx.Line.MeText, QString("Mobile"));
        QCOMPARE(pbx.OwnPort, 0);
        QVERIFY(Term().TimerLed->isActive());
        QCOMPARE(int(Term().Pbx.Line.Terminal), 5);
    }

    // Terminal elements reach the model only with the session's handle.
    void elements_of_another_session_are_dropped() {
        Login();
        // The exchange's description of the line may come a turn of the event loop after the login.
        QTRY_COMPARE(Term().View.CallState, QString("REL"));
        QStringList states;
        QObject watching;
        connect(&Term(), &TTerminalSession::callStateChanged, &watching,
                [&](const QString&) { states << Term().View.CallState; });
        const QString h = QString::number(fx->Main().Session().Handle());
        fx->Exchange().Command(R"(send <ans Type="STATE" Handle="99" State="CAL" />)");
        fx->Exchange().Command(R"(send <ans Type="STATE" State="ERR" />)");
        fx->Exchange().Command(QString(R"(send <ans Type="STATE" Handle="%1" State="BUS" />)").arg(h));
        QTRY_COMPARE(states, QStringList{"BUS"});
        QCOMPARE(fx->Main().StatusText(1), QString("BUS"));
    }

    // What the keyboard dials, and what the exchange and the face make of it.
    void keyboard_dialling_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QString>("disp");
        QTest::addColumn<QString>("stat");
        QTest::newRow("internal line rings") << "22" << QByteArray("DIA") << "Office"
                                             << "#1001";
        QTest::newRow("unknown number") << "9" << QByteArray("ERR") << ""
                                        << "#1005";
        QTest::newRow("own number is busy") << "21" << QByteArray("BUS") << ""
                                            << "#1006";
        QTest::newRow("outside number after the digit") << "0555" << QByteArray("DIA") << "555"
                                                        << "#1001";
    }
    void keyboard_dialling() {
        QFETCH(QString, keys);
        QFETCH(QByteArray, state);
        QFETCH(QString, disp);
        QFETCH(QString, stat);
        Login();
        Keys(keys);
        QTRY_COMPARE(Term().View.CallState, QString::fromLatin1(state));
        QCOMPARE(fx->Exchange().Calls->State(0), state);
        if (!disp.isEmpty()) QTRY_COMPARE(FaceText("LabelDISP"), disp);
        QCOMPARE(FaceText("LabelSTAT"), stat);
        // Every character went out as one DIAL, the first after nothing else.
        const QList<QByteArray> comms = Comms();
        QCOMPARE(comms.size(), keys.size());
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(Veld::GetAttribute(comms[i], "Num"), keys.mid(i, 1).toLatin1());
        // The exchange echoed the keys into LabelKEYS.
        QTRY_COMPARE(FaceText("LabelKEYS"), keys);
    }

    void internal_call_between_two_sessions() {
        Login();
        OpenOther("22");
        Keys("22");
        QTRY_VERIFY(other->in.contains("Type=\"RING\""));
        QTRY_COMPARE(fx->Exchange().Calls->State(1), QByteArray("RNG"));
        QVERIFY(other->in.contains("Cid=\"21\" PBXName=\"Reception\""));
        OtherComm("SPK");
        QTRY_COMPARE(Term().View.CallState, QString("CAL"));
        QTRY_COMPARE(FaceText("LabelDISP"), QString("Office"));
        QCOMPARE(FaceText("LabelSTAT"), QString("#1002"));
        QCOMPARE(Term().View.CallParties.size(), 1);
        QCOMPARE(Term().View.CallParties[0].Number, QString("22"));
        // Port states light the DSS lamps: the own line and the far end in different colours.
        QTRY_COMPARE(int(Term().Pbx.KeyLamps[0]), 13); // GON
        QCOMPARE(int(Term().Pbx.KeyLamps[1]), 7);      // RON
        QCOMPARE(fx->Main().Terminal().Face->KeyLampFrame(1), 1);
        QCOMPARE(fx->Exchange().Calls->State(1), QByteArray("CAL"));
        // The far end hangs up: both lines are idle again.
        OtherComm("SPK");
        QTRY_COMPARE(Term().View.CallState, QString("REL"));
        QCOMPARE(FaceText("LabelSTAT"), QString("#1003"));
        QTRY_COMPARE(int(Term().Pbx.KeyLamps[1]), 3); // OFF
        QCOMPARE(fx->Exchange().Calls->State(1), QByteArray("REL"));
    }

    // Clicks on the face's key images drive the line like the keyboard does.
    void clicking_face_keys_dials_and_answers() {
        Login();
        TSkinSet& skins = fx->Main().Face().Skins();
        QTRY_VERIFY(!skins.Changing());
        auto click = [this](int code) {
            for (TSkinImage* image : fx->Main().findChildren<TSkinImage*>())
                if (Tag(image) == code && image->isVisibleTo(&fx->Main())) {
                    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(2, 2));
                    return true;
                }
            return false;
        };
        QVERIFY(click(2));
        QVERIFY(click(2));
        QTRY_COMPARE(fx->Exchange().Calls->State(0), QByteArray("DIA")); // 22 rings
        QTRY_COMPARE(Comms().size(), 2);
        for (const QByteArray& comm : Comms())
            QCOMPARE(Veld::GetAttribute(comm, "Num"), QByteArray("2"));
        QVERIFY(click(202)); // the speaker key hangs up
        QTRY_COMPARE(fx->Exchange().Calls->State(0), QByteArray("REL"));
        QCOMPARE(Veld::GetAttribute(Comms().last(), "Act"), QByteArray("SPK"));
        // An outside call rings; the speaker key answers it.
        QCOMPARE(fx->Exchange().Command("ring 21 0601234567 \"Alpha\""), QString("ringing 21"));
        QTRY_COMPARE(Term().View.CallState, QString("RNG"));
        QVERIFY(click(202));
        QTRY_COMPARE(Term().View.CallState, QString("CAL"));
        QCOMPARE(fx->Exchange().Calls->State(0), QByteArray("CAL"));
        // The face knows the call: its park key parks it.
        QCOMPARE(Term().View.CallState, QString("CAL"));
        const qsizetype comms = Comms().size();
        QVERIFY(click(303));
        QTRY_COMPARE(Comms().size(), comms + 1);
        QCOMPARE(Veld::GetAttribute(Comms().last(), "Act"), QByteArray("PARK"));
    }

    // The line's terminal, detected at login, decides the telephone shown.
    void detected_terminal_chooses_its_skins() {
        fx->Exchange().Scenario.Ports[0].Dsc = "CAD  90"; // line 21: an Advance set with a 90-key module
        Login();
        TSkinSet& skins = fx->Main().Face().Skins();
        QTRY_COMPARE(skins.Slot(0)->SkinName(), QString("Advance.skn"));
        QTRY_COMPARE(skins.Slot(1)->SkinName(), QString("Blf.skx"));
        QTRY_VERIFY(!skins.Changing());
        QVERIFY(fx->Main().x() > -3000); // back on screen after the change
        QVERIFY(skins.Control("LabelDISP"));
    }

    void incoming_outside_call_follows_on_the_face() {
        Login({"[Tariff]", "Enabled=1", "Currency=CZK", "Delimiter=,", "[Main]", "ShowDest=1"});
        QVERIFY(fx->Exchange().Received.value(1).contains("-TAR"));
        QCOMPARE(fx->Exchange().Command("ring 21 0601234567 \"Alpha s.r.o.\""), QString("ringing 21"));
        QTRY_COMPARE(Term().View.CallState, QString("RNG"));
        QTRY_COMPARE(FaceText("LabelDISP"), QString("Alpha s.r.o."));
        QCOMPARE(FaceText("LabelDEST"), QString("Reception"));
        QCOMPARE(fx->Main().Terminal().Face->StateIcon(), 3);
        QVERIFY(!fx->Main().findChild<QWidget*>("ImageHAND")->isVisibleTo(&fx->Main()));
        // Answered with the speaker key of the keyboard.
        QTest::keyClick(&fx->Main(), Qt::Key_F5);
        QTRY_COMPARE(Term().View.CallState, QString("CAL"));
        QTRY_COMPARE(FaceText("LabelDISP"), QString("Alpha s.r.o."));
        QCOMPARE(fx->Main().Terminal().Face->StateIcon(), 9);
        QVERIFY(fx->Main().findChild<QWidget*>("ImageHAND")->isVisibleTo(&fx->Main()));
        // Tariff pulses add up on the face.
        QCOMPARE(fx->Exchange().Command("pulse"), QString("pulses 1"));
        QTRY_COMPARE(FaceText("LabelTAR"), QString("0,50 CZK"));
        QCOMPARE(fx->Exchange().Command("pulse 21"), QString("pulses 1"));
        QTRY_COMPARE(FaceText("LabelTAR"), QString("1,00 CZK"));
        // The far end hangs up: tariff and party cleared, idle status.
        QCOMPARE(fx->Exchange().Command("hangup"), QString("hung up 1"));
        QTRY_COMPARE(Term().View.CallState, QString("REL"));
        QCOMPARE(FaceText("LabelTAR"), QString());
        QCOMPARE(FaceText("LabelSTAT"), QString("#1003"));
        QCOMPARE(fx->Main().Terminal().Face->StateIcon(), 0);
        // The destination stays a moment after the ringing, then goes.
        QTRY_COMPARE(FaceText("LabelDEST"), QString());
    }

    // With the local phone book on, the caller is named from it, not by the exchange.
    void phone_book_names_the_caller() {
        {
            TPhoneBook book;
            QVERIFY(book.OpenTables(TPhoneBook::MakeFolders(Folders::DataFolderOf("Lindar"), "Dbf")));
            const int firm = Fixture::AddFirm(book, "Gamma");
            QVERIFY(firm > 0);
            QVERIFY(Fixture::AddNum(book, firm, 0, "T", "0601234567"));
        }
        Login({"[Main]", "LocalDBF=1"});
        // The first caller rings before the phone book has opened: named once it has.
        fx->Exchange().Command("ring 21 0601234567 \"Alpha\"");
        QTRY_COMPARE(Term().View.CallState, QString("RNG"));
        QTRY_COMPARE(FaceText("LabelDISP"), QString("Gamma"));
        QTest::keyClick(&fx->Main(), Qt::Key_F5);
        QTRY_COMPARE(Term().View.CallState, QString("CAL"));
        QTRY_COMPARE(Term().View.CallParties.value(0).Name, QString("Gamma"));
        QCOMPARE(FaceText("LabelDISP"), QString("Gamma"));
        // A number the book does not know keeps the exchange's name.
        fx->Exchange().Command("hangup");
        QTRY_COMPARE(Term().View.CallState, QString("REL"));
        fx->Exchange().Command("ring 21 0257000111 \"Beta\"");
        QTRY_COMPARE(FaceText("LabelDISP"), QString("Beta"));
    }

    void outgoing_outside_call_answered_on_command() {
        Login();
        Keys("0123");
        QTRY_COMPARE(FaceText("LabelDISP"), QString("123"));
        QCOMPARE(fx->Exchange().Command("answer"), QString("answered 1"));
        QTRY_COMPARE(Term().View.CallState, QString("CAL"));
        QCOMPARE(Term().View.CallParties.value(0).Port, QString("CO1"));
        // Without "-TAR" in the login no tariff pulses come.
        QCOMPARE(fx->Exchange().Command("pulse"), QString("pulses 0"));
        QCOMPARE(FaceText("LabelTAR"), QString());
        QTest::keyClick(&fx->Main(), Qt::Key_F5);
        QTRY_COMPARE(Term().View.CallState, QString("REL"));
    }

    // The keys of section KeyPad, with their defaults and one moved by the INI.
    void keypad_keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QByteArray>("command");
        const int none = Qt::NoModifier, pad = Qt::KeypadModifier;
        QTest::newRow("F5 speaker") << int(Qt::Key_F5) << none << QByteArray(R"(Act="SPK" />)");
        QTest::newRow("F8 flash") << int(Qt::Key_F8) << none << QByteArray(R"(Act="DIAL" Num="F" />)");
        QTest::newRow("F flash") << int(Qt::Key_F) << none << QByteArray(R"(Act="DIAL" Num="F" />)");
        QTest::newRow("F9 transfer") << int(Qt::Key_F9) << none << QByteArray(R"(Act="TRF" />)");
        QTest::newRow("T transfer") << int(Qt::Key_T) << none << QByteArray(R"(Act="TRF" />)");
        QTest::newRow("F10 speed dial") << int(Qt::Key_F10) << none << QByteArray(R"(Act="SPD" />)");
        QTest::newRow("F6 louder") << int(Qt::Key_F6) << none << QByteArray(R"(Act="VOLUME" State="+1" />)");
        QTest::newRow("num - softer")
            << int(Qt::Key_Minus) << pad << QByteArray(R"(Act="VOLUME" State="-1" />)");
        QTest::newRow("Ctrl+F2 moved speaker")
            << int(Qt::Key_F2) << int(Qt::ControlModifier) << QByteArray(R"(Act="SPK" />)");
    }
    void keypad_keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QByteArray, command);
        Login({"[KeyPad]", QString("SPK2=%1").arg(0x71 + 0x4000)}); // Ctrl+F2
        QTest::keyClick(&fx->Main(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(Comms().size(), 1);
        const QByteArray h = QByteArray::number(fx->Main().Session().Handle());
        QCOMPARE(Comms()[0], "<req Type=\"COMM\" Handle=\"" + h + "\" " + command);
    }

    // A layout from the Buttons menu goes to the exchange, which keeps it for the line.
    void key_layout_goes_to_the_exchange() {
        Login();
        QTRY_COMPARE(Term().Pbx.Line.KeyCount, 14);
        QVERIFY(fx->Main().findChild<QAction*>("Director1")->isEnabled());
        fx->Main().findChild<QAction*>("Director1")->trigger();
        QCOMPARE(Term().Pbx.Line.KeyCount, 39);
        QTRY_COMPARE(fx->Exchange().Scenario.Lines[0].Dss.size(), 39 * 4);
        const QByteArray dss = fx->Exchange().Scenario.Lines[0].Dss;
        QCOMPARE(dss.mid(23 * 4, 8), QByteArray("01000101"));              // DSS of IL1, IL2
        QCOMPARE(dss.mid(34 * 4, 20), QByteArray("020F020C020D02020200")); // functions 15, 12, 13, 2, 0
        QCOMPARE(dss.left(4 * 6), QByteArray("010001010102010301800181")); // keys 0-22 kept
    }

    // Keys send nothing without the command right.
    void keyboard_needs_the_command_right() {
        fx->Exchange().Scenario.Users[0].Rights = "STS";
        Login();
        QVERIFY(!fx->Main().Session().State().CMD);
        QTest::keyClick(&fx->Main(), Qt::Key_F5);
        Keys("22");
        QTest::keyClick(&fx->Main(), Qt::Key_F8);
        // Nor is a key layout written over the line's settings.
        QAction* director = fx->Main().findChild<QAction*>("Director1");
        QVERIFY(!director->isEnabled());
        director->trigger();
        QTest::qWait(50);
        for (const QByteArray& r : TProgramFixture::Requests(fx->Exchange(), "SYSINFO"))
            QCOMPARE(Veld::GetAttribute(r, "Act"), QByteArray("GET"));
        fx->Main().Session().Close();
        QTRY_VERIFY(!fx->Main().Session().IsOpen());
        QCOMPARE(Comms(), QList<QByteArray>());
        QCOMPARE(fx->Exchange().Calls->State(0), QByteArray("REL"));
    }
};

QTEST_MAIN(TestTerminalCalls)
#include "test_terminal_calls.moc"
