// The four tables: opening, identifiers, sort keys, cascades, caller names.
#include "common/helpers.h"
#include "phonebook/phone_book.h"
#include "phonebook_fixture.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Fixture;

namespace {

// The look-up as a plain scan from the first number, for comparison.
QString ScanLookup(TPhoneBook& book, const QString& number, const QString& def, const QString& sep) {
    if (number.isEmpty()) return QString();
    const QString n = TPhoneBook::NormalisedNumber(number);
    const TDbfTable& nums = book.Table(TPhoneBook::TableNums);
    for (int rec = 0; rec < nums.Count(); ++rec) {
        if (nums.IsDeleted(rec)) continue;
        const QString stored = nums.Text(rec, nums.FieldIndex(u"NUM"));
        if (stored.isEmpty()) continue;
        const QString s = TPhoneBook::NormalisedNumber(stored);
        const bool match =
            nums.Text(rec, nums.FieldIndex(u"TYPE")) == "L" ? s == n : n.size() > 3 && s.endsWith(n);
        if (!match) continue;
        const QString firm = book.FirmName(int(nums.Number(rec, nums.FieldIndex(u"IDF"))));
        if (firm.isEmpty()) return def;
        const int idr = int(nums.Number(rec, nums.FieldIndex(u"IDR")));
        const QString surname = idr ? book.RepreSurname(idr) : QString();
        if (surname.isEmpty()) return firm;
        return sep == "(" ? QString(surname + "(" + firm + ")") : QString(surname + sep + firm);
    }
    return def;
}

// A firm "Big" with more numbers than are indexed at once: 600000000, 600000001 ...
void WriteBigBook(const QTemporaryDir& dir) {
    TPhoneBook book;
    QVERIFY(book.OpenTables(dir.path()));
    const int firm = AddFirm(book, "Big");
    TDbfTable& nums = book.Table(TPhoneBook::TableNums);
    TDbfRecordBuffer b = nums.BlankRecord();
    nums.SetBufferValue(b, nums.FieldIndex(u"IDF"), firm);
    nums.SetBufferValue(b, nums.FieldIndex(u"IDR"), 0);
    nums.SetBufferValue(b, nums.FieldIndex(u"TYPE"), "T");
    QByteArray bytes = ReadFile(nums.Path());
    bytes.chop(1); // the end mark
    const int records = TPhoneBook::kSyncIndexLimit + 1000;
    for (int i = 0; i < records; ++i) {
        nums.SetBufferValue(b, nums.FieldIndex(u"NUM"), QString::number(600000000 + i));
        bytes += b.bytes;
    }
    bytes += char(0x1A);
    bytes[4] = char(records & 0xFF);
    bytes[5] = char((records >> 8) & 0xFF);
    bytes[6] = char((records >> 16) & 0xFF);
    book.CloseTables();
    QVERIFY(WriteFile(dir.filePath("Nums.dbf"), bytes));
}

// Opens that book: the first look-up gives the default while the index is
// built on the worker, the ready signal follows, then the name is there.
void OpenBigBook(const QTemporaryDir& dir, TPhoneBook& book) {
    WriteBigBook(dir);
    if (QTest::currentTestFailed()) return;
    QVERIFY(book.OpenTables(dir.path()));
    QSignalSpy ready(&book, &TPhoneBook::IndexReady);
    QCOMPARE(book.LookupName("600000005", "?", "("), QString("?"));
    QVERIFY(ready.wait(20000));
    QCOMPARE(book.LookupName("600000005", "?", "("), QString("Big"));
}

} // namespace

class TestPhoneBook : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    TPhoneBook book_;

private slots:
    void initTestCase();
    void lookupName_data();
    void lookupName();
    void lookupIndexAnswersAsTheScan();
    void lookupSeesAnotherProcessNumbers();
    void identifiersAndSortKeys();
    void twoProgramsNeverGiveOutOneIdentifier_data();
    void twoProgramsNeverGiveOutOneIdentifier();
    void deletingAFirmDeletesWhatBelongsToIt();
    void deletingARepresentativeDeletesItsNumbersAndContacts();
    void damagedTableIsLeftUntouched_data();
    void damagedTableIsLeftUntouched();
    void foundInAnyLetterCase();
    void folderOfHome();
    void emptyTitleAfterLeavesNoComma();
    void ownWritesUpdateTheIndexInPlace();
    void bigIndexIsBuiltOffTheCaller();
    void bigTableWrittenElsewhereIsReadOffTheCaller();
    void openingInTheBackground();
    void damageIsReported();
};

