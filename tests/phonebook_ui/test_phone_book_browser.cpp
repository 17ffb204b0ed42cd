// The phone book window's rules without widgets: selection, delayed
// selection, editing, locating a caller, sorting, searching, buttons, the
// column files and the sort keys rebuilt in steps.
#include "book_fixture.h"
#include "phonebook_ui/column_layout.h"
#include "phonebook_ui/dbf_table_model.h"
#include "support/test_home.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using TId = TPhoneBook::TTableId;

class TestPhoneBookBrowser : public QObject {
    Q_OBJECT
    std::unique_ptr<TBookFixture> fx;

private slots:
    void init() {
        fx = std::make_unique<TBookFixture>();
        QVERIFY(fx->book.TablesOpen());
    }
    void cleanup() { fx.reset(); }

    // A firm shows its representatives, numbers and contacts; a clicked
    // representative only its own; the firm grid's hold keeps the firm view.
    void selection_rules() {
        TPhoneBookBrowser& b = fx->B();
        QVERIFY(b.FirmMode);
        QCOMPARE(b.CurrentFirmId, fx->alpha);
        QCOMPARE(fx->Texts(TId::TableRepres, u"SURNAME"), (QStringList{"Novak", "Svoboda"}));
        QCOMPARE(fx->Texts(TId::TableNums, u"NUM").size(), 3);
        QCOMPARE(fx->Texts(TId::TableContacts, u"SUBJECT"), (QStringList{"Offer", "Visit"}));

        // Held by the firm grid: a representative's selection changes nothing.
        fx->book.Repres().SetRecNo(fx->RowOf(TId::TableRepres, fx->novak));
        QVERIFY(b.SelectRepre());
        QVERIFY(b.FirmMode);
        QCOMPARE(b.CurrentRepreId, 0);
        QCOMPARE(fx->Texts(TId::TableNums, u"NUM").size(), 3);

        b.RepreClicked(fx->RowOf(TId::TableRepres, fx->novak));
        QVERIFY(!b.FirmHold);
        QVERIFY(!b.FirmMode);
        QCOMPARE(b.CurrentRepreId, fx->novak);
        QCOMPARE(fx->book.Nums().Filter(), QString("Idr=%1 AND Idf=%2").arg(fx->novak).arg(fx->alpha));
        QCOMPARE(fx->Texts(TId::TableNums, u"NUM"), (QStringList{"0777 123 456", "22"}));
        QCOMPARE(fx->Texts(TId::TableContacts, u"SUBJECT"), QStringList{"Visit"});
        QVERIFY(b.RepreMemoShown);

        b.FirmClicked(fx->RowOf(TId::TableFirms, fx->beta));
        QVERIFY(b.FirmHold && b.FirmMode && !b.RepreMemoShown);
        QCOMPARE(b.CurrentFirmName, QString("Beta"));
        QCOMPARE(fx->Texts(TId::TableRepres, u"SURNAME"), QStringList());
        QCOMPARE(fx->Texts(TId::TableNums, u"NUM"), QStringList{"112"});

        // The lock up: the representatives of every firm.
        b.SetRepreLocked(false);
        QVERIFY(!b.RepreLocked);
        QCOMPARE(fx->Texts(TId::TableRepres, u"SURNAME").size(), 2);
        b.SetRepreLocked(true);
        QCOMPARE(fx->Texts(TId::TableRepres, u"SURNAME").size(), 0);
    }

