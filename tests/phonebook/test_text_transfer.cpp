// Export to and import from the seven text files.
#include "phonebook/phone_book.h"
#include "phonebook/text_transfer.h"
#include "phonebook_fixture.h"
#include "platform/code_page.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Fixture;

namespace {

QByteArray Txt(const QTemporaryDir& dir, const char* name) {
    return ReadFile(dir.filePath(name));
}

} // namespace

class TestTextTransfer : public QObject {
    Q_OBJECT

private slots:
    void lineForms();
    void exportThenImportKeepsEverythingButIdentifiers();
    void importRules();
    void duplicateFirmNamesJoinTheFirst();
    void longLinesAreReadWhole();
    void unreadableFileLeavesThePhoneBookAsItWas();
    void sharedSurnamesAndDuplicatesSurvive();
    void twoDigitYears_data();
    void twoDigitYears();
    void fileNamesInAnyLetterCase();
    void missingTableFileChangesNothing_data();
    void missingTableFileChangesNothing();
};

void TestTextTransfer::lineForms() {
    QTemporaryDir dir;
    TPhoneBook book;
    QVERIFY(book.OpenTables(dir.path()));
    const int alpha = AddFirm(book, "Alpha", true, false);
    const int beta = AddFirm(book, "Beta; Ltd", false, true, "first\r\nsecond");
    const int person = AddRepre(book, beta, {"Ing", "Jan", "Novák", "", true, "memo"});
    QVERIFY(AddContact(book, alpha, 0, QDate(1999, 12, 31), "Visit", true));
    QVERIFY(AddContact(book, beta, person, QDate(2008, 2, 3), "Call\nback", false, "note"));
    QVERIFY(AddContact(book, 77, 0, QDate(2008, 2, 3), "Orphan"));
    QVERIFY(AddNum(book, alpha, 0, "T", "0601 234"));
    QVERIFY(AddNum(book, beta, person, "M", "777"));
    QVERIFY(ExportPhoneBook(book));
    QCOMPARE(Txt(dir, "Firms.txt"), QByteArray("Alpha;;;;;;;;;T;F;\r\n"
                                               "Beta, Ltd;;;;;;;;;F;T;\r\n"));
    QCOMPARE(Txt(dir, "Firms.txm"), "Beta, Ltd;\r\nfirst\r\nsecond\r\n" + QByteArray(74, '-') + "\r\n");
    QCOMPARE(Txt(dir, "Repres.txt"), "Beta, Ltd;Ing;Jan;" + Ansi::FromUnicode(u"Novák") + ";;T;;;\r\n");
    QCOMPARE(Txt(dir, "Repres.txm"), "Beta, Ltd;Ing;Jan;" + Ansi::FromUnicode(u"Novák") + ";;\r\nmemo\r\n" +
                                         QByteArray(74, '-') + "\r\n");
    QCOMPARE(Txt(dir, "Contacts.txt"), "Alpha;;99/12/31;Visit;T;\r\n"
                                       "Beta, Ltd;" +
                                           Ansi::FromUnicode(u"Novák") + ";08/02/03;Call back;F;\r\n");
    QCOMPARE(Txt(dir, "Contacts.txm"), "Beta, Ltd;" + Ansi::FromUnicode(u"Novák") +
                                           ";08/02/03;Call back;\r\nnote\r\n" + QByteArray(74, '-') + "\r\n");
    QCOMPARE(Txt(dir, "Nums.txt"),
             "Alpha;;T;0601 234;\r\nBeta, Ltd;" + Ansi::FromUnicode(u"Novák") + ";M;777;\r\n");
    // Export changes no table.
    QCOMPARE(LiveCount(book, TPhoneBook::TableContacts), 3);
}

