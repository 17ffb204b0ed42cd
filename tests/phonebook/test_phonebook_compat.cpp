// Tables shared with other xBase tools (Debian's python3-dbf and
// python3-dbfread), and the phone book command line.
#include "phonebook/phone_book.h"
#include "phonebook_fixture.h"
#include "support/test_home.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace Fixture;

namespace {

const QString kPython = "/usr/bin/python3";

QString Script(const char* name) {
    return qEnvironmentVariable("LINDAR_SOURCE_DIR") + "/tests/phonebook/" + name;
}
QString Lindar() {
    return InstallDir() + "/lindar";
}

bool HasModule(const QString& module) {
    QProcess p;
    p.start(kPython, {"-c", "import " + module});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

struct TRun {
    int code = -1;
    QByteArray out, err;
};

TRun Run(const QString& program, const QStringList& args,
         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    TRun r;
    if (!p.waitForFinished(60000)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QStringList Lines(const QByteArray& out, const char* prefix) {
    QStringList lines;
    for (const QString& l : QString::fromUtf8(out).split('\n'))
        if (l.startsWith(QLatin1String(prefix))) lines << l;
    return lines;
}

} // namespace

class TestPhoneBookCompat : public QObject {
    Q_OBJECT

private slots:
    void lindarTablesOpenInOtherTools_data();
    void lindarTablesOpenInOtherTools();
    void tablesWrittenByOtherToolsExportExactly();
    void bothWriteTheSameTables();
    void commandLineUsesTheInstallationPhoneBook();
    void commandLineSortsInTheUsersLanguage();
    void commandLineHelpAndRefusals();
    void commandLineReportsDamage();
};

void TestPhoneBookCompat::lindarTablesOpenInOtherTools_data() {
    QTest::addColumn<QString>("module");
    QTest::newRow("python3-dbf") << "dbf";
    QTest::newRow("python3-dbfread") << "dbfread";
}

void TestPhoneBookCompat::lindarTablesOpenInOtherTools() {
    QFETCH(QString, module);
    if (!HasModule(module)) QSKIP("the Python module is not installed");
    QTemporaryDir dir;
    {
        TPhoneBook book;
        QVERIFY(book.OpenTables(dir.path()));
        AddFirm(book, "Deleted");
        QVERIFY(book.DeleteFirm());
        const int firm =
            AddFirm(book, QString::fromUtf8("Žluťoučký kůň"), true, false, "line 1\r\nline 2", "Brno");
        const int person =
            AddRepre(book, firm, {"Ing", "Jan", QString::fromUtf8("Novák"), "", false, "short"});
        // A memo rewritten longer moves to new blocks.
        book.Repres().SetValue(u"MEMO", QString(200, 'm'));
        QVERIFY(book.PostRepre(firm));
        QVERIFY(AddContact(book, firm, person, QDate(1999, 12, 31), "Offer", true, "contact memo"));
        QVERIFY(AddNum(book, firm, 0, "T", "+420601234567"));
    }
    const TRun r = Run(kPython, {Script("read_tables.py"), dir.path(), module});
    QVERIFY2(r.code == 0, r.err.constData());
    // Every field as created.
    QStringList fields;
    for (int t = 0; t < TPhoneBook::TableCount; ++t) {
        const QString table = TPhoneBook::FileName(TPhoneBook::TTableId(t)).section('.', 0, 0);
        for (const TDbfField& f : TPhoneBook::FieldsOf(TPhoneBook::TTableId(t)))
            fields << QString("F %1 %2 %3 %4 %5")
                          .arg(table, f.name, QChar(f.type))
                          .arg(f.length)
                          .arg(f.decimals);
    }
    QCOMPARE(Lines(r.out, "F "), fields);
    if (module == "dbfread")
        QCOMPARE(Lines(r.out, "V "),
                 (QStringList{"V Firms 0xf5", "V Repres 0xf5", "V Contacts 0xf5", "V Nums 0x3"}));
    else
        QCOMPARE(Lines(r.out, "V ").filter("cp1250").size(), 4);
    QCOMPARE(Lines(r.out, "R "),
             (QStringList{
                 QString::fromUtf8("R Firms ID=2|NAME=Žluťoučký kůň|ADD_STREET=|ADD_CITY=Brno|ADD_ZIP=|"
                                   "ADD_STATE=|ICO=|DIC=|EMAIL=|WWW=|MEMO=line 1\\nline 2|DEALER=True|"
                                   "SUPPLIER=False|CUSTOMER=True|XNAME=Žluťoučký kůň|XADD_CITY=Brno"),
                 QString::fromUtf8("R Repres ID=1|IDF=2|TITLE=Ing|NAME=Jan|SURNAME=Novák|TITUL=|MUZ=False|"
                                   "FCE=|MEMO=") +
                     QString(200, 'm') + QString::fromUtf8("|EMAIL=|XNAME=Jan|XSURNAME=Novák"),
                 "R Contacts IDF=2|IDR=1|DATUM=1999-12-31|SUBJECT=Offer|MEMO=contact memo|CHECKED=True|"
                 "XSUBJECT=Offer",
                 "R Nums IDF=2|IDR=0|TYPE=T|NUM=+420601234567"}));
}

void TestPhoneBookCompat::tablesWrittenByOtherToolsExportExactly() {
    if (!HasModule("dbf")) QSKIP("python3-dbf is not installed");
    QTemporaryDir dir;
    TRun r = Run(kPython, {Script("write_phonebook.py"), dir.path()});
    QVERIFY2(r.code == 0, r.err.constData());
    const QByteArray table = ReadFile(dir.filePath("Firms.dbf"));
    r = Run(Lindar(), {"--phonebook-export", dir.path()});
    QVERIFY2(r.code == 0, r.err.constData());
    const QString expected =
        qEnvironmentVariable("LINDAR_SOURCE_DIR") + "/tests/data/phonebook/python_export/";
    for (const char* name :
         {"Firms.txt", "Firms.txm", "Repres.txt", "Repres.txm", "Contacts.txt", "Contacts.txm", "Nums.txt"}) {
        const QByteArray want = ReadFile(expected + name);
        QVERIFY(!want.isEmpty());
        QCOMPARE(ReadFile(dir.filePath(name)), want);
    }
    QCOMPARE(ReadFile(dir.filePath("Firms.dbf")), table); // exporting writes no table
}

void TestPhoneBookCompat::bothWriteTheSameTables() {
    if (!HasModule("dbf") || !HasModule("dbfread")) QSKIP("python3-dbf or python3-dbfread is not installed");
    QTemporaryDir dir;
    TPhoneBook book;
    QVERIFY(book.OpenTables(dir.path()));
    const int firm = AddFirm(book, "Lindar first");
    QVERIFY(AddNum(book, firm, 0, "T", "0601111111"));
    // Another tool appends to the open tables.
    const QString append = "import dbf,sys\n"
                           "t=dbf.Table(sys.argv[1]+'/Firms.dbf'); t.open(dbf.READ_WRITE)\n"
                           "t.append({'id':7,'name':'Python second','memo':'from python'}); t.close()\n"
                           "t=dbf.Table(sys.argv[1]+'/Nums.dbf'); t.open(dbf.READ_WRITE)\n"
                           "t.append({'idf':7,'idr':0,'type':'M','num':'0602222222'}); t.close()\n";
    TRun r = Run(kPython, {"-c", append, dir.path()});
    QVERIFY2(r.code == 0, r.err.constData());
    QTRY_COMPARE(book.LookupName("602222222", "?", "("), QString("Python second"));
    // ... and Lindar appends after it without losing its records.
    const int third = AddFirm(book, "Lindar third", false, false, "memo three");
    QCOMPARE(third, 2); // identifiers were counted at opening
    book.Firms().SetIndexName("");
    QCOMPARE(book.Firms().RecordCount(), 3);
    r = Run(kPython, {Script("read_tables.py"), dir.path(), "dbfread"});
    QVERIFY2(r.code == 0, r.err.constData());
    const QStringList firms = Lines(r.out, "R Firms");
    QCOMPARE(firms.size(), 3);
    QVERIFY(firms[1].contains("NAME=Python second") && firms[1].contains("MEMO=from python"));
    QVERIFY(firms[2].contains("NAME=Lindar third") && firms[2].contains("MEMO=memo three"));
}

void TestPhoneBookCompat::commandLineUsesTheInstallationPhoneBook() {
    TTestHome home;
    const QString folder = home.DataHome() + "/K7 Varnostel a.s./Torva Lindar/Lindar/Dbf/";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb"); // no display: only a windowless run can work
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // Nothing to import: the book is not emptied, and no folder is made.
    TRun r = Run(Lindar(), {"--phonebook-import"}, env);
    QCOMPARE(r.code, 1);
    QVERIFY(!QFileInfo::exists(folder));
    WriteFile(folder + "Firms.txt", "Gamma;;;;;;;;;T;F;\r\n");
    WriteFile(folder + "Repres.txt", "Gamma;Ing;Beta;Alpha;;T;;;\r\n");
    WriteFile(folder + "Nums.txt", "Gamma;Alpha;T;+420601234567;\r\nGamma;;L;21;\r\n");
    WriteFile(folder + "Contacts.txt", "");
    r = Run(Lindar(), {"--phonebook-import"}, env);
    QVERIFY2(r.code == 0, r.err.constData());
    QVERIFY(QFile::exists(folder + "Nums.dbf"));
    r = Run(Lindar(), {"--phonebook-lookup", "601234567"}, env);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QByteArray("Alpha(Gamma)\n"));
    r = Run(Lindar(), {"--phonebook-lookup", "21"}, env);
    QCOMPARE(r.out, QByteArray("Gamma\n"));
    r = Run(Lindar(), {"--phonebook-lookup", "999999"}, env);
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(r.err.contains("999999"), r.err.constData()); // says that nothing was found
    QCOMPARE(Run(Lindar(), {"--phonebook-lookup"}, env).code, 2);
    QCOMPARE(Run(Lindar(), {"--phonebook-frobnicate"}, env).code, 2);
    // Home of section Dbf moves the phone book.
    QTemporaryDir elsewhere;
    WriteFile(home.DataHome() + "/K7 Varnostel a.s./Torva Lindar/Lindar/lindar.ini",
              "[Dbf]\r\nHome=" + elsewhere.path().toLocal8Bit() + "\r\n");
    r = Run(Lindar(), {"--phonebook-export"}, env);
    QVERIFY2(r.code == 0, r.err.constData());
    QCOMPARE(ReadFile(elsewhere.filePath("Firms.txt")), QByteArray()); // a new, empty book there
    QVERIFY(QFile::exists(elsewhere.filePath("Firms.dbf")));
    // A damaged table: told in words, left alone, nonzero exit.
    WriteFile(elsewhere.filePath("Nums.dbf"), "garbage");
    r = Run(Lindar(), {"--phonebook-lookup", "21"}, env);
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains("Nums.dbf"));
    QCOMPARE(ReadFile(elsewhere.filePath("Nums.dbf")), QByteArray("garbage"));
}

void TestPhoneBookCompat::commandLineHelpAndRefusals() {
    TTestHome home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb"); // a window could not open: --help must not try
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    for (const char* help : {"--help", "-h"}) {
        const TRun r = Run(Lindar(), {help}, env);
        QCOMPARE(r.code, 0);
        for (const char* option : {"--phonebook-export", "--phonebook-import", "--phonebook-lookup"})
            QVERIFY2(r.out.contains(option), r.out.constData());
    }
    // A folder that does not exist is an error, and stays absent.
    QTemporaryDir dir;
    const QString absent = dir.filePath("absent");
    for (const char* command : {"--phonebook-export", "--phonebook-import"}) {
        const TRun r = Run(Lindar(), {command, absent}, env);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("does not exist"), r.err.constData());
        QVERIFY(!QFileInfo::exists(absent));
    }
    // A refused import leaves no files behind: no text files, or one missing.
    const QString empty = dir.filePath("empty");
    QVERIFY(QDir().mkpath(empty));
    TRun r = Run(Lindar(), {"--phonebook-import", empty}, env);
    QCOMPARE(r.code, 1);
    QCOMPARE(QDir(empty).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    WriteFile(empty + "/Firms.txt", "Alpha;;;;;;;;;T;F;\r\n");
    r = Run(Lindar(), {"--phonebook-import", empty}, env);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("Repres.txt"), r.err.constData());
    QCOMPARE(QDir(empty).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Firms.txt"});
    // Numbers may be given with blanks, as one argument or several.
    const QString folder = home.DataHome() + "/K7 Varnostel a.s./Torva Lindar/Lindar/Dbf/";
    WriteFile(folder + "Firms.txt", "Gamma;;;;;;;;;T;F;\r\n");
    for (const char* name : {"Repres.txt", "Contacts.txt"})
        WriteFile(folder + name, "");
    WriteFile(folder + "Nums.txt", "Gamma;;T;+420 601 234 567;\r\n");
    r = Run(Lindar(), {"--phonebook-import"}, env);
    QVERIFY2(r.code == 0, r.err.constData());
    r = Run(Lindar(), {"--phonebook-lookup", "601 234 567"}, env);
    QCOMPARE(r.out, QByteArray("Gamma\n"));
    r = Run(Lindar(), {"--phonebook-lookup", "+420", "601", "234", "567"}, env);
    QCOMPARE(r.out, QByteArray("Gamma\n"));
}

// A damaged table is exported with what is readable, and the command says so.
void TestPhoneBookCompat::commandLineReportsDamage() {
    TTestHome home;
    QTemporaryDir dir;
    {
        TPhoneBook book;
        QVERIFY(book.OpenTables(dir.path()));
        AddFirm(book, "One");
        AddFirm(book, "Two");
    }
    QByteArray firms = ReadFile(dir.filePath("Firms.dbf"));
    firms.chop(20);
    QVERIFY(WriteFile(dir.filePath("Firms.dbf"), firms));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    const TRun r = Run(Lindar(), {"--phonebook-export", dir.path()}, env);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("Firms.dbf") && r.err.contains("1 of 2 records"), r.err.constData());
    QCOMPARE(ReadFile(dir.filePath("Firms.txt")), QByteArray("One;;;;;;;;;F;F;\r\n"));
}