void TestPhoneBook::initTestCase() {
    QVERIFY(book_.OpenTables(dir_.path()));
    const int gamma = AddFirm(book_, "Gamma");
    const int delta = AddFirm(book_, "Delta");
    const int ing = AddRepre(book_, gamma, {"Ing", "Beta", "Alpha", "CSc.", true});
    const int dr = AddRepre(book_, delta, {"Dr.", "Eva", "Omega", "", false});
    QVERIFY(gamma > 0 && delta > 0 && ing > 0 && dr > 0);
    QVERIFY(AddNum(book_, gamma, ing, "T", "+420601234567"));
    QVERIFY(AddNum(book_, gamma, 0, "T", "+420 602 111 222"));
    QVERIFY(AddNum(book_, delta, 0, "L", "21"));
    QVERIFY(AddNum(book_, delta, dr, "M", "777123456"));
    QVERIFY(AddNum(book_, gamma, 0, "M", "00491701234"));
    QVERIFY(AddNum(book_, 99, 0, "T", "0123999888"));     // firm gone
    QVERIFY(AddNum(book_, delta, 99, "T", "0555444333")); // representative gone
    QVERIFY(AddNum(book_, delta, 0, "F", "605"));
    QVERIFY(AddNum(book_, gamma, 0, "T", "")); // empty numbers never match
    QVERIFY(AddNum(book_, delta, 0, "T", "224 111-222"));
    QVERIFY(AddNum(book_, delta, 0, "M", "(+420) 731.222/333"));
}

void TestPhoneBook::lookupName_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("title");
    QTest::addColumn<bool>("firstName");
    QTest::addColumn<bool>("titleAfter");
    QTest::addColumn<QString>("name");
    QTest::newRow("empty number") << ""
                                  << "(" << true << true << true << "";
    QTest::newRow("display: firm on the second line") << "601234567"
                                                      << "\n"
                                                      << true << true << false << "Ing.Alpha Beta\nGamma";
    QTest::newRow("list: firm in parentheses") << "601234567"
                                               << "(" << true << true << false << "Ing.Alpha Beta(Gamma)";
    QTest::newRow("no switches") << "601234567"
                                 << "(" << false << false << false << "Alpha(Gamma)";
    QTest::newRow("title after") << "601234567"
                                 << "(" << false << false << true << "Alpha,CSc.(Gamma)";
    QTest::newRow("title ending in a dot") << "777123456"
                                           << "(" << true << false << false << "Dr.Omega(Delta)";
    QTest::newRow("+420 caller matches stored 0-form") << "+420601234567"
                                                       << "(" << false << false << false << "Alpha(Gamma)";
    QTest::newRow("suffix of the normalised number") << "1234567"
                                                     << "(" << false << false << false << "Alpha(Gamma)";
    QTest::newRow("stored number with blanks") << "602111222"
                                               << "(" << false << false << false << "Gamma";
    QTest::newRow("stored with blanks and a dash") << "224111222"
                                                   << "(" << false << false << false << "Delta";
    QTest::newRow("stored with brackets, dots and a slash") << "+420731222333"
                                                            << "(" << false << false << false << "Delta";
    QTest::newRow("caller with blanks") << "731 222 333"
                                        << "(" << false << false << false << "Delta";
    QTest::newRow("caller written as stored, blanks and all") << "+420 602 111 222"
                                                              << "(" << false << false << false << "Gamma";
    QTest::newRow("firm's own number, any separator") << "+420 602 111 222"
                                                      << "\n"
                                                      << true << true << true << "Gamma";
    QTest::newRow("local number exact") << "21"
                                        << "(" << true << true << true << "Delta";
    QTest::newRow("local number is not a suffix") << "1"
                                                  << "(" << true << true << true << "?";
    QTest::newRow("three characters match only local numbers") << "605"
                                                               << "(" << false << false << false << "?";
    QTest::newRow("four characters match a suffix") << "3456"
                                                    << "(" << false << false << false << "Omega(Delta)";
    QTest::newRow("+ becomes 00") << "+491701234"
                                  << "(" << false << false << false << "Gamma";
    QTest::newRow("firm gone gives the default") << "123999888"
                                                 << "(" << false << false << false << "?";
    QTest::newRow("representative gone gives the firm") << "0555444333"
                                                        << "(" << true << true << true << "Delta";
    QTest::newRow("unknown") << "999999"
                             << "(" << false << false << false << "?";
}