void TestTextTransfer::exportThenImportKeepsEverythingButIdentifiers() {
    QTemporaryDir dir;
    TPhoneBook book;
    QVERIFY(book.OpenTables(dir.path()));
    // Identifiers far from 1, and a deleted firm, so renumbering shows.
    book.NextFirmId = 500;
    book.NextRepreId = 900;
    AddFirm(book, "Gone");
    QVERIFY(book.DeleteFirm());
    const int a = AddFirm(book, QString::fromUtf8("Žluťoučký"), true, true, "firm\r\nmemo", "Brno");
    const int b = AddFirm(book, "Second");
    const int ra = AddRepre(book, a, {"Ing", "Beta", "Alpha", "CSc.", false, "repre memo"});
    const int rb = AddRepre(book, b, {"", "Eva", "Omega"});
    QVERIFY(AddNum(book, a, ra, "T", "+420601234567") && AddNum(book, a, 0, "L", "21") &&
            AddNum(book, b, rb, "F", "0555"));
    QVERIFY(AddContact(book, a, 0, QDate(2008, 12, 31), "firm visit", true, "long\r\ntext"));
    QVERIFY(AddContact(book, b, rb, QDate(1999, 12, 31), "old"));
    QVERIFY(book.Repres().SetFilter("Idf=" + QString::number(a)));
    const QStringList before = Content(book);
    QVERIFY(ExportPhoneBook(book));
    book.SortKey = [](const QString& s) { return s.toUpper(); };
    QString error;
    QVERIFY2(ImportPhoneBook(book, &error), qPrintable(error));
    QVERIFY(book.TablesOpen());
    QStringList after = Content(book);
    QCOMPARE(after, before);
    QCOMPARE(book.Repres().Filter(), "Idf=" + QString::number(a)); // filters restored
    book.Firms().First();
    QCOMPARE(book.Firms().Int(u"ID"), 1);
    QCOMPARE(book.Firms().Bool(u"CUSTOMER"), false);
    QCOMPARE(book.Firms().Text(u"XNAME"), QString::fromUtf8("ŽLUŤOUČKÝ"));
    QCOMPARE(book.NextFirmId, 3);
    QCOMPARE(book.NextRepreId, 3);
    QCOMPARE(book.LookupName("601234567", "?", "("),
             QString("Alpha(%1)").arg(QString::fromUtf8("Žluťoučký")));
    // The old tables left nothing behind.
    const QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(left.filter(".import").size() + left.filter(".previous").size(), 0);
}

void TestTextTransfer::importRules() {
    QTemporaryDir dir;
    WriteFile(dir.filePath("Firms.txt"), "Same;a;;;;;;;;T;x;\r\n"
                                         "Same;b;;;;;;;;F;T;\r\n"
                                         "Short;\r\n"
                                         "Other;;;;;;;;;t;T\r\n");
    WriteFile(dir.filePath("Firms.txm"), "Same;\r\nline\r\n" + QByteArray(50, '-') + "\r\nNobody;\r\nx\r\n" +
                                             QByteArray(74, '-') + "\r\n");
    WriteFile(dir.filePath("Repres.txt"), "Same;;Jan;Novak;;T;;;\r\n"
                                          "Other;;Petr;Novak;;T;;;\r\n"
                                          "Missing;;Ota;Free;;T;;;\r\n"
                                          "Other;;Eva;Kralova;;F;;;\r\n");
    WriteFile(dir.filePath("Contacts.txt"), "Same;;99/12/31;Old;T;\r\n"
                                            "Other;Novak;24/02/29;Leap;F;\r\n"
                                            "Other;Nobody;24/03/01;Skipped;F;\r\n"
                                            "Other;;99/12/31;Old;F;\r\n");
    WriteFile(dir.filePath("Nums.txt"),
              "Same;;T;111;\r\nOther;Kralova;M;222;\r\nOther;;T;111;\r\nNoFirm;;T;333;\r\n");
    TPhoneBook book;
    QVERIFY(book.OpenTables(dir.path()));
    QVERIFY(ImportPhoneBook(book));
    QCOMPARE(LiveCount(book, TPhoneBook::TableFirms), 3);
    book.Firms().First();
    QCOMPARE(book.Firms().Text(u"ADD_STREET"), QString("a")); // the second "Same" was skipped
    QCOMPARE(book.Firms().Bool(u"DEALER"), true);
    QCOMPARE(book.Firms().Bool(u"SUPPLIER"), false); // only "T" is true
    QCOMPARE(book.Firms().Text(u"MEMO"), QString("line"));
    QVERIFY(book.Firms().Locate({{"NAME", "Other"}}));
    QCOMPARE(book.Firms().Bool(u"DEALER"), false);
    QCOMPARE(book.Firms().Bool(u"SUPPLIER"), false); // its field is not ended by ";"
    // Each firm keeps its own Novak; lines of unknown firms are skipped.
    QCOMPARE(LiveCount(book, TPhoneBook::TableRepres), 3);
    QCOMPARE(book.LookupName("222", "?", "("), QString("?")); // too short for a suffix
    QCOMPARE(book.LookupName("0222", "?", "("), QString("?"));
    const TDbfTable& contacts = book.Table(TPhoneBook::TableContacts);
    QCOMPARE(LiveCount(book, TPhoneBook::TableContacts), 3); // a repeated date and subject is kept
    QCOMPARE(contacts.Value(0, contacts.FieldIndex(u"DATUM")).toDate(), QDate(1999, 12, 31));
    QCOMPARE(contacts.Value(1, contacts.FieldIndex(u"DATUM")).toDate(), QDate(2024, 2, 29));
    QCOMPARE(int(contacts.Number(1, contacts.FieldIndex(u"IDR"))), 2); // Novak of firm Other
    QCOMPARE(LiveCount(book, TPhoneBook::TableNums), 3);
}

