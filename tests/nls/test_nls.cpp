// The language object: numbered texts, escapes, range hints, sort keys, and
// how language files are found.
#include "nls/nls.h"
#include "platform/code_page.h"
#include "support/test_home.h"

#include <QTemporaryDir>
#include <QTest>

class TestNls : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // A TNLS over one language file "LindarLg.t" with the given text.
    std::unique_ptr<TNLS> Load(const QByteArray& file) {
        WriteFile(dir.path() + "/LindarLg.t", file);
        auto nls = std::make_unique<TNLS>();
        nls->SetFolder(dir.path());
        nls->SetLanguage("t");
        nls->LoadTexts();
        nls->CloseFile();
        return nls;
    }

private slots:
    void numbered_texts_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray("100=Chyba") << 100 << "Chyba";
        QTest::newRow("line break") << QByteArray("7=one\\ntwo") << 7 << "one\ntwo";
        QTest::newRow("quote") << QByteArray("7=say \\\"hi\\\"") << 7 << "say \"hi\"";
        QTest::newRow("blanks kept") << QByteArray("269= for ") << 269 << " for ";
        QTest::newRow("other backslash") << QByteArray("7=a\\tb") << 7 << "a\\tb";
        QTest::newRow("first wins") << QByteArray("7=one\r\n7=two") << 7 << "one";
        QTest::newRow("ansi") << QByteArray("7=\xe8\xed\x73lo") << 7 << QString::fromUtf8("číslo");
        QTest::newRow("missing") << QByteArray("8=x") << 7 << "";
        QTest::newRow("other section") << QByteArray("[Common]\r\n7=x") << 7 << "";
    }
    void numbered_texts() {
        QFETCH(QByteArray, line);
        QFETCH(int, number);
        QFETCH(QString, text);
        QByteArray file = "[Texty]\r\n" + line + "\r\n";
        if (line.startsWith('[')) file = line + "\r\n";
        QCOMPARE(Load(file)->Text(number), text);
    }

    // EscapedText only makes line breaks; ParamHint falls back to the ranges.
    void escaped_text_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("line break") << "Common" << 5 << "a\nb \\\"q\\\"";
        QTest::newRow("default") << "Common" << 6 << "def";
        QTest::newRow("param hint") << "ParamHint" << 3 << "\nthree";
        QTest::newRow("param hint from range") << "ParamHint" << 125 << "\nrange";
        QTest::newRow("param hint none") << "ParamHint" << 999 << "";
    }
    void escaped_text() {
        QFETCH(QString, section);
        QFETCH(int, number);
        QFETCH(QString, text);
        auto nls = Load("[Common]\r\n5=a\\nb "
                        "\\\"q\\\"\r\n[ParamHint]\r\n3=three\r\n[ParamHintRange]\r\n12x=0,9,range\r\n");
        nls->OpenFile();
        QCOMPARE(nls->EscapedText(section, number, section == "ParamHint" ? QString() : "def"), text);
    }

    void range_hints_data() {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QList<int>>("hits");
        QTest::addColumn<QList<int>>("misses");
        QTest::newRow("last digit") << QByteArray("12x=0,9,T") << QList<int>{120, 125, 129}
                                    << QList<int>{119, 130, 12, 1200};
        QTest::newRow("middle digit")
            << QByteArray("1x5=0,3,T") << QList<int>{105, 115, 125, 135} << QList<int>{100, 106, 145, 95};
        QTest::newRow("part of the digit")
            << QByteArray("5x=2,4,T") << QList<int>{52, 53, 54} << QList<int>{50, 51, 55, 5};
        QTest::newRow("two x") << QByteArray("1xx=0,5,T") << QList<int>{100, 105} << QList<int>{106, 110};
        QTest::newRow("x four from the end")
            << QByteArray("1x0000=0,9,T") << QList<int>{} << QList<int>{100000, 110000};
        QTest::newRow("no x") << QByteArray("120=0,9,T") << QList<int>{} << QList<int>{120, 125};
        QTest::newRow("one comma") << QByteArray("12x=0,T") << QList<int>{} << QList<int>{120};
        QTest::newRow("bad bounds read 0") << QByteArray("12x=a,b,T") << QList<int>{120} << QList<int>{121};
        QTest::newRow("huge bounds") << QByteArray("1x000=-2147483648,2147483647,T") << QList<int>{1000, 2000}
                                     << QList<int>{1001};
    }
    void range_hints() {
        QFETCH(QByteArray, entries);
        QFETCH(QList<int>, hits);
        QFETCH(QList<int>, misses);
        auto nls = Load("[ParamHintRange]\r\n" + entries + "\r\n");
        // Alternate hits and misses so the cache is crossed both ways.
        for (qsizetype i = 0; i < qMax(hits.size(), misses.size()); ++i) {
            if (i < hits.size()) QCOMPARE(nls->RangeHintText(hits[i]), QString("T"));
            if (i < misses.size()) QCOMPARE(nls->RangeHintText(misses[i]), QString());
        }
    }

    // The first matching entry in file order wins; a miss does not keep the
    // old range answering from the cache.
    void range_order_and_cache() {
        auto nls = Load("[ParamHintRange]\r\n12x=0,9,First\r\n1xx=0,9,Second\r\n");
        QCOMPARE(nls->RangeHintText(125), QString("First"));
        QCOMPARE(nls->RangeHintText(105), QString("Second"));
        QCOMPARE(nls->RangeHintText(50), QString());
        QCOMPARE(nls->RangeHintText(105), QString("Second")); // the range before the miss
        QCOMPARE(nls->RangeHintText(125), QString("First"));
        nls->LoadTexts(); // no file open: the ranges and the cache are gone
        QCOMPARE(nls->RangeHintText(125), QString());
    }

    void sort_keys_data() {
        QTest::addColumn<QByteArray>("tables");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("digraph") << QByteArray("[Double]\r\nCH=200") << "chata"
                                 << QByteArray("\xc8"
                                               "ATA");
        QTest::newRow("digraph twice") << QByteArray("[Double]\r\nCH=200") << "Chachar"
                                       << QByteArray("\xc8"
                                                     "A\xc8"
                                                     "AR");
        QTest::newRow("digraph not a number")
            << QByteArray("[Double]\r\nCH=x") << "ach" << QByteArray("A\xff");
        QTest::newRow("digraph name lower case")
            << QByteArray("[Double]\r\nch=200") << "ch" << QByteArray("CH");
        QTest::newRow("digraph through sort")
            << QByteArray("[Sort]\r\nC=1\r\nH=2\r\n[Double]\r\nCH=200") << "ach" << QByteArray("A\xc8");
        QTest::newRow("plain upper") << QByteArray() << "abc xyz 1" << QByteArray("ABC XYZ 1");
        QTest::newRow("accent without upper entry") << QByteArray() << QString::fromUtf8("čaj")
                                                    << QByteArray("\xe8"
                                                                  "AJ");
        QTest::newRow("upper entry") << QByteArray("[Upper]\r\n\xe8=\xc8") << QString::fromUtf8("čaj")
                                     << QByteArray("\xc8"
                                                   "AJ");
        QTest::newRow("upper overrides a-z") << QByteArray("[Upper]\r\na=b") << "a" << QByteArray("b");
        QTest::newRow("sort entry") << QByteArray("[Sort]\r\n\xc8=68") << QString::fromUtf8("Čap")
                                    << QByteArray("DAP");
        QTest::newRow("sort not a number: no entry") << QByteArray("[Sort]\r\nA=?") << "a" << QByteArray("A");
        QTest::newRow("sort wraps to a byte") << QByteArray("[Sort]\r\nA=322") << "a" << QByteArray("B");
        QTest::newRow("empty") << QByteArray("[Double]\r\nCH=200") << "" << QByteArray();
    }
    void sort_keys() {
        QFETCH(QByteArray, tables);
        QFETCH(QString, text);
        QFETCH(QByteArray, key);
        auto nls = Load(tables + "\r\n");
        QCOMPARE(nls->SortKeyBytes(text), key);
        QCOMPARE(Ansi::FromUnicode(nls->SortKey(text)), key);
        // The function for other threads gives the same key, and keeps it
        // when another language is loaded later.
        const auto function = nls->SortKeyFunction();
        QCOMPARE(Ansi::FromUnicode(function(text)), key);
        WriteFile(dir.path() + "/LindarLg.t", "[Upper]\r\na=q\r\n[Sort]\r\nB=1\r\n[Double]\r\nAC=5\r\n");
        nls->LoadTexts();
        nls->CloseFile();
        QCOMPARE(Ansi::FromUnicode(function(text)), key);
    }

    // Without a file everything reads empty and sort keys are plain upper case.
    void missing_file() {
        TNLS nls;
        nls.SetFolder(dir.path());
        nls.SetLanguage("none");
        nls.LoadTexts();
        QCOMPARE(nls.Text(100), QString());
        QCOMPARE(nls.EscapedText("Common", 1, "designed"), QString("designed"));
        QCOMPARE(nls.SortKeyBytes("chata"), QByteArray("CHATA"));
        QCOMPARE(nls.RangeHintText(1), QString());
        // A file that is not an INI file at all reads the same way.
        auto junk = Load(QByteArray("\x00\xff[[=\r\n=\r\n[Texty\r\n100", 18));
        QCOMPARE(junk->Text(100), QString());
    }

    // The language list and the file of a code ignore case; a code never
    // leaves the folder.
    void file_names_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("opened");
        QTest::newRow("upper case extension")
            << QStringList{"LindarLg.DE", "LindarLg.eng"} << QStringList{"de", "eng"} << "de"
            << "LindarLg.DE";
        QTest::newRow("exact name first")
            << QStringList{"LindarLg.CZ", "LindarLg.Cz"} << QStringList{"cz"} << "Cz"
            << "LindarLg.Cz";
        QTest::newRow("upper case prefix") << QStringList{"LINDARLG.sk"} << QStringList{"sk"} << "SK"
                                           << "LINDARLG.sk";
        QTest::newRow("no code, two dots")
            << QStringList{"LindarLg.", "LindarLg.eng.bak", "Other.eng"} << QStringList{} << "eng.bak"
            << "LindarLg.eng.bak";
        QTest::newRow("outside the folder") << QStringList{"LindarLg.eng"} << QStringList{"eng"} << "/../x"
                                            << "";
    }
    void file_names() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, languages);
        QFETCH(QString, code);
        QFETCH(QString, opened);
        QTemporaryDir folder;
        for (const QString& f : files)
            QVERIFY(WriteFile(folder.path() + "/" + f, "[Texty]\r\n1=" + f.toLatin1()));
        QCOMPARE(TNLS::Languages(folder.path()), languages);
        TNLS nls;
        nls.SetFolder(folder.path());
        nls.SetLanguage(code);
        nls.LoadTexts();
        QCOMPARE(nls.Text(1), opened);
    }

    void default_port_name_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("cz") << "cz"
                            << "Beze jmena    ";
        QTest::newRow("Cz") << "Cz"
                            << "Beze jmena    ";
        QTest::newRow("sk") << "sk"
                            << "Bez mena      ";
        QTest::newRow("de") << "de"
                            << "Ohne Name     ";
        QTest::newRow("DE") << "DE"
                            << "Ohne Name     ";
        QTest::newRow("eng") << "eng"
                             << "Untitled      ";
        QTest::newRow("empty") << ""
                               << "Untitled      ";
    }
    void default_port_name() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(TNLS::DefaultPortName(code), name);
        QCOMPARE(TNLS::DefaultPortName(code).size(), 14);
    }

    void help_file_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::newRow("own") << "cz"
                             << "Torvdcz.html";
        QTest::newRow("case") << "Cz"
                              << "Torvdcz.html";
        QTest::newRow("fallback") << "de"
                                  << "Torvdeng.html";
        QTest::newRow("no path") << "/../cz"
                                 << "Torvdeng.html";
    }
    void help_file() {
        QFETCH(QString, code);
        QFETCH(QString, file);
        QTemporaryDir folder;
        WriteFile(folder.path() + "/Torvdcz.html", "<p>cz</p>");
        WriteFile(folder.path() + "/Torvdeng.html", "<p>eng</p>");
        QCOMPARE(TNLS::HelpFileFor(folder.path(), code), folder.path() + "/" + file);
    }
};

QTEST_GUILESS_MAIN(TestNls)
#include "test_nls.moc"