QTEST_GUILESS_MAIN(TestPhoneBookCompat)
#include "test_phonebook_compat.moc"

// Sort columns hold the language's key, not the name itself.
void TestPhoneBookCompat::commandLineSortsInTheUsersLanguage() {
    TTestHome home;
    const QString data = home.DataHome() + "/K7 Varnostel a.s./Torva Lindar/Lindar/";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    WriteFile(data + "Dbf/Firms.txt", "Chalupa;;;;;;;;;T;F;\r\n");
    for (const char* name : {"Repres.txt", "Contacts.txt", "Nums.txt"})
        WriteFile(data + "Dbf/" + name, "");
    // First run without settings: the data folder is found and made.
    QCOMPARE(Run(Lindar(), {"--phonebook-lookup", "1"}, env).code, 1);
    QVERIFY(WriteFile(data + "lindar.ini", "[Main]\r\nLang=cz\r\n"));
    const TRun r = Run(Lindar(), {"--phonebook-import"}, env);
    QVERIFY2(r.code == 0, r.err.constData());
    const QByteArray firms = ReadFile(data + "Dbf/Firms.dbf");
    QCOMPARE(firms.count("Chalupa"), 1);
    QVERIFY(!firms.contains("CHALUPA")); // "CH" is one letter in Czech
}