    // The lower views follow a moved cursor only after it rested StayedTicks.
    void delayed_selection() {
        TPhoneBookBrowser& b = fx->B();
        b.StayedTicks = 10;
        b.MoveTo(TId::TableFirms, fx->RowOf(TId::TableFirms, fx->beta));
        QVERIFY(b.TimerFirm.isActive());
        for (int tick = 1; tick < 10; ++tick)
            b.TimerFirmTimer();
        QCOMPARE(b.CurrentFirmId, fx->alpha);
        b.TimerFirmTimer();
        QCOMPARE(b.CurrentFirmId, fx->beta);
        QVERIFY(!b.TimerFirm.isActive());
        QVERIFY(b.FirmHold);

        // After the firm grid's selection, resting on a representative changes nothing.
        b.FirmClicked(fx->RowOf(TId::TableFirms, fx->alpha));
        b.MoveTo(TId::TableRepres, fx->RowOf(TId::TableRepres, fx->svoboda));
        for (int tick = 0; tick < 10; ++tick)
            b.TimerRepreTimer();
        QVERIFY(b.FirmMode);
        QCOMPARE(fx->Texts(TId::TableNums, u"NUM").size(), 3);
        // Once a representative was clicked, the delayed selection follows them.
        b.RepreClicked(fx->RowOf(TId::TableRepres, fx->novak));
        b.MoveTo(TId::TableRepres, fx->RowOf(TId::TableRepres, fx->svoboda));
        for (int tick = 0; tick < 10; ++tick)
            b.TimerRepreTimer();
        QCOMPARE(b.CurrentRepreId, fx->svoboda);
        QCOMPARE(fx->Texts(TId::TableNums, u"NUM"), QStringList());
    }

