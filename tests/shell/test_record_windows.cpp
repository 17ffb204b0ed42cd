#include "link/codec.h"
#include "link/session.h"
#include "pbx_sim.h"
#include "phonebook/phonebook_fixture.h"
#include "phonebook_ui/dbf_dialogs.h"
#include "phonebook_ui/dbf_form.h"
#include "phonebook_ui/phone_book_browser.h"
#include "platform/ini_file.h"
#include "recordings/recording_scanner.h"
#include "recordings_ui/hist_set_form.h"
#include "recordings_ui/recording_panel.h"
#include "records/record_window.h"
#include "records_ui/record_forms.h"
#include "shell/main_form.h"
#include "shell/main_form_recordings.h"
#include "shell/main_form_records.h"
#include "shell/main_form_terminal.h"
#include "support/program_fixture.h"
#include "terminal/terminal_session.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

// The record windows through the program and the stand-in exchange, logged
// in as line 21 of the demo scenario.
class TestRecordWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;

    TFMain& Main() const { return fx->Main(); }
    TTerminalSession& Term() const { return *fx->Main().Terminal().Session; }
    TMainRecords& Records() const { return fx->Main().Records(); }
    void Login() {
        fx->Start();
        QTRY_VERIFY(Main().SessionWindowsMade());
        QTRY_VERIFY(Term().Pbx.Line.KeyCount > 0);
    }
    template <class T> T* Child(QWidget* w, const char* name) const {
        T* c = w->findChild<T*>(QLatin1String(name));
        if (!c) qWarning("no %s", name);
        return c;
    }
    static QString Cell(TFRecords* w, int row, const char* id) {
        const int column = w->Rules().ColumnOf(QLatin1String(id));
        return w->StringGrid1->model()->index(row, column).data().toString();
    }
    static int RowOf(TFRecords* w, const char* id, const QString& text) {
        for (int r = 0; r < w->StringGrid1->model()->rowCount(); ++r)
            if (Cell(w, r, id) == text) return r;
        return -1;
    }
    static int CurrentRow(TFRecords* w) { return w->StringGrid1->currentIndex().row(); }
    static int RowWithRecordings(TFRecords* w) {
        for (int r = 0; r < w->StringGrid1->model()->rowCount(); ++r)
            if (!Cell(w, r, "10212").isEmpty()) return r;
        return -1;
    }
    void ClickRow(TFRecords* w, int row) {
        QTableView* grid = w->StringGrid1;
        grid->scrollTo(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 0)).center());
    }
    QList<QByteArray> Sets(const QByteArray& type) const {
        QList<QByteArray> out;
        for (const QByteArray& r : fx->Requests(type))
            if (Veld::GetAttributeView(r, "Act") == "SET") out << r;
        return out;
    }

