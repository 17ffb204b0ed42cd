// The phone book window over the rules: confirmations, sorting by the
// titles, the keyboard, the buttons and the right, searching, the column
// files and the dialogs.
#include "book_fixture.h"
#include "common/message_box.h"
#include "common/texts.h"
#include "phonebook_ui/dbf_dialogs.h"
#include "phonebook_ui/dbf_form.h"
#include "phonebook_ui/dbf_grid.h"
#include "phonebook_ui/dbf_table_model.h"
#include "platform/ini_file.h"
#include "support/test_home.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <atomic>

using TId = TPhoneBook::TTableId;

class TestPhoneBookWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TBookFixture> fx;
    std::unique_ptr<TFDbf> w;
    QString cfgs;

    TFDbf& W() { return *w; }
    void MakeWindow() {
        w = std::make_unique<TFDbf>(fx->B(), cfgs);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    template <typename T> T* Dialog() {
        T* d = nullptr;
        [&] { QTRY_VERIFY((d = w->findChild<T*>()) && d->isVisible()); }();
        return d;
    }
    void ClickTitle(TDBGridEx* grid, const QString& field) {
        QHeaderView* header = grid->horizontalHeader();
        const int column = grid->Model()->ColumnOf(field);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }

private slots:
    void initTestCase() {
        // Texts read "#n"; the not-found text names what was searched for.
        SetTextProvider([](int n) { return n == 8200 ? QString("#8200 %1") : QString("#%1").arg(n); });
    }
    void init() {
        fx = std::make_unique<TBookFixture>();
        QVERIFY(fx->book.TablesOpen());
        cfgs = fx->dir.filePath("Cfgs/");
        QDir().mkpath(cfgs);
        MakeWindow();
    }
    void cleanup() {
        w.reset();
        fx.reset();
        MessageBoxHook::Reset();
    }

    void grid_delete_asks_first_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    // Ctrl+Delete in a grid and the navigator's Delete ask before they delete.
    void grid_delete_asks_first() {
        QFETCH(bool, yes);
        const QMessageBox::StandardButton answer = yes ? QMessageBox::Yes : QMessageBox::No;
        MessageBoxHook::SetNextAnswers({answer, answer});
        W().ShowPage(1);
        W().DBGridNum->setFocus();
        QTest::keyClick(W().DBGridNum, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(MessageBoxHook::TakeShown(), QStringList{"#8201"});
        QTRY_COMPARE(Fixture::LiveCount(fx->book, TId::TableNums), yes ? 3 : 4);
        W().DBNavigatorFirm->Button(TDbfNavigator::nbDelete)->click();
        QCOMPARE(MessageBoxHook::TakeShown(), QStringList{"#8205"});
        QTRY_COMPARE(Fixture::LiveCount(fx->book, TId::TableFirms), yes ? 1 : 2);
        QCOMPARE(Fixture::LiveCount(fx->book, TId::TableRepres), yes ? 0 : 2);
    }

    // A title whose field has an index sorts and is marked; others do nothing.
    void title_click_sorts_only_indexed() {
        TDbfTableModel* model = W().DBGridFirm->Model();
        ClickTitle(W().DBGridFirm, "ADD_STREET");
        QCOMPARE(fx->book.Firms().IndexName(), QString());
        QCOMPARE(model->SortColumn(), -1);
        ClickTitle(W().DBGridFirm, "ADD_CITY");
        QCOMPARE(fx->book.Firms().IndexName(), QString("ADD_CITY"));
        QVERIFY(model->headerData(model->ColumnOf("ADD_CITY"), Qt::Horizontal, Qt::DisplayRole)
                    .toString()
                    .endsWith(" ^"));
        QCOMPARE(W().DBGridFirm->model()->index(0, 0).data().toString(), QString("Beta"));
        ClickTitle(W().DBGridNum, "Typ");
        QCOMPARE(fx->book.Nums().IndexName(), QString("NUM")); // the numbers' own order stays
    }

    // Keys typed where no text is edited reach the phone face; typed into a
    // text field they stay there.
    void keys_in_text_fields_stay() {
        QStringList face;
        W().FaceKeys = [&face](QKeyEvent* k) {
            face << k->text();
            return true;
        };
        W().activateWindow();
        W().DBGridFirm->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), W().DBGridFirm);
        QTest::keyClick(W().DBGridFirm, Qt::Key_5);
        QCOMPARE(face, QStringList{"5"});
        QTest::keyClick(W().DBGridFirm, Qt::Key_Down); // the grid's own key
        QCOMPARE(face, QStringList{"5"});
        QCOMPARE(fx->book.Firms().RecNo(), 1);
        W().ShowPage(2);
        W().DBMemoFirm->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), W().DBMemoFirm);
        QTest::keyClicks(W().DBMemoFirm, "42");
        QCOMPARE(face, QStringList{"5"});
        QVERIFY(W().DBMemoFirm->toPlainText().contains("42"));
        // What was typed into the note is stored when the field is left.
        W().DBGridFirm->setFocus();
        QTRY_VERIFY(fx->book.Firms().Text(u"MEMO").contains("42"));
    }

    // Without the command right the dial and hang-up buttons are disabled
    // and their hints say why; the right enables them.
    void hints_without_the_right() {
        QToolButton* dial = W().SpeedButtonDialNum;
        QVERIFY(!dial->isEnabled());
        QVERIFY(dial->toolTip().endsWith("\n#250"));
        QVERIFY(W().SpeedButtonHangFirm->toolTip().endsWith("\n#250"));
        W().Browser().SetLineRight(3, true);
        QVERIFY(dial->isEnabled());
        QVERIFY(!dial->toolTip().contains('\n'));
        W().Browser().NotifyCallState("CAL");
        QVERIFY(!dial->isEnabled());
        QVERIFY(W().SpeedButtonHangFirm->isEnabled());
        W().Browser().SetLineRight(-1, false);
        QVERIFY(dial->toolTip().endsWith("\n#250"));
        QCOMPARE(dial->toolTip().count('\n'), 1);
    }

    // Dial, transfer and conference use the number selected in the grid.
    void calls_use_the_selected_number() {
        W().Browser().SetLineRight(3, true);
        W().Browser().RepreClicked(fx->RowOf(TId::TableRepres, fx->novak));
        W().ShowPage(1);
        QTest::mouseClick(W().DBGridNum->viewport(), Qt::LeftButton, {},
                          W().DBGridNum->visualRect(W().DBGridNum->model()->index(1, 0)).center());
        QCOMPARE(fx->B().CurrentNumber(), QString("22"));
        QSignalSpy dial(w.get(), &TFDbf::DialRequested);
        QSignalSpy conf(w.get(), &TFDbf::ConferenceRequested);
        QSignalSpy trans(w.get(), &TFDbf::TransferRequested);
        W().SpeedButtonConfNum->click();
        W().SpeedButtonDialFirm->click();
        W().SpeedButtonTransRepre->click();
        QCOMPARE(conf.size(), 1);
        QCOMPARE(conf.at(0).at(0).toString(), QString("22"));
        QCOMPARE(dial.at(0).at(0).toString(), QString("22"));
        QCOMPARE(dial.at(0).at(1).value<QChar>(), QChar('L'));
        QCOMPARE(trans.at(0).at(0).toString(), QString("22"));
    }

    // Search as you type moves the grid; nothing found is said in the
    // dialog while typing and in a box after Find next; Cancel goes back.
    void search_as_you_type() {
        W().SpeedButtonFindFirm->click();
        auto* find = Dialog<TFDbfFind>();
        find->CheckBoxCase->setChecked(false);
        QTest::keyClicks(find->Edit1, "bet");
        QTRY_COMPARE(fx->book.Firms().Text(u"NAME"), QString("Beta"));
        QCOMPARE(W().DBGridFirm->currentIndex().row(), fx->book.Firms().RecNo());
        QTest::keyClicks(find->Edit1, "zz");
        QTRY_COMPARE(find->LabelResult->text(), QString("#8200 betzz"));
        QCOMPARE(MessageBoxHook::TakeShown(), QStringList());
        find->BitBtnCancel->click();
        QTRY_COMPARE(fx->book.Firms().Text(u"NAME"), QString("Alpha"));

        MessageBoxHook::SetNextAnswers({QMessageBox::Ok});
        W().Browser().Find.text = "nowhere";
        W().SpeedButtonNextFirm->click();
        QCOMPARE(MessageBoxHook::TakeShown(), QStringList{"#8200 nowhere"});
        QCOMPARE(fx->book.Firms().Text(u"NAME"), QString("Alpha"));
    }

    // The column order and widths come back from the Cfgs files; a damaged
    // file leaves the default columns.
    void column_layouts_saved_and_restored() {
        QHeaderView* header = W().DBGridFirm->horizontalHeader();
        header->moveSection(header->visualIndex(2), 0); // ADD_CITY first
        header->resizeSection(0, 211);
        TIniFile ini(fx->dir.filePath("lindar.ini"));
        W().Browser().StayedTicks = 7;
        W().WriteDbfSettings(ini);
        QCOMPARE(ini.ReadInteger("Dbf", "Stayed", 0), 700);
        QVERIFY(QFileInfo::exists(cfgs + "DbfFirm.cfg"));
        QVERIFY(WriteFile(cfgs + "DbfNum.cfg", "LindarColumns 1\nNUM;x\n"));
        MakeWindow();
        ini.WriteInteger("Dbf", "Stayed", 1250);
        W().ReadDbfSettings(ini);
        QCOMPARE(W().Browser().StayedTicks, 12);
        header = W().DBGridFirm->horizontalHeader();
        QCOMPARE(header->logicalIndex(0), 2);
        QCOMPARE(header->sectionSize(0), 211);
        QHeaderView* nums = W().DBGridNum->horizontalHeader();
        for (int i = 0; i < nums->count(); ++i)
            QCOMPARE(nums->logicalIndex(i), i);
    }

    // Double click on a missing number: the assignment and the number dialog.
    void locate_creating_data() {
        QTest::addColumn<bool>("acceptNumber");
        QTest::newRow("stored") << true;
        QTest::newRow("number dialog cancelled") << false;
    }
    void locate_creating() {
        QFETCH(bool, acceptNumber);
        W().Browser().FirmClicked(fx->RowOf(TId::TableFirms, fx->beta));
        int result = -1;
        W().LocateNumber("0731 000 111", true, [&result](bool ok) { result = ok; });
        auto* fr = Dialog<TFDbfFR>();
        QVERIFY(fr->RadioFirm->isChecked());
        QCOMPARE(fr->DBLookupComboBoxFirm->currentText(), QString("Beta"));
        QVERIFY(fr->BitBtnOK->isEnabled());
        fr->RadioRepre->setChecked(true);
        QVERIFY(!fr->BitBtnOK->isEnabled()); // Beta has no representative
        fr->RadioFirm->setChecked(true);
        fr->BitBtnOK->click();
        auto* num = Dialog<TFDbfNum>();
        QVERIFY(num->Items[0]->isChecked());
        QCOMPARE(num->EditNum->text(), QString("0731 000 111"));
        (acceptNumber ? num->BitBtnOK : num->BitBtnCancel)->click();
        QTRY_COMPARE(result, int(acceptNumber));
        QCOMPARE(Fixture::LiveCount(fx->book, TId::TableNums), acceptNumber ? 5 : 4);
        if (!acceptNumber) return;
        QCOMPARE(fx->B().CurrentFirmId, fx->beta);
        QCOMPARE(fx->B().CurrentNumber(), QString("0731 000 111"));
        QCOMPARE(fx->book.Nums().Text(u"TYPE"), QString("T"));
        QCOMPARE(W().PageControl1->currentIndex(), 0);
    }

    void number_dialog_types_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("written");
        QTest::newRow("fixed") << "T" << 0 << "T";
        QTest::newRow("mobile") << "M" << 1 << "M";
        QTest::newRow("fax") << "F" << 2 << "F";
        QTest::newRow("local") << "L" << 3 << "L";
        QTest::newRow("other") << "X" << 0 << "T";
    }
    void number_dialog_types() {
        QFETCH(QString, stored);
        QFETCH(int, item);
        QFETCH(QString, written);
        TDbfDataSet& nums = fx->book.Nums();
        nums.SetValue(u"TYPE", stored);
        TFDbfNum dialog(w.get());
        dialog.Load(nums);
        QVERIFY(dialog.Items[item]->isChecked());
        dialog.Store(nums);
        QCOMPARE(nums.Text(u"TYPE"), written);
        nums.Cancel();
    }

    // The wheel moves the current record: down to the next, up to the prior.
    void wheel_moves_the_record() {
        TDBGridEx* grid = W().DBGridFirm;
        const QPoint at = grid->viewport()->rect().center();
        auto wheel = [&](int dy) {
            QWheelEvent e(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid->viewport(), &e);
        };
        wheel(-120);
        QCOMPARE(fx->book.Firms().RecNo(), 1);
        QVERIFY(fx->B().TimerFirm.isActive()); // the delayed selection follows
        wheel(-120);                           // the last record stays
        QCOMPARE(fx->book.Firms().RecNo(), 1);
        wheel(120);
        QCOMPARE(fx->book.Firms().RecNo(), 0);
        QCOMPARE(grid->currentIndex().row(), 0);
    }

    // Export writes the text files; Import, once confirmed, reads them back
    // and the window shows the first firm of the new tables.
    void export_and_import() {
        W().MenuExport->trigger();
        QVERIFY(QFileInfo::exists(fx->dir.filePath("Firms.txt")));
        QVERIFY(WriteFile(fx->dir.filePath("Firms.txt"), "Omega;;;;;;;;;T;F;\r\n"));
        MessageBoxHook::SetNextAnswers({QMessageBox::No});
        W().MenuImport->trigger();
        QCOMPARE(MessageBoxHook::TakeShown(), QStringList{"#293"});
        QCoreApplication::processEvents(); // the answer comes from the event loop
        QCOMPARE(Fixture::LiveCount(fx->book, TId::TableFirms), 2);
        MessageBoxHook::SetNextAnswers({QMessageBox::Yes});
        W().MenuImport->trigger();
        QCOMPARE(MessageBoxHook::TakeShown(), QStringList{"#293"});
        QTRY_COMPARE(fx->B().CurrentFirmName, QString("Omega"));
        QCOMPARE(Fixture::LiveCount(fx->book, TId::TableFirms), 1);
        QCOMPARE(MessageBoxHook::TakeShown(), QStringList()); // no error
        QCOMPARE(W().DBGridFirm->model()->rowCount(), 1);
        QCOMPARE(W().DBGridFirm->model()->index(0, 0).data().toString(), QString("Omega"));
    }

    // The import builds the new tables on a worker: the window waits, disabled,
    // while the program's event loop goes on; a failed import tells why and
    // leaves the phone book as it was.
    void import_waits_off_the_event_loop() {
        W().MenuExport->trigger();
        QVERIFY(WriteFile(fx->dir.filePath("Firms.txt"), "Omega;;;;;;;;;T;F;\r\n"));
        QSemaphore release;
        std::atomic<bool> keyed{false};
        fx->book.SortKey = [&release, &keyed](const QString& t) {
            if (!keyed.exchange(true)) release.tryAcquire(1, 10000); // holds the worker, not the GUI thread
            return t;
        };
        MessageBoxHook::SetNextAnswers({QMessageBox::Yes});
        W().MenuImport->trigger();
        QTRY_VERIFY(keyed.load());
        bool ticked = false;
        QTimer::singleShot(0, this, [&ticked] { ticked = true; });
        QTRY_VERIFY(ticked); // the event loop runs while the import waits
        QVERIFY(W().Importing());
        QVERIFY(!W().isEnabled());
        QCOMPARE(Fixture::LiveCount(fx->book, TId::TableFirms), 2);
        release.release();
        QTRY_COMPARE(fx->B().CurrentFirmName, QString("Omega"));
        QTRY_VERIFY(W().isEnabled());
        QVERIFY(!W().Importing());
        MessageBoxHook::TakeShown();

        QVERIFY(QFile::remove(fx->dir.filePath("Nums.txt")));
        MessageBoxHook::SetNextAnswers({QMessageBox::Yes});
        W().MenuImport->trigger();
        QStringList shown;
        QTRY_VERIFY((shown += MessageBoxHook::TakeShown()).size() >= 2); // the question, then why not
        QCOMPARE(shown.first(), QString("#293"));
        QVERIFY2(shown.last().contains("Nums.txt"), qPrintable(shown.last()));
        QVERIFY(W().isEnabled());
        QCOMPARE(Fixture::LiveCount(fx->book, TId::TableFirms), 1);
    }

    // A language change asked to rebuild the sort keys does it in steps; the
    // grids are given back when it is done, the sort marker kept.
    void retranslate_rebuilds_the_sort_keys() {
        fx->book.SortKey = [](const QString& t) { return "#" + t; };
        ClickTitle(W().DBGridFirm, "NAME");
        QSignalSpy done(&W().Browser(), &TPhoneBookBrowser::ReindexFinished);
        W().Retranslate(true);
        QVERIFY(W().Browser().Reindexing());
        QVERIFY(!W().Splitter->isEnabled());
        QVERIFY(done.wait(5000));
        QVERIFY(W().Splitter->isEnabled());
        QCOMPARE(fx->Texts(TId::TableFirms, u"XNAME"), (QStringList{"#Alpha", "#Beta"}));
        QCOMPARE(fx->Texts(TId::TableRepres, u"XSURNAME"), (QStringList{"#Novak", "#Svoboda"}));
        QCOMPARE(W().DBGridFirm->model()->rowCount(), 2);
        QVERIFY(W().DBGridFirm->model()->headerData(0, Qt::Horizontal).toString().endsWith(" ^"));
    }

    // A firm is stored only with a name; the new firm is then selected.
    void firm_dialog() {
        W().DBNavigatorFirm->Button(TDbfNavigator::nbInsert)->click();
        auto* d = Dialog<TFDbfFirm>();
        QVERIFY(!d->BitBtnOK->isEnabled());
        QTest::keyClicks(d->DBEditName, "Gamma");
        QVERIFY(d->BitBtnOK->isEnabled());
        d->DBCheckBoxCustomer->setChecked(true);
        d->BitBtnOK->click();
        QTRY_COMPARE(fx->B().CurrentFirmName, QString("Gamma"));
        QVERIFY(fx->book.Firms().Bool(u"CUSTOMER"));
        QCOMPARE(W().DBGridFirm->currentIndex().row(), fx->book.Firms().RecNo());
        // Edit shows the record; Cancel changes nothing.
        W().DBNavigatorFirm->Button(TDbfNavigator::nbEdit)->click();
        d = Dialog<TFDbfFirm>();
        QCOMPARE(d->DBEditName->text(), QString("Gamma"));
        d->DBEditName->setText("Delta");
        d->BitBtnCancel->click();
        QTRY_VERIFY(!w->findChild<TFDbfFirm*>());
        QCOMPARE(fx->book.Firms().Text(u"NAME"), QString("Gamma"));
    }
};

QTEST_MAIN(TestPhoneBookWindow)
#include "test_phone_book_window.moc"