void TestPhoneBook::lookupName() {
    QFETCH(QString, number);
    QFETCH(QString, separator);
    QFETCH(bool, title);
    QFETCH(bool, firstName);
    QFETCH(bool, titleAfter);
    QFETCH(QString, name);
    book_.Show = {title, firstName, titleAfter};
    QCOMPARE(book_.LookupName(number, "?", separator), name);
    book_.Show = {};
    QCOMPARE(book_.LookupName(number, "?", separator), ScanLookup(book_, number, "?", separator));
}

void TestPhoneBook::lookupIndexAnswersAsTheScan() {
    QTemporaryDir dir;
    TPhoneBook book;
    QVERIFY(book.OpenTables(dir.path()));
    QRandomGenerator rng(7);
    const int firm = AddFirm(book, "F");
    const int person = AddRepre(book, firm, {"", "", "P", "", true});
    auto digits = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + char16_t(rng.bounded(3)));
        return s;
    };
    // Few distinct digits, so numbers share suffixes and the first of many must win.
    const char* types[] = {"T", "M", "F", "L", "X"};
    for (int i = 0; i < 300; ++i) {
        QString n = digits(1 + rng.bounded(7));
        if (rng.bounded(5) == 0) n = "+420" + n;
        QVERIFY(
            AddNum(book, rng.bounded(4) ? firm : 50, rng.bounded(2) ? person : 0, types[rng.bounded(5)], n));
    }
    // Some deleted rows must be skipped.
    book.Nums().SetIndexName("");
    for (int i = 0; i < 20; ++i) {
        book.Nums().SetRecNo(rng.bounded(book.Nums().RecordCount()));
        QVERIFY(book.Nums().Delete());
    }
    // Numbers changed in place, between look-ups.
    for (int i = 0; i < 40; ++i) {
        book.Nums().SetRecNo(rng.bounded(book.Nums().RecordCount()));
        book.Nums().SetValue(u"NUM", digits(1 + rng.bounded(7)));
        book.Nums().SetValue(u"TYPE", types[rng.bounded(5)]);
        QVERIFY(book.Nums().Post());
        const QString q = digits(1 + rng.bounded(7));
        QCOMPARE(book.LookupName(q, "-", "("), ScanLookup(book, q, "-", "("));
    }
    for (int i = 0; i < 600; ++i) {
        QString q = digits(1 + rng.bounded(7));
        if (rng.bounded(4) == 0) q = (rng.bounded(2) ? "+420" : "+") + q;
        QCOMPARE(book.LookupName(q, "-", "("), ScanLookup(book, q, "-", "("));
    }
}

void TestPhoneBook::lookupSeesAnotherProcessNumbers() {
    QTemporaryDir dir;
    TPhoneBook a, b;
    QVERIFY(a.OpenTables(dir.path()));
    QVERIFY(b.OpenTables(dir.path()));
    QCOMPARE(b.LookupName("601000111", "?", "("), QString("?"));
    const int firm = AddFirm(a, "Alpha");
    QVERIFY(AddNum(a, firm, 0, "M", "601000111"));
    QTRY_COMPARE(b.LookupName("601000111", "?", "("), QString("Alpha"));
}