private slots:
    void init() { fx = std::make_unique<TProgramFixture>(); }
    void cleanup() { fx.reset(); }

    // The tool button shows the history filled from the exchange's list, the
    // last call selected; a call that ends joins it by CHG, and the
    // selection follows; dialling back dials each number by its own kind.
    void history_from_the_tool_bar() {
        Login();
        TFHist* hist = Records().History();
        QVERIFY(hist && FHist == hist && !hist->isVisible());
        // Recordings are off: no player, so the sound system is not started.
        QVERIFY(Records().Recordings() && !Records().Recordings()->Panel());
        auto* button = Main().findChild<QToolButton*>(QStringLiteral("SpeedButtonHist"));
        QVERIFY(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(hist));
        QTRY_VERIFY(button->isChecked());
        // The line's eight seeded calls, the oldest first, each row asked for once.
        QTRY_COMPARE(hist->StringGrid1->model()->rowCount(), 8);
        QTRY_COMPARE(Cell(hist, 7, "10207"), QString("22"));
        QCOMPARE(Cell(hist, 0, "10207"), QString("0775123456"));
        QCOMPARE(CurrentRow(hist), 7);
        QTRY_COMPARE(Cell(hist, 0, "10200"), QString("1"));
        QList<QByteArray> recs;
        for (const QByteArray& r : fx->Requests("HIST"))
            if (Veld::GetAttributeView(r, "Act") == "REC") recs << Veld::GetAttribute(r, "RecNo");
        QCOMPARE(recs.size(), QSet<QByteArray>(recs.begin(), recs.end()).size());
        QVERIFY(Sets("HIST").first().contains("Filter=\"(LINE='21')\" Order=\"\""));

        // A finished call: CHG, the new row below, the selection on it.
        QCOMPARE(fx->Exchange().Command("ring 21 0257000111 \"Beta\""), QString("ringing 21"));
        QTRY_COMPARE(Term().View.CallState, QString("RNG"));
        Term().SendAll(Term().Commands.SendSpeaker(-1));
        QTRY_COMPARE(Term().View.CallState, QString("CAL"));
        QCOMPARE(fx->Exchange().Command("hangup"), QString("hung up 1"));
        QTRY_COMPARE(hist->StringGrid1->model()->rowCount(), 9);
        QTRY_COMPARE(Cell(hist, 8, "10207"), QString("0257000111"));
        QCOMPARE(CurrentRow(hist), 8);

        // Dialling back: an internal line as it is, an outside number with the prefix.
        auto* dial = Child<QToolButton>(hist, "SpeedButtonDialFirm");
        QVERIFY(dial && dial->isEnabled());
        const struct {
            const char* number;
            QString sent;
        } calls[] = {{"22", QStringLiteral("22")}, {"0775123456", QStringLiteral("00775123456")}};
        for (const auto& call : calls) {
            const int row = RowOf(hist, "10207", QLatin1String(call.number));
            QVERIFY(row >= 0);
            ClickRow(hist, row);
            QCOMPARE(CurrentRow(hist), row);
            const qsizetype before = fx->Requests("COMM").size();
            QTest::mouseClick(dial, Qt::LeftButton);
            QTRY_VERIFY(fx->Requests("COMM").size() > before);
            QCOMPARE(Veld::GetAttribute(fx->Requests("COMM").last(), "Num"), call.sent.toLatin1());
        }
        // The speaker key: SPK without a state.
        QTest::mouseClick(Child<QToolButton>(hist, "SpeedButtonHangRepre"), Qt::LeftButton);
        QTRY_COMPARE(Veld::GetAttribute(fx->Requests("COMM").last(), "Act"), QByteArray("SPK"));
        QVERIFY(!fx->Requests("COMM").last().contains("State="));
    }

    // The tool bar's buttons choose anew, a header click orders; closing the
    // session writes the settings without the order's mark and frees the windows.
    void filters_and_settings_through_the_program() {
        Login();
        TFHist* hist = Records().History();
        hist->show();
        QTRY_COMPARE(hist->StringGrid1->model()->rowCount(), 8);
        QTest::mouseClick(Child<QToolButton>(hist, "SpeedButtonIn"), Qt::LeftButton);
        QTest::mouseClick(Child<QToolButton>(hist, "SpeedButtonWeek"), Qt::LeftButton);
        // Today's three calls, one of them outgoing; the last week adds none incoming.
        QTRY_VERIFY(
            Sets("HIST").last().contains("Filter=\"(WAY LIKE 'IN%') and (LINE='21') and (DATUM BETWEEN"));
        QTRY_COMPARE(hist->StringGrid1->model()->rowCount(), 3);
        QTest::mouseClick(Child<QToolButton>(hist, "SpeedButtonWeek"), Qt::LeftButton);
        QTRY_COMPARE(hist->StringGrid1->model()->rowCount(), 5);
        QHeaderView* header = hist->StringGrid1->horizontalHeader();
        const int cid = hist->Rules().ColumnOf(QStringLiteral("10207"));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(cid) + 5, header->height() / 2));
        QTRY_VERIFY(Sets("HIST").last().contains("Order=\"SOO_Line\""));
        QVERIFY(hist->StringGrid1->model()->headerData(cid, Qt::Horizontal).toString().endsWith(" ^"));
        QTRY_COMPARE(Cell(hist, 0, "10207"), QString("0601234567"));

        // The accounts: own line first, and it can be switched off.
        TFAcc* acc = Records().Accounts();
        Main().findChild<QAction*>(QStringLiteral("MenuAcc"))->trigger();
        QVERIFY(acc->isVisible());
        QTRY_COMPARE(acc->StringGrid1->model()->rowCount(), 3);
        QTRY_COMPARE(Cell(acc, 2, "10406"), QString("0257000111"));
        QCOMPARE(Veld::GetAttribute(Sets("ACC").first(), "Filter"), QByteArray("(LINE='21')"));
        auto* my = Child<QToolButton>(acc, "SpeedButtonMy");
        QVERIFY(my && my->isVisible() && my->isChecked());
        QTest::mouseClick(my, Qt::LeftButton);
        QTRY_COMPARE(Veld::GetAttribute(Sets("ACC").last(), "Filter"), QByteArray());

        // The log, filled as the exchange keeps it.
        TFLog* log = Records().Log();
        Main().findChild<QAction*>(QStringLiteral("MenuLog"))->trigger();
        QTRY_VERIFY(RowOf(log, "10303", "Exchange started") >= 0);
        QCOMPARE(Cell(log, 0, "10303"), QString("Forwarding of line 21 changed"));

        Main().Session().Close();
        QTRY_VERIFY(!Main().Session().IsOpen());
        QTRY_VERIFY(!Records().History() && !FHist && !FAcc && !FLog);
        TIniFile ini(fx->IniFile());
        QCOMPARE(ini.ReadString("Hist", "In", {}), QString("1"));
        QCOMPARE(ini.ReadString("Hist", "Week", {}), QString("0"));
        QCOMPARE(ini.ReadString("Hist-List", "10207", {}), QString("SOO_Line,100,Cid"));
        QVERIFY(!ini.ToBytes().contains(" ^"));
        QCOMPARE(ini.ReadSection("Log-List"), (QStringList{"10300", "10301", "10302", "10303"}));
    }

    // Digits typed in a record window, its grid too, dial as on the face;
    // the grid keeps its own moving keys.
    void digits_in_a_record_window_dial() {
        Login();
        TFLog* log = Records().Log();
        log->show();
        QVERIFY(QTest::qWaitForWindowExposed(log));
        QTRY_VERIFY(log->StringGrid1->model()->rowCount() > 2);
        log->StringGrid1->setCurrentIndex(log->StringGrid1->model()->index(2, 0));
        const qsizetype before = fx->Requests("COMM").size();
        QTest::keyClick(log->StringGrid1, Qt::Key_Up);
        QCOMPARE(log->StringGrid1->currentIndex().row(), 1);
        QTest::keyClick(log->StringGrid1, Qt::Key_5, {}, -1);
        QTest::keyClick(log, Qt::Key_6, {}, -1);
        QTRY_COMPARE(fx->Requests("COMM").size(), before + 2);
        QCOMPARE(Veld::GetAttribute(fx->Requests("COMM").last(), "Num"), QByteArray("6"));
    }

    // With the local phone book: the Name column names the callers it
    // knows; a click finds a caller in the phone book without showing it, a
    // double click shows it and makes the entry of a caller it lacks.
    void phone_book_links() {
        {
            TPhoneBook book;
            QVERIFY(book.OpenTables(QFileInfo(fx->IniFile()).path() + "/Dbf"));
            QVERIFY(Fixture::AddNum(book, Fixture::AddFirm(book, "Alpha s.r.o."), 0, "T", "0601 234 567"));
            Fixture::AddFirm(book, "Beta Trading");
        }
        TProgramOptions o;
        o.extraIni = "[Main]\nLocalDBF=1\n";
        fx->Start(o);
        QTRY_VERIFY(Main().SessionWindowsMade());
        TFDbf* phoneBook = Main().PhoneBookWindow();
        QTRY_VERIFY(phoneBook->Browser().Open());
        TFHist* hist = Records().History();
        hist->show();
        QVERIFY(QTest::qWaitForWindowExposed(hist));
        QTRY_COMPARE(Cell(hist, 7, "10207"), QString("22"));
        const int alpha = RowOf(hist, "10207", "0601234567");
        const int unknown = RowOf(hist, "10207", "0775123456");
        QVERIFY(alpha >= 0 && unknown >= 0);
        QCOMPARE(Cell(hist, alpha, "10208"), QString("Alpha s.r.o."));
        QCOMPARE(Cell(hist, unknown, "10208"), QString());

        phoneBook->Browser().FirmClicked(1); // another firm than the caller's
        ClickRow(hist, alpha);
        QTRY_COMPARE(phoneBook->Browser().CurrentFirmName, QString("Alpha s.r.o."));
        QVERIFY(!phoneBook->isVisible());

        fx->Answer("TFDbfFR", [](QWidget* w) { static_cast<TFDbfFR*>(w)->BitBtnOK->click(); });
        fx->Answer("TFDbfNum", [](QWidget* w) { static_cast<TFDbfNum*>(w)->BitBtnOK->click(); });
        QTableView* grid = hist->StringGrid1;
        const QPoint at = grid->visualRect(grid->model()->index(unknown, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(phoneBook->isVisible());
        QTRY_VERIFY(!fx->AnswersLeft() && !QApplication::activeModalWidget());
        QCOMPARE(fx->DialogsSeen, (QStringList{"TFDbfFR", "TFDbfNum"}));
        QTRY_COMPARE(phoneBook->Browser().CurrentNumber(), QString("0775123456"));
        QVERIFY(!Main().Terminal().PhoneBook().LookupName("0775123456", QString(), "(").isEmpty());
    }

    // The recorder of the exchange left WAV files and index files for some of
    // the seeded calls: the history lists them in its Wav column, the player
    // takes the current row's, and the settings dialog turns them off.
    void history_with_recordings() {
        QTemporaryDir base;
        QVERIFY(base.isValid());
        fx.reset(); // one test home at a time
        fx = std::make_unique<TProgramFixture>(std::function<void(TScenario&)>(), base.path());
        const QString folder = base.filePath("Recordings");
        TProgramOptions o;
        o.extraIni =
            QStringLiteral("[Hist]\nWav=1\nWavPath=%1\nTxtPath=%1\nRecYear=1\nRecDay=1\n").arg(folder);
        fx->Start(o);
        QTRY_VERIFY(Main().SessionWindowsMade());
        TFHist* hist = Records().History();
        TMainRecordings* recordings = Records().Recordings();
        QVERIFY(hist && recordings && hist->RecordingsArea->isVisibleTo(hist));
        hist->show();
        QVERIFY(QTest::qWaitForWindowExposed(hist));
        QTRY_COMPARE(hist->StringGrid1->model()->rowCount(), 8);

        // The rows whose calls the recorder kept, and what their index files name.
        QStringList indexes;
        QDirIterator it(folder, {QStringLiteral("*.txt")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            indexes << QFileInfo(it.next()).completeBaseName();
        QVERIFY(!indexes.isEmpty());
        int row = -1;
        QTRY_VERIFY((row = RowWithRecordings(hist)) >= 0);
        const QString names = Cell(hist, row, "10212");
        QVERIFY2(indexes.contains(names.section(u'_', 0, 2)), qPrintable(names));

        ClickRow(hist, row);
        TRecordingPanel* panel = recordings->Panel();
        QTRY_VERIFY(!panel->Playlist().Files().isEmpty());
        QCOMPARE(QFileInfo(panel->Playlist().CurrentFile()).completeBaseName(), names.section(u',', 0, 0));
        QVERIFY(QFileInfo::exists(panel->Playlist().CurrentFile()));
        // A row without recordings closes the player.
        for (int r = 0; r < hist->StringGrid1->model()->rowCount(); ++r)
            if (Cell(hist, r, "10212").isEmpty()) {
                ClickRow(hist, r);
                break;
            }
        QTRY_VERIFY(panel->Playlist().Files().isEmpty());

        // Off in the settings dialog: the column and the player go, the file keeps it.
        fx->Answer("TFHistSet", [](QWidget* w) {
            auto* d = static_cast<TFHistSet*>(w);
            d->CheckBoxUseWav->setChecked(false);
            d->BitBtnOk->click();
        });
        QTest::mouseClick(hist->SpeedButtonSet, Qt::LeftButton);
        QTRY_VERIFY(!fx->AnswersLeft());
        QTRY_VERIFY(!hist->RecordingsArea->isVisibleTo(hist));
        QCOMPARE(hist->Rules().ColumnOf("10212"), -1);
        QCOMPARE(TIniFile(Main().IniFileName()).ReadBool("Hist", "Wav", true), false);
        QCOMPARE(TIniFile(Main().IniFileName()).ReadString("Hist", "WavPath", {}), folder);
    }
};

QTEST_MAIN(TestRecordWindows)
#include "test_record_windows.moc"
