#include "common/helpers.h"
#include "platform/font.h"
#include "platform/ini_file.h"
#include "shell/version.h"
#include "support/test_home.h"

#include <QDir>
#include <QTest>

class TestHelpers : public QObject {
    Q_OBJECT
    TTestHome home;

private slots:
    void csv_field_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("0 no comma") << 0 << "abc"
                                    << "abc";
        QTest::newRow("0") << 0 << "a,b,c"
                           << "a";
        QTest::newRow("1 of one comma") << 1 << "a,b"
                                        << "";
        QTest::newRow("1") << 1 << "a,b,c"
                           << "b";
        QTest::newRow("2 of three commas") << 2 << "a,b,c,d"
                                           << "c,d";
        QTest::newRow("2 of one comma") << 2 << "a,b"
                                        << "";
        QTest::newRow("empty fields") << 1 << ",,"
                                      << "";
    }
    void csv_field() {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(CsvField(index, text), field);
    }

    void request_date_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("text");
        QTest::newRow("v2") << QDate(2024, 3, 7) << 0 << "2.10"
                            << "'24/03/07'";
        QTest::newRow("v1") << QDate(2024, 3, 7) << 0 << "1.5"
                            << "'3/7/2024'";
        QTest::newRow("no version") << QDate(2024, 3, 7) << 0 << ""
                                    << "'3/7/2024'";
        QTest::newRow("back 30 days, leap year") << QDate(2024, 3, 5) << -30 << "2"
                                                 << "'24/02/04'";
        QTest::newRow("year 2000 in v2") << QDate(2000, 1, 2) << -1 << "2"
                                         << "'00/01/01'";
        QTest::newRow("across new year v1") << QDate(2025, 1, 1) << -1 << "1"
                                            << "'12/31/2024'";
    }
    void request_date() {
        QFETCH(QDate, today);
        QFETCH(int, days);
        QFETCH(QString, version);
        QFETCH(QString, text);
        QCOMPARE(RequestDate(days, version, today), text);
    }

    void dial_prefix_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("+420") << "+42012"
                              << "012";
        QTest::newRow("+49") << "+49"
                             << "0049";
        QTest::newRow("00420") << "00420"
                               << "00420";
        QTest::newRow("plain") << "21"
                               << "21";
        QTest::newRow("+ alone") << "+"
                                 << "00";
    }
    void dial_prefix() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(ToDialPrefix(in), out);
    }

    void hex_to_color_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("color");
        QTest::newRow("lower case") << "ff" << 5;
        QTest::newRow("upper case") << "FF" << 255;
        QTest::newRow("leading zeros kept") << "00FF" << 255;
        QTest::newRow("system colour") << "FF000008" << int(0xFF000008u);
        QTest::newRow("blank") << " FF" << 5;
        QTest::newRow("prefix") << "0xFF" << 5;
        QTest::newRow("empty") << "" << 5;
        QTest::newRow("not hex") << "GG" << 5;
        QTest::newRow("too long") << "1FFFFFFFF" << 5;
    }
    void hex_to_color() {
        QFETCH(QString, text);
        QFETCH(int, color);
        QCOMPARE(HexToColor(text, 5), color);
    }

    void list_flag() {
        const QString xyz = QStringLiteral("\nx\ny\nz");
        QCOMPARE(ListFlag(false, xyz, QStringLiteral("y")), QStringLiteral("\nx"));
        QCOMPARE(ListFlag(false, xyz, QStringLiteral("q")), xyz);
        QCOMPARE(ListFlag(true, xyz, QStringLiteral("y")), xyz);
        QCOMPARE(ListFlag(true, xyz, QStringLiteral("w")), xyz + QStringLiteral("\nw"));
        QCOMPARE(ListFlag(true, QString(), QStringLiteral("a")), QStringLiteral("\na"));
    }

    void small_text_helpers() {
        QCOMPARE(RightText(QStringLiteral("abcdef"), 2), QStringLiteral("ef"));
        QCOMPARE(RightText(QStringLiteral("ab"), 5), QStringLiteral("ab"));
        QCOMPARE(CleanNumber(QStringLiteral(" 123 \"Alpha\"")), QStringLiteral("123"));
        QCOMPARE(CleanNumber(QStringLiteral("  456  ")), QStringLiteral("456"));
        QCOMPARE(SwapNone(-1), -1000000);
        QCOMPARE(SwapNone(-1000000), -1);
        QCOMPARE(SwapNone(3), 3);
        QString list;
        JoinDash(list, QStringLiteral("STS"));
        JoinDash(list, QStringLiteral("CTI"));
        QCOMPARE(list, QStringLiteral("STS-CTI"));
        QCOMPARE(RemoveSpaces(QStringLiteral("192.168.  1.  2")), QStringLiteral("192.168.1.2"));
    }

    void function_caption_data() {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("caption");
        QTest::newRow("short") << false << "DND|Do not disturb" << 0 << "DND";
        QTest::newRow("short no bar") << false << "DND" << 0 << "DND";
        QTest::newRow("short dashes") << false << "---" << 0 << "";
        QTest::newRow("full kind 1") << true << "DND|Do not disturb" << 0x0105 << "T1050 : Do not disturb";
        QTest::newRow("full kind 5") << true << "X|Long" << 0x0500 << "T1054 : Long";
        QTest::newRow("full other kind") << true << "X|Long" << 0x0600 << "Long";
        QTest::newRow("full dashes") << true << "---" << 0 << "";
    }
    void function_caption() {
        QFETCH(bool, full);
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(QString, caption);
        QCOMPARE(FunctionCaption(full, text, code, [](int n) { return QStringLiteral("T%1").arg(n); }),
                 caption);
    }

    void key_filters() {
        const QString typed = QString::fromUtf8("\u00E1\u00E4\u00E9\u0161\u017E\u00C1\u017D\u010D\u0159d");
        QString folded;
        for (QChar c : typed)
            if (auto r = FoldDiacritics(c)) folded += *r;
        // Letters with caron other than s and z pass unchanged.
        QCOMPARE(folded, QString::fromUtf8("aaeszAZ\u010D\u0159d"));
        for (QChar c : QString::fromUtf8("\">?\u00B4\u00B0\u00A8"))
            QVERIFY(!FoldDiacritics(c));
        QString dialled;
        for (QChar c : QStringLiteral("12ab*#cdefg,-+x\b"))
            if (auto r = DialCharFilter(c)) dialled += *r;
        QCOMPARE(dialled, QStringLiteral("12AB*#CDF,-+\b"));
    }

    void fonts_round_trip() {
        TIniFile ini{QString()};
        TFont font;
        ReadFont(ini, font, QStringLiteral("S"), QStringLiteral("F"));
        QCOMPARE(font, TFont());
        WriteFont(ini, font, QStringLiteral("S"), QStringLiteral("F"));
        QVERIFY(!ini.SectionExists(QStringLiteral("S"))); // defaults are not written

        font.name = QStringLiteral("Arial");
        font.size = 12;
        font.color = 0x0000FF;
        font.style = TFont::Bold | TFont::StrikeOut;
        WriteFont(ini, font, QStringLiteral("S"), QStringLiteral("F"));
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("F-Color"), QString()),
                 QStringLiteral("000000FF"));
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("F-Style"), QString()),
                 QStringLiteral("BS"));
        QCOMPARE(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("F-Height"), 0), -16);
        TFont back;
        ReadFont(ini, back, QStringLiteral("S"), QStringLiteral("F"));
        QCOMPARE(back.name, font.name);
        QCOMPARE(back.size, 12);
        QCOMPARE(back.color, 0x0000FF);
        QCOMPARE(back.style, font.style);
        // Going back to defaults deletes the keys again.
        WriteFont(ini, TFont(), QStringLiteral("S"), QStringLiteral("F"));
        QVERIFY(ini.ReadSection(QStringLiteral("S")).isEmpty());
        // The size wins over a height that disagrees.
        ini.LoadFromBytes("[S]\nF-Height=-30\nF-Size=10\nF-Color=zz\n");
        ReadFont(ini, back, QStringLiteral("S"), QStringLiteral("F"));
        QCOMPARE(back.size, 10);
        QCOMPARE(back.color, int(0xFF000008u));
        for (const char* bad : {"FF8", "ff000008", "0000FF"}) {
            ini.LoadFromBytes(QByteArray("[S]\nF-Color=") + bad + "\n");
            ReadFont(ini, back, QStringLiteral("S"), QStringLiteral("F"));
            QCOMPARE(back.color, int(0xFF000008u));
        }
    }

    void version_text_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("release");
        QTest::addColumn<QString>("text");
        QTest::newRow("1.2.8") << 1 << 2 << 8 << "1.02 H";
        QTest::newRow("1.10.0") << 1 << 10 << 0 << "1.10";
        QTest::newRow("2.0.1") << 2 << 0 << 1 << "2.00 A";
        QTest::newRow("unreadable") << 0 << 0 << 0 << "0.00";
    }
    void version_text() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, release);
        QFETCH(QString, text);
        QCOMPARE(VersionText(major, minor, release), text);
    }

    void copy_files() {
        const QString src = home.Path() + QStringLiteral("/src/"),
                      dst = home.Path() + QStringLiteral("/dst/");
        QVERIFY(WriteFile(src + QStringLiteral("a.skn"), QByteArray(12345, 'a')));
        QVERIFY(WriteFile(src + QStringLiteral("b.skx"), "b"));
        QVERIFY(WriteFile(dst + QStringLiteral("a.skn"), "old"));
        CopyFiles(dst, src, QStringLiteral("*.skn"));
        QCOMPARE(ReadFile(dst + QStringLiteral("a.skn")), QByteArray(12345, 'a'));
        QVERIFY(!QFile::exists(dst + QStringLiteral("b.skx")));
        // A missing source leaves the target untouched.
        QVERIFY(!CopyFile(dst + QStringLiteral("a.skn"), src + QStringLiteral("missing")));
        QCOMPARE(ReadFile(dst + QStringLiteral("a.skn")).size(), 12345);
        QFile f(dst + QStringLiteral("a.skn"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        f.seek(100);
        QCOMPARE(FileSize(f), qint64(12345));
        QCOMPARE(f.pos(), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestHelpers)
#include "test_helpers.moc"