void TestPhoneBook::identifiersAndSortKeys() {
    QTemporaryDir dir;
    {
        TPhoneBook book;
        QVERIFY(book.OpenTables(dir.path()));
        QCOMPARE(book.NextFirmId, 1);
        QCOMPARE(book.NextRepreId, 1);
        book.SortKey = [](const QString& s) { return s.toUpper(); };
        QCOMPARE(AddFirm(book, "alpha", false, false, {}, "brno"), 1);
        QCOMPARE(AddFirm(book, "beta"), 2);
        QCOMPARE(book.Firms().Text(u"XNAME"), QString("BETA"));
        // A firm that already has an ID keeps it; the counter does not move.
        book.Firms().Append();
        book.Firms().SetValue(u"ID", 40);
        book.Firms().SetValue(u"NAME", "gamma");
        QVERIFY(book.PostFirm());
        QCOMPARE(book.NextFirmId, 3);
        QCOMPARE(AddRepre(book, 1, {"", "jan", "novak", "", true}), 1);
        QCOMPARE(book.Repres().Text(u"XSURNAME"), QString("NOVAK"));
        QCOMPARE(book.Repres().Int(u"IDF"), 1);
        QVERIFY(book.Firms().Locate({{"NAME", "alpha"}}));
        QCOMPARE(book.Firms().Text(u"XADD_CITY"), QString("BRNO"));
        QVERIFY(AddContact(book, 1, 0, QDate(2024, 5, 6), "visit"));
        QCOMPARE(book.Contacts().Text(u"XSUBJECT"), QString("VISIT"));
        book.SortKey = [](const QString& s) { return "#" + s; };
        QVERIFY(book.Reindex());
        QCOMPARE(book.Contacts().Text(u"XSUBJECT"), QString("#visit"));
        QVERIFY(book.Firms().Locate({{"NAME", "alpha"}}));
        QCOMPARE(book.Firms().Text(u"XNAME"), QString("#alpha"));
        QCOMPARE(book.Firms().Text(u"XADD_CITY"), QString("#brno"));
        QCOMPARE(book.Repres().Text(u"XNAME"), QString("#jan"));
    }
    TPhoneBook again;
    QVERIFY(again.OpenTables(dir.path()));
    QCOMPARE(again.NextFirmId, 41);
    QCOMPARE(again.NextRepreId, 2);
}

// Two programs on one phone book, each counting identifiers from what it
// read at opening: a record the other one added meanwhile must not lend its
// identifier to the next one, or the representatives, numbers and edits of
// one firm would land on another.
void TestPhoneBook::twoProgramsNeverGiveOutOneIdentifier_data() {
    QTest::addColumn<bool>("firms");
    QTest::newRow("firms") << true;
    QTest::newRow("representatives") << false;
}

void TestPhoneBook::twoProgramsNeverGiveOutOneIdentifier() {
    QFETCH(bool, firms);
    QTemporaryDir dir;
    TPhoneBook a, b;
    QVERIFY(a.OpenTables(dir.path()));
    QVERIFY(b.OpenTables(dir.path()));
    auto add = [&](TPhoneBook& book, const QString& name) {
        return firms ? AddFirm(book, name) : AddRepre(book, 7, {"", "", name});
    };
    QCOMPARE(add(a, "from a"), 1);
    QCOMPARE(add(b, "from b"), 2);
    QCOMPARE(add(a, "again a"), 3);
    TPhoneBook c;
    QVERIFY(c.OpenTables(dir.path()));
    const TPhoneBook::TTableId table = firms ? TPhoneBook::TableFirms : TPhoneBook::TableRepres;
    QCOMPARE(firms ? c.FirmName(2) : c.RepreSurname(2), QString("from b"));
    QCOMPARE(LiveCount(c, table), 3);
    QCOMPARE(firms ? c.NextFirmId : c.NextRepreId, 4);
}