void TestTextTransfer::duplicateFirmNamesJoinTheFirst() {
    QTemporaryDir dir;
    TPhoneBook book;
    QVERIFY(book.OpenTables(dir.path()));
    const int first = AddFirm(book, "Twin", true);
    const int second = AddFirm(book, "Twin", false, true, "second's memo");
    const int person = AddRepre(book, second, {"", "", "Child"});
    QVERIFY(AddNum(book, second, 0, "T", "0601000222") && AddNum(book, second, person, "M", "0601000333"));
    QVERIFY(AddContact(book, second, 0, QDate(2020, 3, 4), "met"));
    QVERIFY(first != second);
    QVERIFY(ExportPhoneBook(book));
    QVERIFY(ImportPhoneBook(book));
    QCOMPARE(LiveCount(book, TPhoneBook::TableFirms), 1);
    book.Firms().First();
    QCOMPARE(book.Firms().Bool(u"DEALER"), true);          // the first one's line
    QCOMPARE(book.Firms().Text(u"MEMO"), "second's memo"); // the memo goes to the first of that name
    QCOMPARE(book.LookupName("601000222", "?", "("), QString("Twin"));
    QCOMPARE(book.LookupName("601000333", "?", "("), QString("Child(Twin)"));
    QCOMPARE(int(book.Table(TPhoneBook::TableContacts).Number(0, 0)), 1);
}

void TestTextTransfer::longLinesAreReadWhole() {
    QTemporaryDir dir;
    // A line far longer than any buffer is one record, never two.
    const QByteArray first = "Long" + QByteArray(494, 'x') + ";";
    WriteFile(dir.filePath("Firms.txt"), first + "Rest;;;;;;;;T;T;\r\nNext;;;;;;;;;F;F;\r\n");
    WriteFile(dir.filePath("Firms.txm"),
              "Next;\r\n" + QByteArray(600, 'm') + "\r\n" + QByteArray(74, '-') + "\r\n");
    for (const char* name : {"Repres.txt", "Contacts.txt", "Nums.txt"})
        WriteFile(dir.filePath(name), "");
    TPhoneBook book;
    QVERIFY(book.OpenTables(dir.path()));
    QVERIFY(ImportPhoneBook(book));
    QStringList names;
    for (book.Firms().First(); !book.Firms().Eof(); book.Firms().Next())
        names << book.Firms().Text(u"NAME");
    QCOMPARE(names, (QStringList{QString("Long" + QString(494, 'x')).left(40), "Next"}));
    book.Firms().First();
    QCOMPARE(book.Firms().Text(u"ADD_STREET"), QString("Rest"));
    QVERIFY(book.Firms().Locate({{"NAME", "Next"}}));
    QCOMPARE(book.Firms().Text(u"MEMO"), QString(600, 'm'));
}

