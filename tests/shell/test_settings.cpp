#include "platform/ini_file.h"
#include "platform/instance_name.h"
#include "platform/registry_store.h"
#include "shell/settings.h"
#include "shell/settings_rules.h"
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
                                                  "KeyPad", "Menu", "Selection", "Directory", "Prefixes"}));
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

    // Activating the window on every call state forces it on ringing; turning
    // the first off leaves the second as it was.
    void ring_activation_is_forced_data() {
        QTest::addColumn<bool>("ring");
        QTest::addColumn<bool>("noRelax");
        QTest::addColumn<bool>("ringShown");
        QTest::addColumn<bool>("ringEnabled");
        QTest::newRow("neither") << false << false << false << true;
        QTest::newRow("ring only") << true << false << true << true;
        QTest::newRow("every state, ring off in the file") << false << true << true << false;
        QTest::newRow("both") << true << true << true << false;
    }
    void ring_activation_is_forced() {
        QFETCH(bool, ring);
        QFETCH(bool, noRelax);
        QFETCH(bool, ringShown);
        QFETCH(bool, ringEnabled);
        TSettingsEdit e;
        e.RingActivate = ring;
        e.NoRelaxActivate = noRelax;
        TSettingsRules r(e);
        QCOMPARE(r.Values().RingActivate, ringShown);
        QCOMPARE(r.RingActivateEnabled(), ringEnabled);
        // While forced, unticking does nothing.
        r.SetRingActivate(false);
        QCOMPARE(r.Values().RingActivate, ringShown && !ringEnabled);
        // Ticking "every state" forces it; unticking that keeps the tick and frees it.
        r.SetNoRelaxActivate(true);
        QVERIFY(r.Values().RingActivate);
        QVERIFY(!r.RingActivateEnabled());
        r.SetNoRelaxActivate(false);
        QVERIFY(r.Values().RingActivate);
        QVERIFY(r.RingActivateEnabled());
        r.SetRingActivate(false);
        QVERIFY(!r.Values().RingActivate);
    }

    // The "Minimize to" list has its last item only with the local phone
    // book, and the choice is always an item of the list.
    void minimize_to_list_data() {
        QTest::addColumn<int>("hiding");
        QTest::addColumn<bool>("localDbf");
        QTest::addColumn<QString>("steps"); // d: phone book off, D: on, 0-3: choose
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("pagesEnabled");
        QTest::newRow("with dbf, item 3") << 3 << true << "" << 4 << 3 << true;
        QTest::newRow("item 3 without dbf opens as tray info") << 3 << false << "" << 3 << 2 << false;
        QTest::newRow("dbf off takes item 3 away") << 3 << true << "d" << 3 << 2 << false;
        QTest::newRow("dbf off and on gives it back") << 3 << true << "dD" << 4 << 3 << true;
        QTest::newRow("a choice meanwhile stays") << 3 << true << "d1D" << 4 << 1 << false;
        QTest::newRow("item 3 cannot be chosen without dbf") << 0 << false << "3" << 3 << 0 << false;
        QTest::newRow("dbf on makes item 3 choosable") << 0 << false << "D3" << 4 << 3 << true;
        QTest::newRow("other items keep their place") << 1 << true << "dD" << 4 << 1 << false;
        QTest::newRow("a value out of range shows the task bar") << 7 << true << "" << 4 << 0 << false;
        QTest::newRow("negative") << -1 << false << "" << 3 << 0 << false;
    }
    void minimize_to_list() {
        QFETCH(int, hiding);
        QFETCH(bool, localDbf);
        QFETCH(QString, steps);
        QFETCH(int, count);
        QFETCH(int, chosen);
        QFETCH(bool, pagesEnabled);
        TSettingsEdit e;
        e.Hiding = hiding;
        e.LocalDBF = localDbf;
        TSettingsRules r(e);
        for (QChar c : steps) {
            if (c == u'd' || c == u'D')
                r.SetLocalDbf(c == u'D');
            else
                r.SetHiding(c.digitValue());
        }
        QCOMPARE(r.MinimizeItemCount(), count);
        QCOMPARE(r.Values().Hiding, chosen);
        QVERIFY(r.Values().Hiding < r.MinimizeItemCount());
        QCOMPARE(r.PhoneBookChoiceVisible(), r.Values().LocalDBF);
        QCOMPARE(r.PhoneBookChoiceEnabled(), pagesEnabled);
        // What OK stores is what is chosen.
        TMainSettings s;
        r.Values().StoreIn(s);
        QCOMPARE(s.Hiding, chosen);
    }

    // A hot key may not be another hot key, a command's shortcut or a dialling key.
    void hot_key_clashes_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("reserved");
        QTest::newRow("a free key") << 0 << 0x71 << -1 << -1;
        QTest::newRow("its own key again") << 0 << 116 << -1 << -1;
        QTest::newRow("the other speaker key") << 0 << 110 << 6 << -1;
        QTest::newRow("speed dial, not on the page") << 1 << 121 << 5 << -1;
        QTest::newRow("the same key with Ctrl is free") << 0 << (117 | 0x4000) << -1 << -1;
        QTest::newRow("a menu shortcut") << 0 << (0x48 | 0x4000) << -1 << 0;
        QTest::newRow("no key never clashes") << 0 << 0 << -1 << -1;
    }
    void hot_key_clashes() {
        QFETCH(int, index);
        QFETCH(int, code);
        QFETCH(int, key);
        QFETCH(int, reserved);
        TSettingsRules r(TSettingsEdit::Of(TMainSettings()));
        r.SetReserved({{0x48 | 0x4000, QStringLiteral("History")}});
        const TSettingsRules::TClash clash = r.SetKey(index, code);
        QCOMPARE(clash.key, key);
        QCOMPARE(clash.reserved, reserved);
        // A refused key leaves the old one; a taken one is stored.
        QCOMPARE(r.Values().KeyPad[size_t(index)], clash.Any() ? TMainSettings().KeyPad[index] : code);
    }

    void dialling_keys_are_reserved() {
        const QList<int> dial = TSettingsRules::DialKeyCodes();
        for (int code : {0x30, 0x39, 0x33 | 0x2000, 0x60, 0x69, 0x6A})
            QVERIFY2(dial.contains(code), qPrintable(QString::number(code, 16)));
        for (int code : {0x46, 0x6B, 0x6D, 0x6E, 0x30 | 0x4000})
            QVERIFY2(!dial.contains(code), qPrintable(QString::number(code, 16)));
    }

    void outside_line_prefix_takes_dial_characters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("fromFile");
        QTest::newRow("digit") << "0" << true << "0";
        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("star and hash") << "*9#" << true << "*9#";
        QTest::newRow("space") << "0 " << false << "0";
        QTest::newRow("letter") << "9a" << false << "9";
        QTest::newRow("other digits") << QString::fromUtf8("\u0661") << false << "";
    }
    void outside_line_prefix_takes_dial_characters() {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(QString, fromFile);
        TSettingsRules r(TSettingsEdit::Of(TMainSettings()));
        QCOMPARE(r.SetToPstn(text), taken);
        QCOMPARE(r.Values().ToPSTN, taken ? text : QStringLiteral("0"));
        // A value from the file keeps its dial characters only.
        TSettingsEdit e;
        e.ToPSTN = text;
        QCOMPARE(TSettingsRules(e).Values().ToPSTN, fromFile);
    }

    // Texts that go into the settings file keep no line break.
    void texts_keep_no_line_breaks() {
        TSettingsRules r(TSettingsEdit::Of(TMainSettings()));
        r.SetCurrency(QStringLiteral("K\u010D\n[USR]\nPass=x"));
        r.SetSound(TSettingsEdit::SoundStart, QStringLiteral("a\r\nb.wav\t"));
        QCOMPARE(r.Values().Currency, QStringLiteral("K\u010D[USR]Pass=x"));
        QCOMPARE(r.Values().Sounds[TSettingsEdit::SoundStart], QStringLiteral("ab.wav"));
    }

    // The lines of the Set menu the session decides stay as the session set
    // them; the others take their ticks.
    void menu_lines() {
        TMainSettings s;
        s.MenuEnabled[0] = false; // language, unticked in the file
        s.MenuEnabled[4] = false; // ME, turned off by the session
        TSettingsRules r(TSettingsEdit::Of(s));
        QVERIFY(!r.MenuLineTicked(0));
        QVERIFY(r.MenuLineTicked(4)); // shown ticked, and cannot change
        for (int i = 0; i < TMainSettings::kMenuCount; ++i) {
            QCOMPARE(TSettingsRules::MenuLineLocked(i), i >= 3);
            r.SetMenuLine(i, i % 2 == 0);
        }
        QCOMPARE(r.MenuLineTicked(3), true);
        r.Values().StoreIn(s);
        QCOMPARE(std::vector<bool>(s.MenuEnabled, s.MenuEnabled + 6),
                 (std::vector<bool>{true, false, true, true, false, true}));
        QCOMPARE(TSettingsRules::MenuLineText(QStringLiteral("&Volumes && tones")),
                 QStringLiteral("Volumes && tones"));
    }

    // OK stores every value of the dialog; without it the settings stay.
    void ok_against_cancel() {
        TMainSettings before;
        before.Login.User = QStringLiteral("demo");
        TSettingsRules r(TSettingsEdit::Of(before));
        r.SetLocalDbf(true);
        r.SetHiding(3);
        r.SetActInDbf(1);
        r.SetRelaxMinimize(true);
        r.SetShowDest(true);
        r.SetOnlyDisplay(true);
        r.SetDblClick(true);
        r.SetTariff(true);
        r.SetToPstn(QStringLiteral("9"));
        r.SetCurrency(QStringLiteral("EUR"));
        r.SetDelimiter(QStringLiteral("."));
        r.SetSound(TSettingsEdit::SoundEnd, QStringLiteral("Exit.wav"));
        QVERIFY(!r.SetKey(0, 0x71).Any());
        TMainSettings cancelled = before; // the dialog's values are never stored
        TMainSettings ok = before;
        r.Values().StoreIn(ok);
        TIniFile a{QString()}, b{QString()};
        cancelled.Write(a);
        before.Write(b);
        QCOMPARE(a.ToBytes(), b.ToBytes());
        QCOMPARE(ok.Options, unsigned(OptLocalDBF | OptRelaxMinimize | OptOnlyDisplay));
        QCOMPARE(ok.Hiding, 3);
        QCOMPARE(ok.ActInDbf, 1);
        QVERIFY(ok.ShowDest && ok.DblClick && ok.Login.Tariff);
        QCOMPARE(ok.ToPSTN, QStringLiteral("9"));
        QCOMPARE(ok.Currency, QStringLiteral("EUR"));
        QCOMPARE(ok.Delimiter, QStringLiteral("."));
        QCOMPARE(ok.SoundEnd, QStringLiteral("Exit.wav"));
        QCOMPARE(ok.KeyCode("SPK"), 0x71);
        QCOMPARE(ok.Login.User, QStringLiteral("demo"));
    }

    // The dialog's save writes its keys and leaves the login and the line's own section.
    void written_keys_of_the_dialog() {
        TMainSettings s;
        s.Login.Line = QStringLiteral("21");
        s.Login.Pass = QStringLiteral("secret");
        s.ME = QStringLiteral("777");
        s.SetOption(OptNoRelaxActivate, true);
        s.Hiding = 2;
        s.KeyPad[0] = 0x71;
        TIniFile ini{QString()};
        ini.LoadFromBytes("[USR]\nUser=old\n[Skin]\nHome=x\n");
        s.WriteEdited(ini);
        QCOMPARE(ini.ReadSections(), QStringList({"USR", "Skin", "Main", "Tariff", "Phone", "Sound", "KeyPad",
                                                  "Menu", "Selection", "Directory"}));
        QCOMPARE(ini.ReadSection(QStringLiteral("USR")), QStringList{"User"});
        QCOMPARE(ini.ReadString(QStringLiteral("USR"), QStringLiteral("User"), QString()),
                 QStringLiteral("old"));
        QCOMPARE(ini.ReadString(QStringLiteral("Main"), QStringLiteral("NoRelaxActivate"), QString()),
                 QStringLiteral("1"));
        QCOMPARE(ini.ReadString(QStringLiteral("Main"), QStringLiteral("Hiding"), QString()),
                 QStringLiteral("2"));
        QCOMPARE(ini.ReadString(QStringLiteral("KeyPad"), QStringLiteral("SPK"), QString()),
                 QStringLiteral("113"));
        QCOMPARE(ini.ReadSection(QStringLiteral("Tariff")),
                 QStringList({"Enabled", "Currency", "Delimiter"}));
        QCOMPARE(ini.ReadSection(QStringLiteral("Sound")),
                 QStringList({"Start", "End", "Open", "Close", "Ring"}));
        // Read back, the dialog's values are the same.
        TMainSettings back;
        back.Read(ini, true, QStringLiteral("eng"));
        QCOMPARE(back.Options, s.Options);
        QCOMPARE(back.KeyCode("SPK"), 0x71);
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