void TestPhoneBook::deletingAFirmDeletesWhatBelongsToIt() {
    QTemporaryDir dir;
    TPhoneBook book;
    QVERIFY(book.OpenTables(dir.path()));
    const int a = AddFirm(book, "A"), b = AddFirm(book, "B");
    const int ra = AddRepre(book, a, {"", "", "Ra", "", true});
    const int rb = AddRepre(book, b, {"", "", "Rb", "", true});
    QVERIFY(AddNum(book, a, 0, "T", "1111") && AddNum(book, a, ra, "T", "2222") &&
            AddNum(book, b, rb, "T", "3333"));
    QVERIFY(AddContact(book, a, ra, QDate(2024, 1, 1), "x") &&
            AddContact(book, b, 0, QDate(2024, 1, 2), "y"));
    // The window's filters do not limit the cascade.
    QVERIFY(book.Nums().SetFilter("Idf=" + QString::number(b)));
    QVERIFY(book.Firms().Locate({{"NAME", "A"}}));
    QVERIFY(book.DeleteFirm());
    QCOMPARE(LiveCount(book, TPhoneBook::TableFirms), 1);
    QCOMPARE(LiveCount(book, TPhoneBook::TableRepres), 1);
    QCOMPARE(LiveCount(book, TPhoneBook::TableNums), 1);
    QCOMPARE(LiveCount(book, TPhoneBook::TableContacts), 1);
    QCOMPARE(book.LookupName("3333", "?", "("), QString("Rb(B)"));
    QCOMPARE(book.LookupName("1111", "?", "("), QString("?"));
}

void TestPhoneBook::deletingARepresentativeDeletesItsNumbersAndContacts() {
    QTemporaryDir dir;
    TPhoneBook book;
    QVERIFY(book.OpenTables(dir.path()));
    const int a = AddFirm(book, "A");
    const int r1 = AddRepre(book, a, {"", "", "One", "", true});
    const int r2 = AddRepre(book, a, {"", "", "Two", "", true});
    QVERIFY(AddNum(book, a, r1, "T", "1111") && AddNum(book, a, r2, "T", "2222") &&
            AddNum(book, a, 0, "T", "3333"));
    QVERIFY(AddContact(book, a, r1, QDate(2024, 1, 1), "x") &&
            AddContact(book, a, 0, QDate(2024, 1, 2), "y"));
    QVERIFY(book.Repres().Locate({{"SURNAME", "One"}}));
    QVERIFY(book.DeleteRepre());
    QCOMPARE(LiveCount(book, TPhoneBook::TableRepres), 1);
    QCOMPARE(LiveCount(book, TPhoneBook::TableNums), 2);
    QCOMPARE(LiveCount(book, TPhoneBook::TableContacts), 1);
    QCOMPARE(book.LookupName("2222", "?", "("), QString("Two(A)"));
    QCOMPARE(book.LookupName("1111", "?", "("), QString("?"));
}

void TestPhoneBook::damagedTableIsLeftUntouched_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("garbage table") << "Nums.dbf" << QByteArray("not a table at all, just text");
    QTest::newRow("empty table") << "Repres.dbf" << QByteArray();
    QTest::newRow("memo file missing") << "Firms.fpt" << QByteArray("-");
    QTest::newRow("a field missing") << "Nums.dbf" << QByteArray("short");
}

void TestPhoneBook::damagedTableIsLeftUntouched() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    {
        TPhoneBook book;
        QVERIFY(book.OpenTables(dir.path()));
        AddFirm(book, "Kept");
    }
    const QString path = dir.filePath(file);
    if (QTest::currentDataTag() == QLatin1String("memo file missing")) {
        QVERIFY(QFile::remove(path));
    } else if (content == "short") {
        QVERIFY(TDbfTable::Create(path, {TDbfField::Char("NUM", 20)}, nullptr));
    } else {
        QVERIFY(WriteFile(path, content));
    }
    QVERIFY(QFile::remove(dir.filePath("Contacts.dbf")));
    const QByteArray before = ReadFile(path);
    TPhoneBook book;
    QVERIFY(!book.OpenTables(dir.path()));
    QVERIFY(!book.TablesOpen());
    QVERIFY2(book.OpenError().contains(file.section('.', 0, 0)), qPrintable(book.OpenError()));
    QCOMPARE(ReadFile(path), before);
    QVERIFY(!QFile::exists(dir.filePath("Contacts.dbf"))); // nothing created either
    QCOMPARE(book.LookupName("123456", "?", "("), QString("?"));
    QVERIFY(!book.DeleteFirm());
    QVERIFY(!book.Reindex());
}

