#include "link/session.h"
#include "pbx_sim.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "shell/settings_form.h"
#include "shell/tray_info_form.h"
#include "slapd_server.h"
#include "support/program_fixture.h"
#include "terminal/terminal_session.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include <memory>

// The company directory through the program: a caller from the stand-in
// exchange that neither the exchange nor the phone book names gets the
// directory's name on the display and the call popup.
class TestDirectoryProgram : public QObject {
    Q_OBJECT
    std::unique_ptr<TSlapdServer> slapd;
    std::unique_ptr<TProgramFixture> fx;

    TFMain& Main() const { return fx->Main(); }
    TTerminalSession& Term() const { return *fx->Main().Terminal().Session; }
    QString Display() const { return Main().findChild<QLabel*>("LabelDISP")->text(); }
    void Login(const QString& uri) {
        TProgramOptions o;
        o.extraIni = "[Main]\nTrace=1\nLocalDBF=1\n[Directory]\nURI=" + uri +
                     "\nBase=" + TSlapdServer::kBase + "\nFilter=(|(telephoneNumber=%n)(mobile=%n))\n";
        fx->Start(o);
        QTRY_VERIFY(Main().Session().IsOpen());
        QTRY_VERIFY(Term().Pbx.Line.KeyCount > 0);
    }
    void Ring(const QString& number, const QString& name) {
        QCOMPARE(fx->Exchange().Command("ring 21 " + number + (name.isEmpty() ? "" : " \"" + name + "\"")),
                 QString("ringing 21"));
        QTRY_COMPARE(Term().View.CallState, QString("RNG"));
        QTRY_COMPARE(Term().View.ShownNumber, number);
    }
    void HangUp() {
        QCOMPARE(fx->Exchange().Command("hangup"), QString("hung up 1"));
        QTRY_COMPARE(Term().View.CallState, QString("REL"));
    }
    QByteArray Trace() const {
        QFile f(Main().DataFolder() + "Lindar.trc");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { slapd = std::make_unique<TSlapdServer>(); }
    void init() { fx = std::make_unique<TProgramFixture>(); }
    void cleanup() { fx.reset(); }
    void cleanupTestCase() { slapd.reset(); }

    void caller_named_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("exchangeName");
        QTest::addColumn<QString>("shown");
        QTest::newRow("from the directory") << "0212345678"
                                            << ""
                                            << "Jana Novakova";
        QTest::newRow("mobile") << "0777111222"
                                << ""
                                << "Jana Novakova";
        QTest::newRow("the exchange's name stays") << "0601234567"
                                                   << "Alpha"
                                                   << "Alpha";
    }
    void caller_named() {
        if (!slapd->Available()) QSKIP(qPrintable("no LDAP server: " + slapd->Why()));
        QFETCH(QString, number);
        QFETCH(QString, exchangeName);
        QFETCH(QString, shown);
        Login(slapd->Uri());
        Ring(number, exchangeName);
        QTRY_COMPARE(Display(), shown);
        QCOMPARE(Term().View.ShownName, shown);
        QTRY_COMPARE(Main().TrayInfo()->LabelDisp->text(), shown);
        HangUp();
        // Known now: the next call is named at once, from the cache.
        slapd->Stop();
        Ring(number, exchangeName);
        QCOMPARE(Display(), shown);
        HangUp();
        slapd = std::make_unique<TSlapdServer>();
    }

    // The directory set up in the settings dialog, with a bind DN and its
    // password: the next caller is named; the password is in no file.
    void from_the_settings_dialog() {
        if (!slapd->Available()) QSKIP(qPrintable("no LDAP server: " + slapd->Why()));
        Login(QString());
        const QString uri = slapd->SocketUri();
        fx->Answer("TFSet", [uri](QWidget* w) {
            auto* d = static_cast<TFSet*>(w);
            d->EditDirUri->setText(uri);
            d->EditDirBase->setText(TSlapdServer::kBase);
            d->EditDirName->setText("sn");
            d->EditDirBindDn->setText(TSlapdServer::kAdmin);
            QTest::keyClicks(d->EditDirPass, TSlapdServer::kAdminPass);
            d->BitBtnOk->click();
        });
        Main().findChild<QAction*>("PopupApplication")->trigger();
        QTRY_VERIFY(!fx->AnswersLeft() && !QApplication::activeModalWidget());
        Ring("0212345678", "");
        QTRY_COMPARE(Display(), QString("Novakova"));
        HangUp();
        QFile ini(fx->IniFile());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        QVERIFY(text.contains("URI=" + uri.toUtf8()));
        QVERIFY(text.contains("BindDN=" + TSlapdServer::kAdmin.toUtf8()));
        QVERIFY(!text.contains(TSlapdServer::kAdminPass.toUtf8()));
        QVERIFY(!Trace().contains(TSlapdServer::kAdminPass.toUtf8()));
    }

    // A server that is not there: callers stay unnamed, the trouble is traced once.
    void server_down() {
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost));
        const QString uri = "ldap://127.0.0.1:" + QString::number(gone.serverPort());
        gone.close();
        Login(uri);
        Ring("0212345678", "");
        QTRY_VERIFY(Trace().contains("Directory " + uri.toUtf8()));
        QCOMPARE(Term().View.ShownName, QString());
        HangUp();
        Ring("0212999999", "");
        HangUp();
        QCOMPARE(Trace().count("Directory " + uri.toUtf8()), 1);
        QCOMPARE(Term().View.ShownName, QString());
    }
};

QTEST_MAIN(TestDirectoryProgram)
#include "test_directory_program.moc"
