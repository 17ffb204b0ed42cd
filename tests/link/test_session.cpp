#include "common/message_box.h"
#include "common/texts.h"
#include "link/login_form.h"
#include "link/pbx_search.h"
#include "link/session.h"
#include "link/xml_find_form.h"
#include "link/xml_form.h"
#include "link/xml_open_form.h"
#include "link/xml_set_form.h"
#include "pbx_sim.h"
#include "platform/folders.h"
#include "shell/about_form.h"
#include "shell/main_form.h"
#include "support/program_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The program's session against the simulated exchange, with the main form
// and the link window as the program makes them.
class TestSession : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;
    bool autoLogin = true;
    quint16 port = 0; // where the program connects; the exchange's port when 0

    struct TAnswer {
        QByteArray dialogClass;
        std::function<void(QWidget*)> act;
    };
    // Dialogs answered in turn: answers << TAnswer{"TFLogin", act} << ...
    struct TAnswers {
        TestSession* test;
        TAnswers& operator<<(TAnswer a) {
            test->fx->Answer(a.dialogClass, std::move(a.act));
            return *this;
        }
    } answers{this};

    template <class T> static void Click(QWidget* w, QPushButton* T::*button) {
        QTest::mouseClick(static_cast<T*>(w)->*button, Qt::LeftButton);
    }
    static quint16 UnusedPort() {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
    }
    void Start(const QString& user = "demo", const QString& pass = "1234", const QString& line = "21",
               const QString& extra = {}) {
        TProgramOptions o;
        o.user = user;
        o.pass = pass;
        o.line = line;
        o.extraIni = extra;
        o.autoLogin = autoLogin;
        o.port = port;
        fx->Start(o);
    }
    TFMain& Main() const { return fx->Main(); }
    TSession& Session() const { return fx->Main().Session(); }
    TLink& Link() const { return Session().Link(); }
    TPbxSim& Sim() const { return fx->Exchange(); }
    QList<QByteArray> Requests(const QByteArray& type) const { return fx->Requests(type); }
    static QList<QByteArray> Requests(const TPbxSim& s, const QByteArray& type) {
        return TProgramFixture::Requests(s, type);
    }

