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

// Everything but identifiers and CUSTOMER, in a comparable form.
QStringList Content(TPhoneBook& book) {
    QStringList out;
    const TDbfTable& firms = book.Table(TPhoneBook::TableFirms);
    for (int r = 0; r < firms.Count(); ++r) {
        if (firms.IsDeleted(r)) continue;
        QStringList f;
        for (const char16_t* n : {u"NAME", u"ADD_STREET", u"ADD_CITY", u"ADD_ZIP", u"ADD_STATE", u"ICO",
                                  u"DIC", u"EMAIL", u"WWW", u"MEMO", u"DEALER", u"SUPPLIER"})
            f << firms.Text(r, firms.FieldIndex(n));
        out << "F " + f.join('|');
    }
    const TDbfTable& repres = book.Table(TPhoneBook::TableRepres);
    for (int r = 0; r < repres.Count(); ++r) {
        if (repres.IsDeleted(r)) continue;
        QStringList f{book.FirmName(int(repres.Number(r, repres.FieldIndex(u"IDF"))))};
        for (const char16_t* n : {u"TITLE", u"NAME", u"SURNAME", u"TITUL", u"MUZ", u"FCE", u"EMAIL", u"MEMO"})
            f << repres.Text(r, repres.FieldIndex(n));
        out << "R " + f.join('|');
    }
    for (auto id : {TPhoneBook::TableContacts, TPhoneBook::TableNums}) {
        const TDbfTable& t = book.Table(id);
        for (int r = 0; r < t.Count(); ++r) {
            if (t.IsDeleted(r)) continue;
            QStringList f{book.FirmName(int(t.Number(r, t.FieldIndex(u"IDF")))),
                          book.RepreSurname(int(t.Number(r, t.FieldIndex(u"IDR"))))};
            const QList<const char16_t*> names =
                id == TPhoneBook::TableNums
                    ? QList<const char16_t*>{u"TYPE", u"NUM"}
                    : QList<const char16_t*>{u"DATUM", u"SUBJECT", u"CHECKED", u"MEMO"};
            for (const char16_t* n : names)
                f << t.Text(r, t.FieldIndex(n));
            out << (id == TPhoneBook::TableNums ? "N " : "C ") + f.join('|');
        }
    }
    return out;
}

} // namespace

class TestTextTransfer : public QObject {
    Q_OBJECT

private slots:
    void lineForms();
    void exportThenImportKeepsEverythingButIdentifiers();
    void importRules();
    void duplicateFirmNamesJoinTheFirst();
    void longLinesAreSplitLikeTheBuffer();
    void unreadableFileLeavesThePhoneBookAsItWas();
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
    QStringList expected = before;
    // The only change: 31 December 1999 comes back in 2099.
    expected.replaceInStrings("|19991231|", "|20991231|");
    QCOMPARE(after, expected);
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
    // Surnames are unique across firms; lines of unknown firms are skipped.
    QCOMPARE(LiveCount(book, TPhoneBook::TableRepres), 2);
    QCOMPARE(book.LookupName("222", "?", "("), QString("?")); // too short for a suffix
    QCOMPARE(book.LookupName("0222", "?", "("), QString("?"));
    const TDbfTable& contacts = book.Table(TPhoneBook::TableContacts);
    QCOMPARE(LiveCount(book, TPhoneBook::TableContacts), 2);
    QCOMPARE(contacts.Value(0, contacts.FieldIndex(u"DATUM")).toDate(), QDate(2099, 12, 31));
    QCOMPARE(contacts.Value(1, contacts.FieldIndex(u"DATUM")).toDate(), QDate(2024, 2, 29));
    QCOMPARE(int(contacts.Number(1, contacts.FieldIndex(u"IDR"))), 1); // Novak of firm Same
    QCOMPARE(LiveCount(book, TPhoneBook::TableNums), 2);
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

void TestTextTransfer::longLinesAreSplitLikeTheBuffer() {
    QTemporaryDir dir;
    // 499 bytes, then the rest of the line as a line of its own.
    const QByteArray first = "Long" + QByteArray(494, 'x') + ";";
    WriteFile(dir.filePath("Firms.txt"), first + "Rest;;;;;;;;;T;T;\r\nNext;;;;;;;;;F;F;\r\n");
    WriteFile(dir.filePath("Firms.txm"),
              "Next;\r\n" + QByteArray(600, 'm') + "\r\n" + QByteArray(74, '-') + "\r\n");
    TPhoneBook book;
    QVERIFY(book.OpenTables(dir.path()));
    QVERIFY(ImportPhoneBook(book));
    QStringList names;
    for (book.Firms().First(); !book.Firms().Eof(); book.Firms().Next())
        names << book.Firms().Text(u"NAME");
    QCOMPARE(names, (QStringList{QString("Long" + QString(494, 'x')).left(40), "Rest", "Next"}));
    QVERIFY(book.Firms().Locate({{"NAME", "Next"}}));
    QCOMPARE(book.Firms().Text(u"MEMO"), QString(600, 'm')); // memo lines are joined again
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

QTEST_GUILESS_MAIN(TestTextTransfer)
#include "test_text_transfer.moc"