void TestTextTransfer::unreadableFileLeavesThePhoneBookAsItWas() {
    QTemporaryDir dir;
    TPhoneBook book;
    QVERIFY(book.OpenTables(dir.path()));
    AddFirm(book, "Precious");
    QVERIFY(book.Nums().SetFilter("Idf=1"));
    const QByteArray table = ReadFile(dir.filePath("Firms.dbf"));
    // A text file that is there but cannot be read is a failure, not an empty file.
    QVERIFY(QDir(dir.path()).mkdir("Repres.txt"));
    WriteFile(dir.filePath("Firms.txt"), "Replacement;;;;;;;;;T;T;\r\n");
    QString error;
    QVERIFY(!ImportPhoneBook(book, &error));
    QVERIFY(error.contains("Repres.txt"));
    QVERIFY(book.TablesOpen());
    QCOMPARE(ReadFile(dir.filePath("Firms.dbf")), table);
    QCOMPARE(book.LookupName("x", "?", "("), QString("?"));
    book.Firms().First();
    QCOMPARE(book.Firms().Text(u"NAME"), QString("Precious"));
    QCOMPARE(book.Nums().Filter(), QString("Idf=1"));
}

// Two firms with a "Novak" each, true duplicates, dates across the hundred
// years, memos with dashed lines and numbers with blanks: export, import and
// a second export give the same files, and every number names its owner.
void TestTextTransfer::sharedSurnamesAndDuplicatesSurvive() {
    QTemporaryDir dir;
    TPhoneBook book;
    QVERIFY(book.OpenTables(dir.path()));
    const QByteArray dashes(60, '-');
    const int north = AddFirm(book, "North", true, false, "firm\r\n" + dashes + "\r\nafter the line");
    const int south = AddFirm(book, "South", false, true);
    const int n1 = AddRepre(book, north, {"Ing", "Jan", "Novak", "", true, "north's Novak"});
    const int s1 =
        AddRepre(book, south, {"", "Petr", "Novak", "PhD", true, dashes + "\r\n" + QByteArray(600, '-')});
    const int s2 = AddRepre(book, south, {"", "Petr", "Novak", "PhD", true}); // a true duplicate
    QVERIFY(n1 > 0 && s1 > 0 && s2 > 0);
    QVERIFY(AddContact(book, north, n1, QDate(1950, 1, 2), "call", false, "north memo"));
    QVERIFY(AddContact(book, south, s1, QDate(1950, 1, 2), "call", true, " " + dashes + "\r\nend"));
    QVERIFY(AddContact(book, south, s1, QDate(1950, 1, 2), "call", true)); // duplicate
    QVERIFY(AddContact(book, south, 0, QDate(2040, 12, 31), "future"));
    QVERIFY(AddContact(book, south, 0, QDate(1999, 12, 31), "old"));
    QVERIFY(AddNum(book, north, n1, "T", "+420 601 111 222"));
    QVERIFY(AddNum(book, south, s1, "T", "+420 602 333 444"));
    QVERIFY(AddNum(book, south, s1, "F", "(0)224 111-222"));
    QVERIFY(AddNum(book, south, 0, "M", "777.888.999"));
    QVERIFY(AddNum(book, south, 0, "M", "777.888.999")); // duplicate
    const QStringList before = Content(book);
    QVERIFY(ExportPhoneBook(book));
    QByteArray first[7];
    const char* const files[] = {"Firms.txt",    "Firms.txm",    "Repres.txt", "Repres.txm",
                                 "Contacts.txt", "Contacts.txm", "Nums.txt"};
    for (int i = 0; i < 7; ++i)
        first[i] = Txt(dir, files[i]);
    QString error;
    QVERIFY2(ImportPhoneBook(book, &error), qPrintable(error));
    QCOMPARE(Content(book), before);
    QVERIFY(ExportPhoneBook(book));
    for (int i = 0; i < 7; ++i)
        QCOMPARE(Txt(dir, files[i]), first[i]);
    QCOMPARE(book.LookupName("601111222", "?", "("), QString("Novak(North)"));
    QCOMPARE(book.LookupName("602333444", "?", "("), QString("Novak(South)"));
    QCOMPARE(book.LookupName("224111222", "?", "("), QString("Novak(South)"));
    QCOMPARE(book.LookupName("777888999", "?", "("), QString("South"));
}