void TestPhoneBook::foundInAnyLetterCase() {
    QTemporaryDir dir;
    {
        TPhoneBook book;
        QVERIFY(book.OpenTables(dir.path()));
        AddFirm(book, "Upper");
    }
    QVERIFY(QFile::rename(dir.filePath("Firms.dbf"), dir.filePath("FIRMS.DBF")));
    QVERIFY(QFile::rename(dir.filePath("Firms.fpt"), dir.filePath("FIRMS.FPT")));
    TPhoneBook book;
    QVERIFY(book.OpenTables(dir.path()));
    QCOMPARE(book.Firms().Text(u"NAME"), QString("Upper"));
    QVERIFY(!QFile::exists(dir.filePath("Firms.dbf")));
}

void TestPhoneBook::folderOfHome() {
    QCOMPARE(TPhoneBook::ResolveFolder("/data/Lindar/", "Dbf"), QString("/data/Lindar/Dbf/"));
    QCOMPARE(TPhoneBook::ResolveFolder("/data/Lindar/", "/srv/book"), QString("/srv/book/"));
    QTemporaryDir dir;
    const QString data = dir.path() + "/";
    QCOMPARE(TPhoneBook::MakeFolders(data, "Dbf"), data + "Dbf/");
    QVERIFY(QFileInfo(data + "Dbf").isDir());
    QVERIFY(QFileInfo(data + "Cfgs").isDir());
}

void TestPhoneBook::emptyTitleAfterLeavesNoComma() {
    book_.Show = {true, true, true};
    QCOMPARE(book_.LookupName("777123456", "?", "("), QString("Dr.Omega Eva(Delta)"));
    QCOMPARE(book_.LookupName("601234567", "?", "\n"), QString("Ing.Alpha Beta,CSc.\nGamma"));
    book_.Show = {};
}

// A number this program writes is named at once, without building the index anew.
void TestPhoneBook::ownWritesUpdateTheIndexInPlace() {
    QTemporaryDir dir;
    TPhoneBook book;
    QVERIFY(book.OpenTables(dir.path()));
    const int firm = AddFirm(book, "Alpha");
    const int other = AddFirm(book, "Beta");
    QVERIFY(AddNum(book, firm, 0, "T", "0601000111"));
    QCOMPARE(book.LookupName("601000111", "?", "("), QString("Alpha"));
    const int builds = book.IndexBuilds();
    QVERIFY(AddNum(book, other, 0, "T", "0601000222"));
    QCOMPARE(book.LookupName("601000222", "?", "("), QString("Beta"));
    QVERIFY(book.Nums().Locate({{"NUM", "0601000111"}}));
    book.Nums().SetValue(u"NUM", "0601000333");
    QVERIFY(book.Nums().Post());
    QCOMPARE(book.LookupName("601000111", "?", "("), QString("?"));
    QCOMPARE(book.LookupName("601000333", "?", "("), QString("Alpha"));
    QVERIFY(book.Firms().Locate({{"NAME", "Beta"}}));
    QVERIFY(book.DeleteFirm());
    QCOMPARE(book.LookupName("601000222", "?", "("), QString("?"));
    QCOMPARE(book.IndexBuilds(), builds);
}

// A big table is indexed on a worker thread: the look-up gives the default
// meanwhile, and the ready signal tells when to ask again.
void TestPhoneBook::bigIndexIsBuiltOffTheCaller() {
    QTemporaryDir dir;
    TPhoneBook book;
    OpenBigBook(dir, book);
    if (QTest::currentTestFailed()) return;
    // A number written while the index is built is not lost.
    QVERIFY(book.OpenTables(dir.path()));
    QSignalSpy again(&book, &TPhoneBook::IndexReady);
    QCOMPARE(book.LookupName("600000007", "?", "("), QString("?"));
    QVERIFY(AddNum(book, 1, 0, "M", "0777000111"));
    QVERIFY(again.wait(20000));
    QCOMPARE(book.LookupName("777000111", "?", "("), QString("Big"));
    QCOMPARE(book.LookupName("600000007", "?", "("), QString("Big"));
}