private slots:
    void init() {
        fx = std::make_unique<TProgramFixture>();
        autoLogin = true;
        port = 0;
    }
    void cleanup() {
        fx->Stop();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        fx.reset();
    }

    void login_sends_pbxinfo_and_open_back_to_back() {
        QStringList simTrace;
        QObject listening; // ends the connection with this test
        connect(&Sim(), &TPbxSim::traced, &listening, [&](const QString& line) { simTrace << line; });
        Start();
        QTRY_VERIFY(Session().IsOpen());
        QCOMPARE(Session().Handle(), 7);
        QCOMPARE(Sim().Received.value(0), QByteArray(R"(<req Type="PBXINFO" />)"));
        QCOMPARE(Sim().Received.value(1), QByteArray(R"(<req Type="OPEN" User="demo" Pass="1234" Line="21" )"
                                                     R"(Attr="STS-CTI-CMD" Set="STS-PBX" Desc="CTI-K7" />)"));
        QVERIFY(Session().State().CMD && !Session().State().ILL);
        QVERIFY(Link().TimerLive->isActive());
        // The trace masks the password; the exchange got the real one.
        QVERIFY(Link().Trace.Lines().contains(
            R"(<req Type="OPEN" User="demo" Pass="*" Line="21" Attr="STS-CTI-CMD" Set="STS-PBX" Desc="CTI-K7" />)"));
        // So does the exchange's own trace.
        QVERIFY(simTrace.contains(
            R"(<< <req Type="OPEN" User="demo" Pass="*" Line="21" Attr="STS-CTI-CMD" Set="STS-PBX" Desc="CTI-K7" />)"));
        // No value is the password (the demo's numbers may hold its digits).
        QVERIFY(!simTrace.join('\n').contains("=\"1234\""));
        QVERIFY(MessageBoxHook::TakeShown().isEmpty());
    }

    void open_refusals_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("pass");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("forced");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such user") << "nobody"
                                      << "x"
                                      << "21"
                                      << ""
                                      << "#208";
        QTest::newRow("wrong password") << "demo"
                                        << "0000"
                                        << "21"
                                        << ""
                                        << "#209";
        QTest::newRow("no such line") << "demo"
                                      << "1234"
                                      << "99"
                                      << ""
                                      << "#202";
        QTest::newRow("line not the user's") << "watcher"
                                             << "look"
                                             << "21"
                                             << ""
                                             << "#202";
        QTest::newRow("not ready") << "demo"
                                   << "1234"
                                   << "21"
                                   << "PBXNOTREADY"
                                   << "#201";
        QTest::newRow("rights") << "demo"
                                << "1234"
                                << "21"
                                << "BADRIGHTS"
                                << "#204";
        QTest::newRow("unknown code shown as is") << "demo"
                                                  << "1234"
                                                  << "21"
                                                  << "FULL"
                                                  << "FULL";
    }
    void open_refusals() {
        QFETCH(QString, user);
        QFETCH(QString, pass);
        QFETCH(QString, line);
        QFETCH(QString, forced);
        QFETCH(QString, message);
        if (!forced.isEmpty()) Sim().Command("openret " + forced);
        MessageBoxHook::SetNextAnswers({QMessageBox::Ok});
        Start(user, pass, line);
        QStringList shown;
        QTRY_VERIFY(!(shown += MessageBoxHook::TakeShown()).isEmpty());
        QCOMPARE(shown, QStringList{message});
        QVERIFY(!Session().IsOpen());
        QCOMPARE(Session().Handle(), -1);
        QVERIFY(!Link().TimerLive->isActive());
        QVERIFY(Link().Connected); // the link stays up
    }

    void granted_rights_differ_warns() {
        MessageBoxHook::SetNextAnswers({QMessageBox::Ok});
        Start("watcher", "look", "22");
        QTRY_VERIFY(Session().IsOpen());
        const QStringList shown = MessageBoxHook::TakeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].startsWith("#203\n#3001STS-CTI-CMD\n#3002STS"));
    }

    void ill_line_warns_and_can_be_silenced() {
        MessageBoxHook::SetNextAnswers({QMessageBox::No});
        Start("demo", "1234", "23", "[Main]\nFlagNotWarnForIL=1\n");
        QTRY_VERIFY(Session().IsOpen());
        QVERIFY(Session().State().ILL);
        QCOMPARE(MessageBoxHook::TakeShown(), QStringList{"#206#207"});
        QTRY_COMPARE(Main().Settings().NotWarnForIL, QString("23"));
    }

    void close_by_user_and_without_session() {
        Start();
        QTRY_VERIFY(Session().IsOpen());
        Session().Close();
        QTRY_VERIFY(!Session().IsOpen());
        QCOMPARE(Requests("CLOSE").value(0), QByteArray(R"(<req Type="CLOSE" Handle="7" />)"));
        QVERIFY(!Link().TimerLive->isActive());
        QVERIFY(MessageBoxHook::TakeShown().isEmpty());
        Session().Close();
        QTRY_COMPARE(Requests("CLOSE").size(), 2);
        QCOMPARE(Requests("CLOSE").value(1), QByteArray(R"(<req Type="CLOSE" Handle="-1" />)"));
    }

    void close_by_exchange_shows_221() {
        Start();
        QTRY_VERIFY(Session().IsOpen());
        MessageBoxHook::SetNextAnswers({QMessageBox::Ok});
        Sim().Command("closedead");
        QTRY_VERIFY(!Session().IsOpen());
        QStringList shown;
        QTRY_VERIFY(!(shown += MessageBoxHook::TakeShown()).isEmpty());
        QCOMPARE(shown, QStringList{"#221"});
    }

    void exit_sends_close() {
        Start();
        QTRY_VERIFY(Session().IsOpen());
        Main().close();
        QTRY_COMPARE(Requests("CLOSE").size(), 1);
        QTRY_VERIFY(!Session().IsOpen()); // the answer came within the wait of FormClose
    }

    void search_lists_two_exchanges() {
        // Two exchanges on their own loopback addresses hear the search on the loopback broadcast.
        TPbxSim a, b;
        a.Scenario.Model = "ALPHA";
        b.Scenario.Model = "BETA";
        QVERIFY(a.Listen(QHostAddress("127.0.0.2")));
        QVERIFY(b.Listen(QHostAddress("127.0.0.3")));
        const quint16 port = 40000 + quint16(QCoreApplication::applicationPid() % 20000);
        const QHostAddress target("127.255.255.255");
        if (!a.ListenSearch(target, port) || !b.ListenSearch(target, port))
            QSKIP("loopback broadcast not available here");
        TFXmlFind dialog(nullptr, target, port);
        dialog.show();
        QTRY_COMPARE(dialog.ListBox1->count(), 2);
        QStringList addresses;
        for (int i = 0; i < 2; ++i)
            addresses << dialog.ListBox1->item(i)->text();
        addresses.sort();
        QCOMPARE(addresses, (QStringList{"127.0.0.2", "127.0.0.3"}));
        QCOMPARE(dialog.ListBox1->currentRow(), 0); // the first reply is selected
        QVERIFY(dialog.LabelPbxType->text().startsWith("Pbx: "));
        QCOMPARE(dialog.MaskEditIP->text(), dialog.ListBox1->item(0)->text());
        QVERIFY(dialog.ButtonOpen->isEnabled());
        QVERIFY(!dialog.Panel1->isHidden());
        // A second search asks again and lists each exchange once.
        dialog.ButtonFindClick();
        QTRY_COMPARE(dialog.ListBox1->count(), 2);
    }

    void cannot_connect_dialog_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<bool>("session");
        QTest::newRow("retry connects") << "retry" << QStringList{"TFXmlOpen"} << true;
        QTest::newRow("find opens the search, cancelled tries again")
            << "find" << QStringList{"TFXmlOpen", "TFXmlFind", "TFXmlOpen"} << false;
        QTest::newRow("cancel leaves it") << "cancel" << QStringList{"TFXmlOpen"} << false;
        QTest::newRow("find an exchange and open it")
            << "find and open" << QStringList{"TFXmlOpen", "TFXmlFind"} << true;
    }
    // Needs the first connect wait of 2.5 s, twice for "find".
    void cannot_connect_dialog() {
        QFETCH(QString, answer);
        QFETCH(QStringList, dialogs);
        QFETCH(bool, session);
        port = UnusedPort(); // nothing listens there yet
        QVERIFY(port);
        TPbxSim late;
        QVERIFY(late.Scenario.Load(QString(qgetenv("LINDAR_SOURCE_DIR")) + "/data/Scenarios/demo.ini"));
        QString shownHost;
        auto read = [&](QWidget* w) { shownHost = static_cast<TFXmlOpen*>(w)->Label2->text(); };
        if (answer == "retry") {
            answers << TAnswer{"TFXmlOpen", [&](QWidget* w) {
                                   read(w);
                                   QVERIFY(late.Listen(QHostAddress::LocalHost, port));
                                   Click(w, &TFXmlOpen::ButtonRetry);
                               }};
        } else if (answer == "find and open") {
            // An exchange on another loopback address answers the search.
            if (!late.Listen(QHostAddress("127.0.0.2"), port) ||
                !late.ListenSearch(QHostAddress("127.255.255.255"), 48500))
                QSKIP("loopback search not available here");
            answers << TAnswer{"TFXmlOpen", [&](QWidget* w) { read(w), Click(w, &TFXmlOpen::ButtonFind); }}
                    << TAnswer{"TFXmlFind", [](QWidget* w) {
                                   auto* find = static_cast<TFXmlFind*>(w);
                                   auto* poll = new QTimer(find);
                                   connect(poll, &QTimer::timeout, find, [find, poll] {
                                       // Another exchange on this machine may answer too: pick ours.
                                       const QList<QListWidgetItem*> ours =
                                           find->ListBox1->findItems("127.0.0.2", Qt::MatchExactly);
                                       if (ours.isEmpty()) return;
                                       poll->stop();
                                       find->ListBox1->setCurrentItem(ours[0]);
                                       QCOMPARE(find->MaskEditIP->text(), QString("127.0.0.2"));
                                       QVERIFY(find->ButtonOpen->isEnabled());
                                       Click(find, &TFXmlFind::ButtonOpen);
                                   });
                                   poll->start(20);
                               }};
        } else if (answer == "find") {
            answers << TAnswer{"TFXmlOpen", [&](QWidget* w) { read(w), Click(w, &TFXmlOpen::ButtonFind); }}
                    << TAnswer{"TFXmlFind", [](QWidget* w) { Click(w, &TFXmlFind::ButtonCancel); }}
                    << TAnswer{"TFXmlOpen", [](QWidget* w) { Click(w, &TFXmlOpen::ButtonCancel); }};
        } else {
            answers << TAnswer{"TFXmlOpen", [&](QWidget* w) { read(w), Click(w, &TFXmlOpen::ButtonCancel); }};
        }
        Start();
        QTRY_VERIFY_WITH_TIMEOUT(!fx->AnswersLeft() && !QApplication::activeModalWidget(), 15000);
        QCOMPARE(shownHost, QString("127.0.0.1"));
        if (session) {
            QTRY_VERIFY(Session().IsOpen());
            QCOMPARE(Requests(late, "OPEN").size(), 1);
            QCOMPARE(Link().Settings.IP, late.Address().toString());
        } else {
            // No session follows, and no further dialog within another connect wait.
            QTest::qWait(3000);
            QVERIFY(!Session().IsOpen());
            QVERIFY(!Link().Connected);
        }
        QCOMPARE(fx->DialogsSeen, dialogs);
        QVERIFY(MessageBoxHook::TakeShown().isEmpty());
    }

    void login_server_button_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("new address: reconnect, log in there") << "127.0.0.2" << true;
        QTest::newRow("settings cancelled: no login") << "127.0.0.2" << false;
        QTest::newRow("same address: no login") << "127.0.0.1" << true;
    }
    void login_server_button() {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        // A second exchange on another loopback address, same port.
        TPbxSim other;
        QVERIFY(other.Scenario.Load(QString(qgetenv("LINDAR_SOURCE_DIR")) + "/data/Scenarios/demo.ini"));
        if (!other.Listen(QHostAddress("127.0.0.2"), Sim().Port())) QSKIP("127.0.0.2 not available here");
        const bool moves = accepted && address != "127.0.0.1";
        QString serverBefore, serverAfter;
        answers << TAnswer{"TFLogin",
                           [&](QWidget* w) {
                               serverBefore = static_cast<TFLogin*>(w)->EditServer->text();
                               Click(w, &TFLogin::ButtonServer);
                           }}
                << TAnswer{"TFXmlSet", [&, address, accepted](QWidget* w) {
                               auto* set = static_cast<TFXmlSet*>(w);
                               set->MaskEditIP->setText(address);
                               Click(w, accepted ? &TFXmlSet::BitBtnOk : &TFXmlSet::BitBtnCanc);
                           }};
        if (moves)
            answers << TAnswer{"TFLogin", [&](QWidget* w) {
                                   serverAfter = static_cast<TFLogin*>(w)->EditServer->text();
                                   Click(w, &TFLogin::BitBtnOk);
                               }};
        autoLogin = false;
        Start();
        QTRY_VERIFY_WITH_TIMEOUT(!fx->AnswersLeft() && !QApplication::activeModalWidget(), 15000);
        QCOMPARE(serverBefore, QString("127.0.0.1"));
        QCOMPARE(Link().Settings.IP, moves ? address : QString("127.0.0.1"));
        if (moves) {
            QTRY_VERIFY(Session().IsOpen());
            QCOMPARE(fx->DialogsSeen, (QStringList{"TFLogin", "TFXmlSet", "TFLogin"}));
            QCOMPARE(Requests(other, "OPEN").size(), 1);
            QCOMPARE(serverAfter, address); // the dialog brought back by the new CONNECT
        } else {
            QTest::qWait(1000); // no CONNECT comes back, so no second login dialog
            QVERIFY(!Session().IsOpen());
            QCOMPARE(fx->DialogsSeen, (QStringList{"TFLogin", "TFXmlSet"}));
        }
        // The first exchange never got a login.
        QVERIFY(Requests("OPEN").isEmpty());
        QVERIFY(MessageBoxHook::TakeShown().isEmpty());
    }

    // Needs the reconnect interval of 5 s.
    // After a break the program logs in again once the exchange is ready,
    // whether it logs in by itself or not: an exchange still starting when
    // the link is back is asked again (PBXINFO every 2 s), never given an OPEN.
    void dropped_link_reconnects_and_logs_in_again_data() {
        QTest::addColumn<bool>("autoLogin");
        QTest::addColumn<int>("restartMs");
        QTest::newRow("by hand") << false << 1000;
        QTest::newRow("automatic, exchange still starting") << true << 6500;
    }
    void dropped_link_reconnects_and_logs_in_again() {
        QFETCH(bool, autoLogin);
        QFETCH(int, restartMs);
        Start("demo", "1234", "21", "");
        QTRY_VERIFY(Session().IsOpen());
        Link().Settings.AutoLogin = autoLogin;
        const int before = int(Sim().Received.size());
        Sim().Command(QString("restart %1").arg(restartMs));
        QTRY_VERIFY(!Session().IsOpen());
        QVERIFY(MessageBoxHook::TakeShown().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(Session().IsOpen(), 20000);
        QVERIFY(Link().ReconnectMode);
        const QList<QByteArray> after = Sim().Received.mid(before);
        QVERIFY(!after.isEmpty());
        // The terminal's start batch may follow the OPEN.
        qsizetype open = after.size() - 1;
        while (open >= 0 && !after[open].startsWith(R"(<req Type="OPEN" User=)"))
            --open;
        QVERIFY(open >= 1);
        QCOMPARE(Veld::GetAttribute(after.value(open - 1), "Type"), QByteArray("PBXINFO"));
        QVERIFY(MessageBoxHook::TakeShown().isEmpty());
        QVERIFY(!Session().PollTimer()->isActive());
        // One login after the break.
        int opens = 0;
        for (const QByteArray& u : after)
            if (Veld::GetAttribute(u, "Type") == "OPEN") ++opens;
        QCOMPARE(opens, 1);
    }
};

QTEST_MAIN(TestSession)
#include "test_session.moc"