void TestTextTransfer::twoDigitYears_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("50") << QByteArray("50/01/02") << QDate(1950, 1, 2);
    QTest::newRow("99") << QByteArray("99/12/31") << QDate(1999, 12, 31);
    QTest::newRow("45") << QByteArray("45/06/30") << QDate(2045, 6, 30);
    QTest::newRow("46") << QByteArray("46/06/30") << QDate(1946, 6, 30);
    QTest::newRow("00") << QByteArray("00/02/29") << QDate(2000, 2, 29);
    QTest::newRow("four digits") << QByteArray("2024/02/29") << QDate(2024, 2, 29);
    QTest::newRow("four digits, old") << QByteArray("1899/05/06") << QDate(1899, 5, 6);
    QTest::newRow("no date") << QByteArray("") << QDate();
    QTest::newRow("no month 13") << QByteArray("24/13/01") << QDate();
}

// The hundred years of a two-digit year end 19 years after the current one.
void TestTextTransfer::twoDigitYears() {
    QFETCH(QByteArray, text);
    QFETCH(QDate, date);
    QCOMPARE(TransferDate(text, 2026), date);
    if (!date.isValid()) return;
    // What export writes reads back as the same date.
    QCOMPARE(TransferDate(TransferDateText(date, 2026).toLatin1(), 2026), date);
    if (date.year() >= 1946 && date.year() <= 2045) QCOMPARE(TransferDateText(date, 2026).size(), 8);
}

void TestTextTransfer::fileNamesInAnyLetterCase() {
    QTemporaryDir dir;
    WriteFile(dir.filePath("FIRMS.TXT"), "Upper;;;;;;;;;T;F;\r\n");
    WriteFile(dir.filePath("firms.TXM"), "Upper;\r\nnote\r\n" + QByteArray(74, '-') + "\r\n");
    WriteFile(dir.filePath("REPRES.txt"), "Upper;;Jan;Small;;T;;;\r\n");
    WriteFile(dir.filePath("Contacts.TXT"), "");
    WriteFile(dir.filePath("NUMS.TXT"), "Upper;Small;T;0601222333;\r\n");
    TPhoneBook book;
    QVERIFY(book.OpenTables(dir.path()));
    QString error;
    QVERIFY2(ImportPhoneBook(book, &error), qPrintable(error));
    QCOMPARE(book.LookupName("601222333", "?", "("), QString("Small(Upper)"));
    book.Firms().First();
    QCOMPARE(book.Firms().Text(u"MEMO"), QString("note"));
}

void TestTextTransfer::missingTableFileChangesNothing_data() {
    QTest::addColumn<QString>("missing");
    for (const char* name : {"Firms.txt", "Repres.txt", "Contacts.txt", "Nums.txt"})
        QTest::newRow(name) << QString(name);
}

void TestTextTransfer::missingTableFileChangesNothing() {
    QFETCH(QString, missing);
    QTemporaryDir dir;
    TPhoneBook book;
    QVERIFY(book.OpenTables(dir.path()));
    const int firm = AddFirm(book, "Kept");
    const int person = AddRepre(book, firm, {"", "Eva", "Kept"});
    QVERIFY(AddNum(book, firm, person, "T", "0601999888"));
    QVERIFY(AddContact(book, firm, person, QDate(2020, 1, 1), "kept"));
    QVERIFY(ExportPhoneBook(book));
    const QStringList before = Content(book);
    QVERIFY(QFile::remove(dir.filePath(missing)));
    QString error;
    QVERIFY(!ImportPhoneBook(book, &error));
    QVERIFY2(error.contains(missing), qPrintable(error));
    QVERIFY(book.TablesOpen());
    QCOMPARE(Content(book), before);
    const QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(left.filter(".import").size(), 0);
}

QTEST_GUILESS_MAIN(TestTextTransfer)
#include "test_text_transfer.moc"
