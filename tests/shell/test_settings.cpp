#include "platform/ini_file.h"
#include "platform/instance_name.h"
#include "platform/registry_store.h"
#include "shell/settings.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestSettings : public QObject {
    Q_OBJECT
    TTestHome home;

    static TMainSettings ReadFrom(const QByteArray& text, bool existed, const QString& templateLang = "eng") {
        TIniFile ini{QString()};
        ini.LoadFromBytes(text);
        TMainSettings s;
        s.Read(ini, existed, templateLang);
        return s;
    }

private slots:
    void first_run_defaults() {
        const TMainSettings s = ReadFrom(QByteArray(), false);
        QCOMPARE(s.Lang, QStringLiteral("eng"));
        QCOMPARE(s.Prefixes, QStringList({"+420=_", "+=00", "00420=_"}));
        QCOMPARE(s.Options, 0u);
        QCOMPARE(s.Login.Attr, QStringLiteral("STS-CTI-CMD"));
        QCOMPARE(s.SoundOpen, QStringLiteral("Connect.wav"));
        QCOMPARE(s.Currency, QString::fromUtf8("K\u010D"));
        QCOMPARE(s.OnOff, 20);
        QVERIFY(s.Login.PbxUser);
        QCOMPARE(s.KeyCode("SPK"), 116);
        QCOMPARE(s.KeyCode("VOL-DOWN2"), 109);
        for (bool on : s.MenuEnabled)
            QVERIFY(on);
    }

    void template_gives_only_the_language() {
        const TMainSettings s = ReadFrom("[Main]\nLang=cz\nLocalDBF=1\n", false, "de");
        QCOMPARE(s.Lang, QStringLiteral("de"));
        const TMainSettings t = ReadFrom("[Main]\nLang=cz\n", true, "de");
        QCOMPARE(t.Lang, QStringLiteral("cz"));
    }

    void no_prefixes_section_gives_an_empty_table() {
        QVERIFY(ReadFrom("[Main]\nLang=eng\n", true).Prefixes.isEmpty());
        QCOMPARE(ReadFrom("[Prefixes]\n+421=00421\n", true).Prefixes, QStringList{"+421=00421"});
    }

    void user_type_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("pbx");
        QTest::newRow("PBX") << QByteArray("PBX") << true;
        QTest::newRow("pbx") << QByteArray("pbx") << false;
        QTest::newRow("VELD") << QByteArray("VELD") << false;
        QTest::newRow("other") << QByteArray("x") << false;
    }
    void user_type() {
        QFETCH(QByteArray, type);
        QFETCH(bool, pbx);
        QCOMPARE(ReadFrom("[USR]\nType=" + type + "\n", true).Login.PbxUser, pbx);
    }

    void option_bits_and_bad_values() {
        const TMainSettings s = ReadFrom("[Main]\nRelaxMinimize=1\nRingActivate=2\nNoRelaxActivate=0\n"
                                         "OnlyDisplay=1\nLocalDBF=yes\nHiding=two\n[Phone]\nOnOff=\n",
                                         true);
        QCOMPARE(s.Options, unsigned(OptRelaxMinimize | OptRingActivate | OptOnlyDisplay));
        QCOMPARE(s.Hiding, 0);
        QCOMPARE(s.OnOff, 20);
    }

    // Every written key reads back as written: a value unlike its default
    // survives a write and a read (a key spelled differently on the two
    // sides, or not read at all, comes back as the default).
    void every_written_key_reads_back() {
        struct TUnlikeDefaults {
            void operator()(const QString&, const char*, QString& v, const QString& def,
                            TKeep = TKeep::Written) {
                v = def + "x";
            }
            void operator()(const QString&, const char*, int& v, int def, TKeep = TKeep::Written) {
                v = def + 7;
            }
            void operator()(const QString&, const char*, bool& v, bool def, TKeep = TKeep::Written) {
                v = !def;
            }
            void Bit(const QString&, const char*, unsigned& bits, unsigned bit, bool = false) { bits ^= bit; }
            void Word(const QString&, const char*, bool& v, bool def, const char*, const char*) { v = !def; }
        } unlike;
        TMainSettings s;
        s.Keys(unlike);
        TIniFile first{QString()};
        s.Write(first);
        TMainSettings back;
        back.Read(first, true, QStringLiteral("eng"));
        TIniFile second{QString()};
        back.Write(second);
        QCOMPARE(second.ToBytes(), first.ToBytes());
        QCOMPARE(back.Options, s.Options);
        QCOMPARE(back.Login.User, QStringLiteral("x"));
        // The read-only keys are not written.
        QVERIFY(!first.ValueExists(QStringLiteral("Main"), QStringLiteral("Trace")));
    }

    // Everything documented is written, in the documented order; read-only keys are not.
    void write_order() {
        TMainSettings s =
            ReadFrom("[Main]\nTrace=1\nStableDisp=1\n[USR]\nLine=21\nType=veld\n[Line-21]\nME=777\n", true);
        QVERIFY(s.Trace);
        QCOMPARE(s.ME, QStringLiteral("777"));
        s.Prefixes = {QStringLiteral("+420=_"), QStringLiteral("+=00")};
        TIniFile ini{QString()};
        ini.LoadFromBytes("[Prefixes]\nold=1\n");
        s.Write(ini);
        QCOMPARE(ini.ReadSections(), QStringList({"Main", "Tariff", "Phone", "USR", "Line-21", "Sound",
                                                  "KeyPad", "Menu", "Prefixes"}));
        QCOMPARE(ini.ReadSection(QStringLiteral("Main")),
                 QStringList({"Lang", "RelaxMinimize", "RingActivate", "NoRelaxActivate", "LocalDBF",
                              "OnlyDisplay", "DblClick", "NotWarnForIL", "LastTop", "ShowDest", "Hiding",
                              "ActInDbf", "ChangeFixFce"}));
        QCOMPARE(ini.ReadSection(QStringLiteral("USR")),
                 QStringList({"User", "Pass", "Line", "Attr", "Type"}));
        QCOMPARE(ini.ReadString(QStringLiteral("USR"), QStringLiteral("Type"), QString()),
                 QStringLiteral("VELD"));
        QCOMPARE(ini.ReadSection(QStringLiteral("KeyPad")).size(), 12);
        QCOMPARE(ini.ReadSection(QStringLiteral("Menu")).size(), 6);
        QCOMPARE(ini.ReadSectionValues(QStringLiteral("Prefixes")), s.Prefixes);
        QCOMPARE(ini.ReadString(QStringLiteral("Line-21"), QStringLiteral("ME"), QString()),
                 QStringLiteral("777"));
        // Read back gives the same.
        TMainSettings back;
        back.Read(ini, true, QStringLiteral("eng"));
        QCOMPARE(back.Prefixes, s.Prefixes);
        QVERIFY(!back.Login.PbxUser);
    }

    void instance_names() {
        TRegistry reg;
        QCOMPARE(FindInstanceName(reg, QStringLiteral("/opt/one/")), QStringLiteral("Lindar"));
        QCOMPARE(FindInstanceName(reg, QStringLiteral("/opt/two/")), QStringLiteral("Lindar1"));
        QCOMPARE(FindInstanceName(reg, QStringLiteral("/opt/three/")), QStringLiteral("Lindar2"));
        // Known folders keep their names; on this system a folder that differs
        // only in case is another installation.
        QCOMPARE(FindInstanceName(reg, QStringLiteral("/opt/one/")), QStringLiteral("Lindar"));
        QCOMPARE(FindInstanceName(reg, QStringLiteral("/opt/two/")), QStringLiteral("Lindar1"));
        QCOMPARE(FindInstanceName(reg, QStringLiteral("/OPT/TWO/")), QStringLiteral("Lindar3"));
        QCOMPARE(FindInstanceName(reg, QStringLiteral("/opt/two/")), QStringLiteral("Lindar1"));
        // A moved copy is a new installation.
        QCOMPARE(FindInstanceName(reg, QStringLiteral("/home/u/moved/")), QStringLiteral("Lindar4"));
        // Values whose data is not "Lindar<n>" count as 0.
        QVERIFY(reg.OpenKey(QString::fromLatin1(kRegistryKey), true));
        QVERIFY(reg.WriteString(QStringLiteral("/x/"), QStringLiteral("Something")));
        reg.CloseKey();
        QCOMPARE(FindInstanceName(reg, QStringLiteral("/y/")), QStringLiteral("Lindar5"));
    }

    void registry_error_gives_an_empty_name() {
        TRegistry reg;
        reg.fileName = home.Path() + QStringLiteral("/blocked/registry.ini");
        QVERIFY(WriteFile(home.Path() + QStringLiteral("/blocked"), "a file where a folder should be"));
        QCOMPARE(FindInstanceName(reg, QStringLiteral("/opt/one/")), QString());
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
