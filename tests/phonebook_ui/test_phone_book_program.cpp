// The phone book window in the running program, against the stand-in exchange.
#include "common/message_box.h"
#include "face/face_controller.h"
#include "link/session.h"
#include "pbx_sim.h"
#include "phonebook/phonebook_fixture.h"
#include "phonebook_ui/dbf_form.h"
#include "phonebook_ui/dbf_grid.h"
#include "phonebook_ui/phone_book_browser.h"
#include "platform/ini_file.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "support/program_fixture.h"
#include "terminal/terminal_session.h"
#include <QAction>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

class TestPhoneBookProgram : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;

    TFMain& Main() const { return fx->Main(); }
    TTerminalSession& Term() const { return *fx->Main().Terminal().Session; }

    // The phone book the program finds in its data folder at start.
    void WriteBook() {
        const QString folder = QFileInfo(fx->IniFile()).path() + "/Dbf";
        TPhoneBook book;
        QVERIFY(book.OpenTables(folder));
        const int alpha = Fixture::AddFirm(book, "Alpha s.r.o.");
        const int beta = Fixture::AddFirm(book, "Beta Trading");
        const int novak = Fixture::AddRepre(book, alpha, Fixture::TPerson("Ing", "Jan", "Novak"));
        QVERIFY(Fixture::AddNum(book, beta, 0, "T", "0257 000 111"));
        QVERIFY(Fixture::AddNum(book, alpha, novak, "M", "+420 601 234 567"));
    }

private slots:
    void init() { fx = std::make_unique<TProgramFixture>(); }
    void cleanup() { fx.reset(); }

    // The window speaks the program's language, and a change of language
    // translates it again.
    void window_follows_the_language() {
        TProgramOptions o;
        o.extraIni = "[Main]\nLocalDBF=1\nLang=cz\n";
        o.numberedTexts = false;
        fx->Start(o);
        TFDbf* window = Main().PhoneBookWindow();
        QTRY_COMPARE(window->LabelFirm->text(), QString("Firmy"));
        QCOMPARE(window->windowTitle(), QString("Telefonní seznam"));
        QCOMPARE(window->DBGridFirm->model()->headerData(0, Qt::Horizontal).toString(), QString("Název"));
        QCOMPARE(window->MenuFind->text(), QString("Hledat"));
        Main().ApplyLanguage("de", false);
        QCOMPARE(window->LabelFirm->text(), QString("Firmen"));
        QCOMPARE(window->PageControl1->tabText(1), QString("Nummern"));
        // At exit the Dbf section and the column files are written.
        fx->Stop();
        const TIniFile ini(fx->IniFile());
        QCOMPARE(ini.ReadInteger("Dbf", "Stayed", 0), 1000);
        QCOMPARE(ini.ReadString("Dbf", "Home", QString()), QString("Dbf"));
        QCOMPARE(ini.ReadString("Main", "Lang", QString()), QString("de"));
        const QString cfgs = QFileInfo(fx->IniFile()).path() + "/Cfgs/";
        for (const char* name : {"DbfFirm.cfg", "DbfRepre.cfg", "DbfCont.cfg", "DbfNum.cfg"})
            QVERIFY2(QFileInfo::exists(cfgs + name), name);
    }

    // A table that cannot be read: said once in words, the phone book stays
    // closed and its button disabled; the file is left as it was.
    void unreadable_table_said_once() {
        const QString folder = QFileInfo(fx->IniFile()).path() + "/Dbf";
        QVERIFY(WriteFile(folder + "/Firms.dbf", "not a table"));
        MessageBoxHook::SetNextAnswers({QMessageBox::Ok, QMessageBox::Ok});
        TProgramOptions o;
        o.extraIni = "[Main]\nLocalDBF=1\n";
        fx->Start(o);
        QTRY_VERIFY(Main().Session().IsOpen());
        QStringList shown;
        QTRY_VERIFY((shown += MessageBoxHook::TakeShown()).size() >= 1);
        QCoreApplication::processEvents();
        shown += MessageBoxHook::TakeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith("#8202\n\n") && shown[0].contains("Firms.dbf"), qPrintable(shown[0]));
        QVERIFY(!Main().findChild<QToolButton*>("SpeedButtonDbf")->isEnabled());
        QCOMPARE(ReadFile(folder + "/Firms.dbf"), QByteArray("not a table"));
        QVERIFY(QFileInfo::exists(QFileInfo(fx->IniFile()).path() + "/Cfgs"));
    }

    // A ringing caller's entry: the window comes up at it (Hiding 3, the
    // Numbers page); a double click on the display shows it too; a number
    // dialled from the window reaches the exchange.
    void ringing_caller_to_a_dialled_number() {
        WriteBook();
        TProgramOptions o;
        o.extraIni = "[Main]\nLocalDBF=1\nHiding=3\nActInDbf=1\n";
        fx->Start(o);
        QTRY_VERIFY(Main().Session().IsOpen());
        QTRY_VERIFY(!Main().Face().Skins().Changing());
        auto* button = Main().findChild<QToolButton*>("SpeedButtonDbf");
        QVERIFY(button);
        QTRY_VERIFY(button->isEnabled()); // the tables are open
        TFDbf* window = Main().PhoneBookWindow();
        QVERIFY(window && !window->isVisible());
        TPhoneBookBrowser& browser = window->Browser();
        QTRY_VERIFY(browser.CommandRight);

        QCOMPARE(fx->Exchange().Command("ring 21 0601234567 \"\""), QString("ringing 21"));
        QTRY_COMPARE(Term().View.CallState, QString("RNG"));
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(browser.CurrentFirmName, QString("Alpha s.r.o."));
        QCOMPARE(window->PageControl1->currentIndex(), 1);
        QVERIFY(!window->SpeedButtonDialNum->isEnabled()); // not while it rings

        // The display's double click: shown at the caller's entry, page Contacts.
        window->hide();
        window->ShowPage(2);
        browser.FirmClicked(1);
        QCOMPARE(browser.CurrentFirmName, QString("Beta Trading"));
        auto* display = Main().findChild<QLabel*>("LabelDISP");
        QVERIFY(display);
        QTRY_COMPARE(Term().View.ShownNumber, QString("0601234567"));
        QTest::mouseDClick(display, Qt::LeftButton);
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(browser.CurrentFirmName, QString("Alpha s.r.o."));
        QVERIFY(!browser.FirmMode);
        QCOMPARE(window->PageControl1->currentIndex(), 0);
        QCOMPARE(browser.CurrentNumber(), QString("+420 601 234 567"));

        // Idle again: the window dials the number selected, as typed but without blanks.
        QCOMPARE(fx->Exchange().Command("hangup"), QString("hung up 1"));
        QTRY_COMPARE(Term().View.CallState, QString("REL"));
        QTRY_VERIFY(window->SpeedButtonDialNum->isEnabled());
        browser.FirmClicked(1);
        QCOMPARE(browser.CurrentNumber(), QString("0257 000 111"));
        const int before = fx->Requests("COMM").size();
        window->SpeedButtonDialNum->click();
        QTRY_VERIFY(fx->Requests("COMM").size() > before);
        const QByteArray dial = fx->Requests("COMM").mid(before).join('\n');
        QVERIFY2(dial.contains("0257000111\""), dial.constData());
    }
};

QTEST_MAIN(TestPhoneBookProgram)
#include "test_phone_book_program.moc"
