#include "platform/code_page.h"
#include "platform/ini_file.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class TestIniFile : public QObject {
    Q_OBJECT
    TTestHome home;

    static TIniFile Parse(const QByteArray& text) {
        TIniFile ini{QString()};
        ini.LoadFromBytes(text);
        return ini;
    }

private slots:
    // A file that is there but cannot be read (here a folder in its place)
    // reads as empty, says why, and is never written over.
    void unreadable_file_is_not_written_over() {
        const QString path = home.Path() + "/unreadable.ini";
        QVERIFY(QDir().mkpath(path));
        TIniFile ini(path);
        QVERIFY(ini.Existed());
        QVERIFY(!ini.ReadError().isEmpty());
        QCOMPARE(ini.ReadString("Main", "Lang", "eng"), QString("eng"));
        ini.WriteString("Main", "Lang", "cz");
        QVERIFY(!ini.UpdateFile());
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(TIniFile(home.Path() + "/missing.ini").ReadError().isEmpty());
    }

    // The mark stays in front when the file is written again.
    void byte_order_mark_is_kept() {
        TIniFile ini = Parse("\xEF\xBB\xBF[Main]\r\nLang=sk\r\n");
        ini.WriteString("Main", "Lang", "cz");
        QCOMPARE(ini.ToBytes(), QByteArray("\xEF\xBB\xBF[Main]\r\nLang=cz\r\n"));
    }

    void reads_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QByteArray("[Main]\nLang=cz\n") << "Main"
                               << "Lang"
                               << "cz";
        QTest::newRow("case of names") << QByteArray("[mAIN]\nlANG=cz\n") << "Main"
                                       << "Lang"
                                       << "cz";
        QTest::newRow("blanks trimmed") << QByteArray("[ Main ]\n  Lang =  cz  \n") << "Main"
                                        << "Lang"
                                        << "cz";
        QTest::newRow("first key wins") << QByteArray("[Main]\nLang=cz\nLang=de\n") << "Main"
                                        << "Lang"
                                        << "cz";
        QTest::newRow("first section wins") << QByteArray("[Main]\nA=1\n[Main]\nLang=de\n") << "Main"
                                            << "Lang"
                                            << "";
        QTest::newRow("byte order mark in front") << QByteArray("\xEF\xBB\xBF[Main]\r\nLang=sk\r\n") << "Main"
                                                  << "Lang"
                                                  << "sk";
        QTest::newRow("crlf") << QByteArray("[Main]\r\nLang=sk\r\n") << "Main"
                              << "Lang"
                              << "sk";
        QTest::newRow("comment not a key") << QByteArray("[Main]\n;Lang=cz\n") << "Main"
                                           << "Lang"
                                           << "";
        QTest::newRow("quotes kept") << QByteArray("[M]\nV=\"a,b\"\n") << "M"
                                     << "V"
                                     << "\"a,b\"";
        QTest::newRow("equals in value") << QByteArray("[P]\n+420=_=x\n") << "P"
                                         << "+420"
                                         << "_=x";
        QTest::newRow("key before any section") << QByteArray("Lang=cz\n[Main]\n") << "Main"
                                                << "Lang"
                                                << "";
        QTest::newRow("ansi text") << QByteArray("[T]\nC=K\xe8\n") << "T"
                                   << "C" << QString::fromUtf8("K\u010D");
        QTest::newRow("missing header end") << QByteArray("[Main\nLang=cz\n") << "Main"
                                            << "Lang"
                                            << "cz";
    }
    void reads() {
        QFETCH(QByteArray, text);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(Parse(text).ReadString(section, key, QString()), expected);
    }

    void integers_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << QByteArray("42") << 42;
        QTest::newRow("negative") << QByteArray("-11") << -11;
        QTest::newRow("hex 0x") << QByteArray("0x1F") << 31;
        QTest::newRow("hex dollar") << QByteArray("$FF000008") << int(0xFF000008u);
        QTest::newRow("word") << QByteArray("yes") << 7;
        QTest::newRow("trailing junk") << QByteArray("12a") << 7;
        QTest::newRow("empty") << QByteArray("") << 7;
        QTest::newRow("too big") << QByteArray("99999999999") << 7;
    }
    void integers() {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        QCOMPARE(Parse("[S]\nK=" + value + "\n").ReadInteger(QStringLiteral("S"), QStringLiteral("K"), 7),
                 expected);
    }

    void bools() {
        const TIniFile ini = Parse("[S]\nA=1\nB=0\nC=2\nD=x\n");
        QVERIFY(ini.ReadBool(QStringLiteral("S"), QStringLiteral("A"), false));
        QVERIFY(!ini.ReadBool(QStringLiteral("S"), QStringLiteral("B"), true));
        QVERIFY(ini.ReadBool(QStringLiteral("S"), QStringLiteral("C"), false));
        QVERIFY(ini.ReadBool(QStringLiteral("S"), QStringLiteral("D"), true));
        QVERIFY(!ini.ReadBool(QStringLiteral("S"), QStringLiteral("D"), false));
    }

    // Rewriting keeps comments, unknown sections, order and the case of names.
    void round_trip_keeps_the_rest() {
        const QByteArray text = "; my settings\r\n[Main]\r\nLang=cz\r\n; keep me\r\nOther=x\r\n\r\n"
                                "[Unknown]\r\nFoo=\"q\",1\r\n";
        TIniFile ini = Parse(text);
        QCOMPARE(ini.ToBytes(), text);
        ini.WriteString(QStringLiteral("MAIN"), QStringLiteral("lang"), QStringLiteral("de"));
        ini.WriteString(QStringLiteral("Main"), QStringLiteral("New"), QStringLiteral("a,\"b\""));
        ini.WriteString(QStringLiteral("Added"), QStringLiteral("K"), QStringLiteral("v"));
        QCOMPARE(ini.ToBytes(),
                 QByteArray("; my settings\r\n[Main]\r\nlang=de\r\n; keep me\r\nOther=x\r\n"
                            "New=a,\"b\"\r\n\r\n[Unknown]\r\nFoo=\"q\",1\r\n\r\n[Added]\r\nK=v\r\n"));
    }

    void sections_and_erase() {
        TIniFile ini = Parse("[A]\nx=1\ny=2\nx=3\n[Prefixes]\n+420=_\n+=00\n[B]\nz=1\n");
        QCOMPARE(ini.ReadSections(), QStringList({"A", "Prefixes", "B"}));
        QCOMPARE(ini.ReadSection(QStringLiteral("a")), QStringList({"x", "y"}));
        QCOMPARE(ini.ReadSectionValues(QStringLiteral("Prefixes")), QStringList({"+420=_", "+=00"}));
        ini.EraseSection(QStringLiteral("prefixes"));
        QVERIFY(!ini.SectionExists(QStringLiteral("Prefixes")));
        QCOMPARE(ini.ReadString(QStringLiteral("B"), QStringLiteral("z"), QString()), QStringLiteral("1"));
        ini.DeleteKey(QStringLiteral("A"), QStringLiteral("y"));
        QVERIFY(!ini.ValueExists(QStringLiteral("A"), QStringLiteral("y")));
    }

    // A value with a line break cannot smuggle in another key.
    void value_cannot_add_lines() {
        TIniFile ini{QString()};
        ini.WriteString(QStringLiteral("USR"), QStringLiteral("User"), QStringLiteral("bob\r\nPass=x"));
        QVERIFY(!ini.ValueExists(QStringLiteral("USR"), QStringLiteral("Pass")));
        TIniFile back = Parse(ini.ToBytes());
        QVERIFY(!back.ValueExists(QStringLiteral("USR"), QStringLiteral("Pass")));
    }

    void save_is_atomic_and_private() {
        const QString path = home.Path() + QStringLiteral("/s.ini");
        {
            TIniFile ini(path);
            QVERIFY(!ini.Existed());
            ini.SetPrivate(true);
            ini.WriteString(QStringLiteral("USR"), QStringLiteral("Pass"), QStringLiteral("secret"));
            QVERIFY(ini.UpdateFile());
        }
        QCOMPARE(QFile::permissions(path) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A save into a folder that is gone fails and reports it.
        TIniFile lost(home.Path() + QStringLiteral("/no/such/folder/x.ini"));
        lost.WriteString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
        QVERIFY(!lost.UpdateFile());
        // Destruction saves pending writes.
        {
            TIniFile ini(path);
            ini.WriteInteger(QStringLiteral("A"), QStringLiteral("N"), 5);
        }
        QCOMPARE(TIniFile(path).ReadInteger(QStringLiteral("A"), QStringLiteral("N"), 0), 5);
        QCOMPARE(TIniFile(path).ReadString(QStringLiteral("USR"), QStringLiteral("Pass"), QString()),
                 QStringLiteral("secret"));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_ini_file.moc"