    void cascade_deletes_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<QList<int>>("live"); // firms, repres, contacts, nums after the delete
        QTest::newRow("firm") << int(TId::TableFirms) << QList<int>{1, 0, 1, 1};
        QTest::newRow("representative") << int(TId::TableRepres) << QList<int>{2, 1, 2, 2};
        QTest::newRow("contact") << int(TId::TableContacts) << QList<int>{2, 2, 2, 4};
        QTest::newRow("number") << int(TId::TableNums) << QList<int>{2, 2, 3, 3};
    }
    // Deleting from a grid takes what belongs to the record with it.
    void cascade_deletes() {
        QFETCH(int, table);
        QFETCH(QList<int>, live);
        TPhoneBookBrowser& b = fx->B();
        QVERIFY(b.DeleteCurrent(TId(table)));
        for (int t = 0; t < TPhoneBook::TableCount; ++t)
            QCOMPARE(Fixture::LiveCount(fx->book, TId(t)), live[t]);
        if (table == TId::TableFirms) {
            QCOMPARE(b.CurrentFirmId, fx->beta); // the next firm is selected as by a click
            QCOMPARE(fx->Texts(TId::TableNums, u"NUM"), QStringList{"112"});
        }
    }

    // Posting through the navigator actions: identifiers, sort keys, owners.
    void post_assigns_ids_and_sort_keys() {
        TPhoneBookBrowser& b = fx->B();
        TPhoneBook& book = fx->book;
        QVERIFY(b.BeginEdit(TId::TableFirms, true));
        book.Firms().SetValue(u"NAME", "gamma");
        book.Firms().SetValue(u"ADD_CITY", "plzen");
        QVERIFY(b.EndEdit(TId::TableFirms, true));
        const int gamma = book.Firms().Int(u"ID");
        QCOMPARE(gamma, fx->beta + 1);
        QCOMPARE(book.Firms().Text(u"XNAME"), QString("GAMMA"));
        QCOMPARE(book.Firms().Text(u"XADD_CITY"), QString("PLZEN"));
        QCOMPARE(b.CurrentFirmId, gamma);

        QVERIFY(b.BeginEdit(TId::TableRepres, true));
        QVERIFY(book.Repres().Bool(u"MUZ")); // a new representative starts male
        book.Repres().SetValue(u"SURNAME", "kral");
        QVERIFY(b.EndEdit(TId::TableRepres, true));
        QCOMPARE(book.Repres().Int(u"ID"), fx->svoboda + 1);
        QCOMPARE(book.Repres().Int(u"IDF"), gamma);
        QCOMPARE(book.Repres().Text(u"XSURNAME"), QString("KRAL"));

        QVERIFY(b.BeginEdit(TId::TableNums, true));
        book.Nums().SetValue(u"NUM", "0800 111 222");
        QVERIFY(b.EndEdit(TId::TableNums, true));
        QCOMPARE(book.Nums().Int(u"IDF"), gamma);
        QCOMPARE(book.Nums().Int(u"IDR"), 0);

        QVERIFY(b.BeginEdit(TId::TableContacts, true));
        QVERIFY(!book.Contacts().Bool(u"CHECKED"));
        book.Contacts().SetValue(u"SUBJECT", "call back");
        QVERIFY(b.EndEdit(TId::TableContacts, true));
        QCOMPARE(book.Contacts().Value(u"DATUM").toDate(), QDate::currentDate());
        QCOMPARE(book.Contacts().Text(u"XSUBJECT"), QString("CALL BACK"));

        // Cancelled: nothing is stored.
        const int firms = Fixture::LiveCount(book, TId::TableFirms);
        QVERIFY(b.BeginEdit(TId::TableFirms, true));
        book.Firms().SetValue(u"NAME", "delta");
        QVERIFY(!b.EndEdit(TId::TableFirms, false));
        QVERIFY(b.DialogCancelled);
        QCOMPARE(Fixture::LiveCount(book, TId::TableFirms), firms);
        QCOMPARE(book.NextFirmId, gamma + 1);
    }

    void locate_number_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("repre");   // "" in firm mode
        QTest::addColumn<QString>("current"); // the number current in the numbers grid
        // The caller's number as the exchange gives it, the book's as it was typed.
        QTest::newRow("firm number typed with blanks") << "0601234567" << true << "Alpha"
                                                       << ""
                                                       << "+420 601 234 567";
        QTest::newRow("as typed") << "+420 601 234 567" << true << "Alpha"
                                  << ""
                                  << "+420 601 234 567";
        QTest::newRow("suffix") << "601234567" << true << "Alpha"
                                << ""
                                << "+420 601 234 567";
        QTest::newRow("representative") << "0777123456" << true << "Alpha"
                                        << "Novak"
                                        << "0777 123 456";
        QTest::newRow("extension exact") << "22" << true << "Alpha"
                                         << "Novak"
                                         << "22";
        QTest::newRow("short number stored exactly") << "112" << true << "Beta"
                                                     << ""
                                                     << "112";
        QTest::newRow("unknown") << "0999888777" << false << ""
                                 << ""
                                 << "";
        QTest::newRow("empty") << "" << false << ""
                               << ""
                               << "";
    }
    // The window finds a caller by the rule the caller's name was found by.
    void locate_number() {
        QFETCH(QString, number);
        QFETCH(bool, found);
        QFETCH(QString, firm);
        QFETCH(QString, repre);
        QFETCH(QString, current);
        TPhoneBookBrowser& b = fx->B();
        b.FirmClicked(fx->RowOf(TId::TableFirms, fx->beta));
        const QString filter = fx->book.Nums().Filter();
        QCOMPARE(b.LocateNumber(number), found);
        if (!found) {
            // Nothing changes.
            QCOMPARE(b.CurrentFirmId, fx->beta);
            QCOMPARE(fx->book.Nums().Filter(), filter);
            return;
        }
        QCOMPARE(b.CurrentFirmName, firm);
        QCOMPARE(b.FirmMode, repre.isEmpty());
        QCOMPARE(fx->book.RepreSurname(b.CurrentRepreId), repre);
        QCOMPARE(b.CurrentNumber(), current);
        QCOMPARE(b.LocatedPage, 0);
        QVERIFY(!b.TimerFirm.isActive() && !b.TimerRepre.isActive());
        // The name shown for the caller belongs to the entry found.
        const QString name = fx->book.LookupName(number, "?", "(");
        QVERIFY2(name == "?" || name.contains(firm), qPrintable(name));
    }

    // A number not in the book, given to a firm or a representative.
    void assign_number_data() {
        QTest::addColumn<bool>("firmMode");
        QTest::addColumn<bool>("accept");
        QTest::newRow("firm") << true << true;
        QTest::newRow("representative") << false << true;
        QTest::newRow("cancelled") << true << false;
    }
    void assign_number() {
        QFETCH(bool, firmMode);
        QFETCH(bool, accept);
        TPhoneBookBrowser& b = fx->B();
        b.StayedTicks = 10;
        fx->book.Repres().SetRecNo(fx->RowOf(TId::TableRepres, fx->svoboda));
        const int before = Fixture::LiveCount(fx->book, TId::TableNums);
        QVERIFY(b.BeginAssign("0731 000 111", firmMode));
        QCOMPARE(fx->book.Nums().Text(u"TYPE"), QString("T"));
        QVERIFY(b.StayedTicks > 1000000); // no delayed selection meanwhile
        QCOMPARE(b.EndEdit(TId::TableNums, accept), accept);
        QCOMPARE(b.StayedTicks, 10);
        QCOMPARE(Fixture::LiveCount(fx->book, TId::TableNums), before + (accept ? 1 : 0));
        QCOMPARE(b.LocateNumber("0731000111"), accept);
        if (!accept) return;
        QCOMPARE(fx->book.Nums().Int(u"IDF"), fx->alpha);
        QCOMPARE(fx->book.Nums().Int(u"IDR"), firmMode ? 0 : fx->svoboda);
        QCOMPARE(fx->book.Nums().Text(u"TYPE"), QString("T"));
    }

    void search_data() {
        QTest::addColumn<bool>("firms");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("onlyInName");
        QTest::addColumn<QString>("found"); // NAME or SURNAME found; "" for none
        QTest::addColumn<QString>("next");  // found by Find next after it
        QTest::newRow("any case") << true << "bet" << false << true << "Beta"
                                  << "";
        QTest::newRow("case kept") << true << "bet" << true << true << ""
                                   << "";
        QTest::newRow("city, names only") << true << "Brno" << true << true << ""
                                          << "";
        QTest::newRow("city, all columns") << true << "Brno" << true << false << "Beta"
                                           << "";
        QTest::newRow("logical column") << true << "True" << true << false << "Alpha"
                                        << "Beta";
        QTest::newRow("surname") << false << "SVOB" << false << true << "Svoboda"
                                 << "";
        QTest::newRow("first name, names only") << false << "Eva" << true << true << ""
                                                << "";
        QTest::newRow("first name, all columns") << false << "Eva" << true << false << "Svoboda"
                                                 << "";
    }
    void search() {
        QFETCH(bool, firms);
        QFETCH(QString, text);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, onlyInName);
        QFETCH(QString, found);
        QFETCH(QString, next);
        TPhoneBookBrowser& b = fx->B();
        TDbfDataSet& ds = firms ? fx->book.Firms() : fx->book.Repres();
        const int start = ds.RecNo();
        b.Find = {text, caseSensitive, onlyInName};
        QSignalSpy spy(&b, &TPhoneBookBrowser::Found);
        const int position = b.FindNow(firms, false);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(1).toInt(), position);
        if (found.isEmpty()) {
            QCOMPARE(position, -1);
            QCOMPARE(ds.RecNo(), start); // the cursor stays
            return;
        }
        QCOMPARE(ds.RecNo(), position);
        QCOMPARE(ds.Text(firms ? u"NAME" : u"SURNAME"), found);
        // Next goes on after the match.
        const int further = b.FindNow(firms, true);
        QCOMPARE(further < 0, next.isEmpty());
        QCOMPARE(ds.Text(firms ? u"NAME" : u"SURNAME"), next.isEmpty() ? found : next);
    }

    void sort_only_by_indexed_titles_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("sorts");
        QTest::newRow("firm name") << int(TId::TableFirms) << "NAME" << true;
        QTest::newRow("firm city") << int(TId::TableFirms) << "ADD_CITY" << true;
        QTest::newRow("firm street") << int(TId::TableFirms) << "ADD_STREET" << false;
        QTest::newRow("surname") << int(TId::TableRepres) << "SURNAME" << true;
        QTest::newRow("sex") << int(TId::TableRepres) << "Sex" << false;
        QTest::newRow("number") << int(TId::TableNums) << "NUM" << true;
        QTest::newRow("number type") << int(TId::TableNums) << "Typ" << false;
        QTest::newRow("contact date") << int(TId::TableContacts) << "DATUM" << true;
    }
    void sort_only_by_indexed_titles() {
        QFETCH(int, table);
        QFETCH(QString, field);
        QFETCH(bool, sorts);
        TDbfTableModel* model = fx->B().Model(TId(table));
        TDbfDataSet& ds = model->DataSet();
        const QString before = ds.IndexName();
        const int column = model->ColumnOf(field);
        QVERIFY(column >= 0);
        QCOMPARE(fx->B().SortBy(model, column), sorts);
        QCOMPARE(ds.IndexName(), sorts ? field : before);
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString title = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            QCOMPARE(title.endsWith(" ^"), sorts && c == column);
        }
        if (table == TId::TableFirms && field == "ADD_CITY")
            QCOMPARE(fx->Texts(TId::TableFirms, u"ADD_CITY"), (QStringList{"Brno", "Praha"}));
    }

    // A big table is sorted on a worker thread into the same order.
    void sort_aside_gives_the_same_order() {
        TPhoneBook& book = fx->book;
        QRandomGenerator rng(3);
        for (int i = 0; i < 200; ++i)
            Fixture::AddFirm(book, QString("%1 firm").arg(rng.bounded(50)), false, false, QString(),
                             QString("City %1").arg(rng.bounded(7)));
        TPhoneBookBrowser& b = fx->B();
        TDbfTableModel* model = b.Model(TId::TableFirms);
        for (const char* field : {"ADD_CITY", "NAME"}) {
            b.SortAsideFrom = 1000000;
            QVERIFY(b.SortBy(model, model->ColumnOf(field)));
            const QStringList expected = fx->Texts(TId::TableFirms, u"ID");
            QVERIFY(b.SortBy(model, model->ColumnOf("NAME") == model->ColumnOf(field)
                                        ? model->ColumnOf("ADD_CITY")
                                        : model->ColumnOf("NAME")));
            b.SortAsideFrom = 0;
            QSignalSpy sorted(&b, &TPhoneBookBrowser::Sorted);
            QVERIFY(b.SortBy(model, model->ColumnOf(field)));
            QVERIFY(sorted.wait(5000));
            QCOMPARE(book.Firms().IndexName(), QString(field));
            QCOMPARE(fx->Texts(TId::TableFirms, u"ID"), expected);
            QCOMPARE(model->SortColumn(), model->ColumnOf(field));
        }
    }

    // Without the command right the six buttons' hints end with the line
    // saying so; dialling follows the call state only with the right.
    void buttons_follow_the_right() {
        QCOMPARE(TPhoneBookBrowser::HintForRight("Dial", false, "No right"), QString("Dial\nNo right"));
        QCOMPARE(TPhoneBookBrowser::HintForRight("Dial\nNo right", false, "No right"),
                 QString("Dial\nNo right"));
        QCOMPARE(TPhoneBookBrowser::HintForRight("Dial\nNo right", true, "No right"), QString("Dial"));
        TPhoneBookBrowser& b = fx->B();
        QSignalSpy spy(&b, &TPhoneBookBrowser::ButtonsChanged);
        b.NotifyCallState("RNG");
        QVERIFY(b.DialEnabled); // without the right nothing changes
        QCOMPARE(spy.size(), 0);
        b.SetLineRight(5, true);
        b.NotifyCallState("RNG");
        QVERIFY(!b.DialEnabled);
        b.NotifyCallState("PCK");
        QVERIFY(b.DialEnabled);
        QCOMPARE(spy.size(), 3);
    }

    // The number to dial: as typed, without what only helps reading it.
    void dial_number() {
        TPhoneBookBrowser& b = fx->B();
        QVERIFY(b.LocateNumber("0777123456"));
        QCOMPARE(b.CurrentNumber(), QString("0777 123 456"));
        QCOMPARE(b.CurrentDialNumber(), QString("0777123456"));
        QCOMPARE(b.CurrentKind(), QChar('M'));
    }

    void column_layout_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("read");
        QTest::newRow("good") << QByteArray("LindarColumns 1\nB;40\nA;120\nC;7\n") << true;
        QTest::newRow("no header") << QByteArray("B;40\nA;120\nC;7\n") << false;
        QTest::newRow("unknown field") << QByteArray("LindarColumns 1\nB;40\nX;120\nC;7\n") << false;
        QTest::newRow("twice") << QByteArray("LindarColumns 1\nB;40\nB;120\nC;7\n") << false;
        QTest::newRow("missing column") << QByteArray("LindarColumns 1\nB;40\nA;120\n") << false;
        QTest::newRow("zero width") << QByteArray("LindarColumns 1\nB;0\nA;120\nC;7\n") << false;
        QTest::newRow("garbage width") << QByteArray("LindarColumns 1\nB;4x\nA;120\nC;7\n") << false;
        QTest::newRow("binary") << QByteArray("\x00\xff\x13garbage", 10) << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    // A damaged column file gives the default columns.
    void column_layout() {
        QFETCH(QByteArray, file);
        QFETCH(bool, read);
        const QString path = fx->dir.filePath("Grid.cfg");
        QVERIFY(WriteFile(path, file));
        const auto layout = TColumnLayout::Read(path, {"A", "B", "C"});
        QCOMPARE(layout.has_value(), read);
        if (!read) return;
        const TColumnLayout expected{{{"B", 40}, {"A", 120}, {"C", 7}}};
        QCOMPARE(*layout, expected);
        const QString copy = fx->dir.filePath("Copy.cfg");
        QVERIFY(layout->Write(copy));
        QCOMPARE(TColumnLayout::Read(copy, {"A", "B", "C"}), layout);
    }

    // The sort keys are rebuilt in steps that each end within their time;
    // the grids show nothing until the end.
    void reindex_in_steps() {
        TPhoneBook& book = fx->book;
        for (int i = 0; i < 300; ++i)
            Fixture::AddFirm(book, QString("firm %1").arg(i));
        book.SortKey = [](const QString& t) { return QString(t).replace(' ', '_').toUpper(); };
        TPhoneBook::TReindexCursor cursor;
        QVERIFY(!book.ReindexStep(cursor, 0)); // a step with no time left does not finish
        QVERIFY(cursor.rec > 0 && cursor.rec <= 64);
        TPhoneBookBrowser& b = fx->B();
        QSignalSpy done(&b, &TPhoneBookBrowser::ReindexFinished);
        b.StartReindex();
        QVERIFY(b.Reindexing());
        QCOMPARE(b.Model(TId::TableFirms)->rowCount(), 0);
        QVERIFY(done.wait(10000));
        QVERIFY(done.at(0).at(0).toBool());
        QVERIFY(!b.Reindexing());
        QCOMPARE(b.Model(TId::TableFirms)->rowCount(), 302);
        const TDbfTable& firms = book.Table(TId::TableFirms);
        for (int rec = 0; rec < firms.Count(); ++rec)
            QCOMPARE(firms.Text(rec, firms.FieldIndex(u"XNAME")),
                     book.SortKey(firms.Text(rec, firms.FieldIndex(u"NAME"))));
        QCOMPARE(b.CurrentFirmId, book.Firms().Int(u"ID"));
    }
};

QTEST_MAIN(TestPhoneBookBrowser)
#include "test_phone_book_browser.moc"