// Another program's new number in a big table: the look-up does not read
// the table itself, the worker does, and the ready signal follows.
void TestPhoneBook::bigTableWrittenElsewhereIsReadOffTheCaller() {
    QTemporaryDir dir;
    TPhoneBook book;
    OpenBigBook(dir, book);
    if (QTest::currentTestFailed()) return;
    const int count = book.Table(TPhoneBook::TableNums).Count();
    {
        TPhoneBook other;
        other.IndexInBackground = false;
        QVERIFY(other.OpenTables(dir.path()));
        QVERIFY(AddNum(other, 1, 0, "M", "0777123123"));
    }
    QTest::qWait(300); // past the interval of checking the files
    QCOMPARE(book.LookupName("777123123", "?", "("), QString("?"));
    QCOMPARE(book.Table(TPhoneBook::TableNums).Count(), count);       // not read in the call
    QCOMPARE(book.LookupName("600000005", "?", "("), QString("Big")); // the old index serves
    QSignalSpy ready(&book, &TPhoneBook::IndexReady);
    QVERIFY(ready.wait(20000));
    QCOMPARE(book.Table(TPhoneBook::TableNums).Count(), count + 1);
    QCOMPARE(book.LookupName("777123123", "?", "("), QString("Big"));
}

// The tables are read on the worker thread; the book stays closed (default
// names) until Opened, and IndexReady follows when names can be found.
void TestPhoneBook::openingInTheBackground() {
    TPhoneBook book;
    QSignalSpy opened(&book, &TPhoneBook::Opened);
    QSignalSpy ready(&book, &TPhoneBook::IndexReady);
    book.OpenTablesInBackground(dir_.path());
    QVERIFY(!book.TablesOpen());
    QCOMPARE(book.LookupName("601234567", "?", "("), QString("?"));
    QVERIFY(opened.wait(20000));
    QCOMPARE(opened.takeFirst().at(0).toBool(), true);
    QVERIFY(book.TablesOpen());
    QCOMPARE(ready.size(), 1);
    QCOMPARE(book.LookupName("601234567", "?", "("), QString("Alpha(Gamma)"));
    QCOMPARE(book.NextFirmId, book_.NextFirmId);
    QVERIFY(AddNum(book, 1, 0, "T", "0601777888")); // and it writes like one opened at once
    QCOMPARE(book.LookupName("601777888", "?", "("), QString("Gamma"));
    QVERIFY(book.Nums().Locate({{"NUM", "0601777888"}}));
    QVERIFY(book.Nums().Delete());
    // A folder that cannot be opened says so.
    QTemporaryDir bad;
    QVERIFY(WriteFile(bad.filePath("Nums.dbf"), "garbage"));
    book.OpenTablesInBackground(bad.path());
    QVERIFY(opened.wait(20000));
    QCOMPARE(opened.takeFirst().at(0).toBool(), false);
    QVERIFY(book.OpenError().contains("Nums.dbf"));
    QVERIFY(!book.TablesOpen());
}

// A cut table, a count past the end and memo pointers past the end of the
// memo file open with what is readable, and say so.
void TestPhoneBook::damageIsReported() {
    QTemporaryDir dir;
    {
        TPhoneBook book;
        QVERIFY(book.OpenTables(dir.path()));
        AddFirm(book, "One", false, false, "memo one");
        AddFirm(book, "Two", false, false, "memo two");
        AddFirm(book, "Three");
        QVERIFY(book.Damage().isEmpty());
    }
    QByteArray firms = ReadFile(dir.filePath("Firms.dbf"));
    firms.chop(40); // into the third record
    QVERIFY(WriteFile(dir.filePath("Firms.dbf"), firms));
    QByteArray memo = ReadFile(dir.filePath("Firms.fpt"));
    memo.truncate(512 + 64); // the second memo is gone
    QVERIFY(WriteFile(dir.filePath("Firms.fpt"), memo));
    TPhoneBook book;
    QVERIFY(book.OpenTables(dir.path()));
    const QString damage = book.Damage();
    QVERIFY2(damage.contains("Firms.dbf") && damage.contains("2 of 3 records"), qPrintable(damage));
    QVERIFY2(damage.contains("1 memo"), qPrintable(damage));
}

QTEST_GUILESS_MAIN(TestPhoneBook)
#include "test_phone_book.moc"
