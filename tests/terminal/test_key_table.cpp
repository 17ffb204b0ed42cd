#include "common/texts.h"
#include "terminal/lamp.h"
#include "terminal/pbx.h"

#include <QtTest>

namespace {

// Keys 0..count-1 as "kind.param" words.
QString KeysText(const TLine& line, int count) {
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QString("%1.%2").arg(line.Keys[i].Kind).arg(line.Keys[i].Param);
    return words.join(' ');
}

// Expected layouts are spelled with these: DSS keys and function keys.
QString Dss(std::initializer_list<int> params) {
    QStringList words;
    for (int p : params)
        words << QString("1.%1").arg(p);
    return words.join(' ');
}
QString DssRange(int from, int to) {
    QStringList words;
    for (int p = from; p <= to; ++p)
        words << QString("1.%1").arg(p);
    return words.join(' ');
}
QString Fn(std::initializer_list<int> functions) {
    QStringList words;
    for (int f : functions)
        words << QString("2.%1").arg(f);
    return words.join(' ');
}
QString Empty(int count) {
    return QStringList(count, "0.0").join(' ');
}
QString Join(std::initializer_list<QString> parts) {
    QStringList words;
    for (const QString& p : parts)
        if (!p.isEmpty()) words << p;
    return words.join(' ');
}

// Extension lines IL1..IL<lines>, then the given trunk ports.
void LoadPorts(TPBX& pbx, int lines, const QStringList& others) {
    pbx.AddPortInfo("SYS", "", "", "", "", "", -1);
    for (int i = 1; i <= lines; ++i)
        pbx.AddPortInfo("SYS", QString("IL%1").arg(i), "SYS", "CEC", QString::number(20 + i), "", 1);
    for (const QString& p : others)
        pbx.AddPortInfo("SYS", p, "", "", "", "", -1);
}

const QStringList kTrunks{"CO1", "CO2", "CO3", "GS1", "GS2", "IS1", "IS2", "IS3", "IS4", "IS5"};

QList<int> Codes(const TCodeList& list) {
    QList<int> codes;
    for (const TNamedCode& c : list)
        codes << c.Code;
    return codes;
}

} // namespace

class TestKeyTable : public QObject {
    Q_OBJECT

private slots:
    void init() {
        SetTextProvider([](int n) { return QString("T%1").arg(n); });
    }
    void cleanup() { SetTextProvider(nullptr); }

    void dss_data() {
        QTest::addColumn<QString>("dss");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("back");
        QTest::newRow("two keys") << "0101020F" << 2 << "1.1 2.15"
                                  << "0101020F";
        QTest::newRow("empty") << "" << 0 << ""
                               << "";
        QTest::newRow("lower case") << "0a0bffff" << 2 << "10.11 255.255"
                                    << "0A0BFFFF";
        QTest::newRow("bad group is kind 0") << "01XY0203" << 2 << "0.0 2.3"
                                             << "00000203";
        QTest::newRow("signs are no digits") << "+1010203" << 2 << "0.0 2.3"
                                             << "00000203";
        QTest::newRow("partial group") << "010102" << 2 << "1.1 0.0"
                                       << "01010000";
        QTest::newRow("trailing empty keys kept") << "02190000" << 2 << "2.25 0.0"
                                                  << "02190000";
    }
    void dss() {
        QFETCH(QString, dss);
        QFETCH(int, count);
        QFETCH(QString, keys);
        QFETCH(QString, back);
        TLine line;
        line.SetDssText("0505050505050505");
        line.SetDssText(dss);
        QCOMPARE(line.KeyCount, count);
        QCOMPARE(KeysText(line, count), keys);
        QCOMPARE(line.Keys[count], TKey{}); // the previous table is gone
        QCOMPARE(line.DssText(), back);
    }

    void dssBeyondTable() {
        TLine line;
        line.SetDssText(QString("0201").repeated(TLine::kKeyCount + 30));
        QCOMPARE(line.KeyCount, TLine::kKeyCount);
        QCOMPARE(line.DssText(), QString("0201").repeated(TLine::kKeyCount));
    }

    void keyCodes() {
        TLine line;
        line.SetKeyCode(5, 0x020F);
        QCOMPARE(line.KeyCount, 6);
        QCOMPARE(line.KeyCode(5), 0x020F);
        QCOMPARE(line.KeyCode(6), 0);
        line.SetKeyCode(2, 0x0103);
        line.SetKeyCode(5, 0x0007); // kind 0: no longer counts
        QCOMPARE(line.KeyCount, 3);
        QCOMPARE(line.KeyCode(5), 0);
        line.SetKeyCode(TLine::kKeyCount, 0x0201);
        line.SetKeyCode(-1, 0x0201);
        QCOMPARE(line.KeyCount, 3);
        QCOMPARE(line.KeyCode(-1), 0);
        line.SetKeyCode(3, 0x0201);
        line.SetKeyCode(111, 0x0500);
        QCOMPARE(line.KeyCount, 112);
        line.ClearKeys(3);
        QCOMPARE(line.KeyCount, 0);
        QCOMPARE(line.Keys[2], (TKey{1, 3}));
        QCOMPARE(line.Keys[3], TKey{});
        QCOMPARE(line.Keys[111], TKey{});
    }

    void flags_data() {
        QTest::addColumn<QString>("flg");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("flags2");
        QTest::newRow("substring test") << "DNDX-REM"
                                        << "REM-DND" << 0x01 << 0x01;
        QTest::newRow("none") << ""
                              << "" << 0 << 0;
        QTest::newRow("every token, reversed")
            << "SNA-BLK-LCK-DND-NRD-CAC-UMV-ARP-AHS-CHS-CPT-REM"
            << "REM-CPT-CHS-AHS-ARP-UMV-CAC-NRD-DND-LCK-BLK-SNA" << 0xFF << 0x1D;
        QTest::newRow("run together") << "SNAARP"
                                      << "ARP-SNA" << 0x10 << 0x10;
        QTest::newRow("case sensitive") << "rem-dnd"
                                        << "" << 0 << 0;
    }
    void flags() {
        QFETCH(QString, flg);
        QFETCH(QString, text);
        QFETCH(int, flags);
        QFETCH(int, flags2);
        TLine line;
        line.SetFlagsFromText("CPT-LCK"); // cleared by the next text unless named
        line.SetFlagsFromText(flg);
        QCOMPARE(line.FlagsText(), text);
        QCOMPARE(int(line.Flags), flags);
        QCOMPARE(int(line.Flags2), flags2);
    }

    void tones_data() {
        QTest::addColumn<QString>("tones");
        QTest::addColumn<QString>("result");
        QTest::newRow("bad field left") << "1-2-x-4"
                                        << "1-2-12-4-14-15-16-17-18";
        QTest::newRow("empty") << ""
                               << "10-11-12-13-14-15-16-17-18";
        QTest::newRow("one") << "5"
                             << "5-11-12-13-14-15-16-17-18";
        QTest::newRow("more than nine") << "1-2-3-4-5-6-7-8-9-10-11"
                                        << "1-2-3-4-5-6-7-8-9";
        QTest::newRow("empty field") << "1--3"
                                     << "1-11-3-13-14-15-16-17-18";
        QTest::newRow("leading dash") << "-5"
                                      << "10-5-12-13-14-15-16-17-18";
        QTest::newRow("dash is no sign") << "-1--2"
                                         << "10-1-12-2-14-15-16-17-18";
    }
    void tones() {
        QFETCH(QString, tones);
        QFETCH(QString, result);
        TLine line;
        for (int i = 0; i < TLine::kToneCount; ++i)
            line.Tones[i] = 10 + i;
        line.SetTonesFromText(tones);
        QCOMPARE(line.TonesText(), result);
    }

    void setBodyRoundTrip() {
        TSysInfo info;
        info.Dss = "0101020F0500";
        info.Flg = "ARP-DND-SNA";
        info.Key = 3;
        info.LCD = 4;
        info.SPK = 5;
        info.Ringer = 6;
        info.Head = 7;
        info.Hand = -1;
        info.Tones = "1-2-3-4-5-6-7-8-9";
        TLine line;
        line.ApplySysInfoValues(info);
        const TAttributes body = line.SysInfoBody();
        const TAttributes expected{{"Dss", "0101020F0500"},
                                   {"Flg", "ARP-DND-SNA"},
                                   {"Key", "3"},
                                   {"LCD", "4"},
                                   {"SPK", "5"},
                                   {"Ringer", "6"},
                                   {"Head", "7"},
                                   {"Hand", "-1"},
                                   {"Tones", "1-2-3-4-5-6-7-8-9"}};
        QCOMPARE(body, expected);
        // Read back, the body gives the same line.
        TSysInfo again;
        again.Dss = body[0].Value;
        again.Flg = body[1].Value;
        again.Key = body[2].Value.toInt();
        again.LCD = body[3].Value.toInt();
        again.SPK = body[4].Value.toInt();
        again.Ringer = body[5].Value.toInt();
        again.Head = body[6].Value.toInt();
        again.Hand = body[7].Value.toInt();
        again.Tones = body[8].Value;
        TLine other;
        other.ApplySysInfoValues(again);
        QCOMPARE(other.SysInfoBody(), body);
        QCOMPARE(other.Keys, line.Keys);
    }

    void catalogue_data() {
        QTest::addColumn<bool>("arp");
        QTest::addColumn<bool>("small");
        QTest::newRow("plain") << false << false;
        QTest::newRow("ARP") << true << false;
        QTest::newRow("small model") << false << true;
        QTest::newRow("ARP on a small model") << true << true;
    }
    void catalogue() {
        QFETCH(bool, arp);
        QFETCH(bool, small);
        TPBX pbx;
        pbx.AddPortInfo(small ? "TAVO" : "BRAM", "", "", "", "", "", -1);
        pbx.AddPortInfo("", "IL1", "SYS", "", "21", "Anna", 1);
        pbx.AddPortInfo("", "IL2", "SYS", "", "", "Bob", 1);
        pbx.AddPortInfo("", "CO3", "", "", "90", "", -1);
        pbx.AddPortInfo("", "XX1", "", "", "", "", -1); // no code: not offered
        pbx.Line.SetFlag(TLineFlag::ARP, arp);
        pbx.PersonalNames = [] { return QStringList{"Mum", "", "Office"}; };
        pbx.CommonNames = [] {
            QStringList names(250, QString());
            names[199] = "Last";
            names[200] = "Beyond";
            return names;
        };
        pbx.BuildCatalogue();

        QList<int> codes{256 + 0, 256 + 1, 256 + 0x82};
        QStringList texts{"21", "IL2", "CO3"};
        const int functions[] = {0, 1, 2, 12, 13, 16, 14, 15, 17, 18, 19, 20, 31, 39};
        const int functionTexts[] = {120000, 120001, 120002, 120003, 120004, 120006, 120005,
                                     120007, 120008, 120009, 120010, 120011, 120014, 120015};
        for (int i = 0; i < 14; ++i) {
            codes << 512 + functions[i];
            texts << QString("T%1").arg(functionTexts[i]);
        }
        for (int f = 21; f <= 30; ++f) {
            codes << 512 + f;
            texts << QString("T%1").arg(121000 + f - 21);
        }
        for (int f = 32; f <= 38; ++f) {
            codes << 512 + f;
            texts << QString("T%1").arg(121011 + f - 32);
        }
        for (int n = 1; n <= 8; ++n) {
            codes << 512 + 3 + n;
            texts << QString("T120012%1").arg(n);
        }
        if (arp) {
            codes << 512 + 3;
            texts << "T120013";
        }
        QList<int> offered;
        for (int f = 0; f <= 53; ++f)
            offered << f;
        offered << 55 << 59 << 68;
        for (int f = 73; f <= 108; ++f)
            offered << f;
        offered << 111 << 112 << 114;
        for (int f = 116; f <= 124; ++f)
            offered << f;
        const QList<int> never{27, 35, 36, 49, 53, 72, 101, 102, 103, 108, 112, 114};
        const QList<int> missingOnSmall{23, 25, 29, 106, 107, 111};
        for (int f : offered) {
            if (never.contains(f) || (small && missingOnSmall.contains(f))) continue;
            codes << 1280 + f;
            texts << QString("T%1").arg(6200 + f);
            if (f == 24) {
                codes << 1280 + 72;
                texts << "T6272";
            }
        }
        codes << 768 + 0 << 768 + 2 << 1024 + 199;
        texts << "Mum"
              << "Office"
              << "Last";

        QCOMPARE(Codes(pbx.Catalogue), codes);
        QStringList gotTexts;
        for (const TNamedCode& c : pbx.Catalogue)
            gotTexts << c.Text;
        QCOMPARE(gotTexts, texts);
    }

    void keyLabel_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("label");
        QTest::newRow("port") << 256 + 0 << "21";
        QTest::newRow("cut at bar") << 512 + 0 << "Short";
        QTest::newRow("feature") << 1280 + 0 << "T6200";
        QTest::newRow("not in catalogue") << 256 + 7 << "";
        QTest::newRow("kind 0 with a param") << 0x0005 << "";
    }
    void keyLabel() {
        QFETCH(int, code);
        QFETCH(QString, label);
        SetTextProvider(
            [](int n) { return n == 120000 ? QString("Short|Long text") : QString("T%1").arg(n); });
        TPBX pbx;
        pbx.AddPortInfo("SYS", "", "", "", "", "", -1);
        pbx.AddPortInfo("SYS", "IL1", "SYS", "", "21", "A", 1);
        pbx.BuildCatalogue();
        pbx.Line.Keys[3] = {uint8_t(code >> 8), uint8_t(code & 0xFF)};
        pbx.Line.KeyCount = 4;
        QCOMPARE(pbx.KeyLabel(3), label);
        QCOMPARE(pbx.KeyLabel(-1), QString());
        QCOMPARE(pbx.KeyLabel(TLine::kKeyCount), QString());
    }

    void applySysInfo_data() {
        QTest::addColumn<QString>("act");
        QTest::addColumn<QString>("dsc");
        QTest::addColumn<QString>("flg");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("terminal");
        QTest::newRow("flags only") << "CHG"
                                    << "CEC: 00"
                                    << "ARP" << false << 5;
        QTest::newRow("new module") << "CHG"
                                    << "CEC: 16"
                                    << "" << true << 5;
        QTest::newRow("new terminal") << "GET"
                                      << "CEN: 00"
                                      << "ARP" << true << 4;
        QTest::newRow("other act") << "SET"
                                   << "CEN: 16"
                                   << "ARP" << false << 5;
    }
    void applySysInfo() {
        QFETCH(QString, act);
        QFETCH(QString, dsc);
        QFETCH(QString, flg);
        QFETCH(bool, changed);
        QFETCH(int, terminal);
        TPBX pbx;
        pbx.AddPortInfo("SYS", "", "", "", "", "", -1);
        pbx.AddPortInfo("SYS", "IL1", "SYS", "CEC: 00", "21", "A", 1);
        pbx.OpenLine(1, 0, false, true);
        pbx.BuildCatalogue();
        QCOMPARE(int(pbx.Line.Terminal), 5);
        TSysInfo info;
        info.Dss = "0217";
        info.Flg = flg;
        info.Dsc = dsc;
        QCOMPARE(pbx.ApplySysInfo(act, info), changed);
        QCOMPARE(int(pbx.Line.Terminal), terminal);
        const bool applied = act != "SET";
        QCOMPARE(pbx.Line.KeyCount, applied ? 1 : 0);
        QCOMPARE(pbx.Ports[0].Dsc, applied ? dsc : QString("CEC: 00"));
        QCOMPARE(Codes(pbx.Catalogue).contains(512 + 3), applied && flg.contains("ARP"));
    }

    void sysInfoWithoutOwnPort() {
        TPBX pbx;
        pbx.AddPortInfo("SYS", "", "", "", "", "", -1);
        pbx.AddPortInfo("SYS", "IL1", "SYS", "CEC: 00", "21", "A", 1);
        TSysInfo info;
        info.Dsc = "CEN";
        pbx.ApplySysInfo("GET", info);
        QCOMPARE(pbx.Ports[0].Dsc, QString("CEC: 00"));
        QCOMPARE(int(pbx.Line.Terminal), 255);
    }

    void layouts_data() {
        QTest::addColumn<int>("terminal");
        QTest::addColumn<int>("ext0");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("trunks");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("keys");
        const QString fns = Fn({21, 30, 22, 27, 24, 26, 23, 28, 25, 21, 24, 26, 23, 32, 28, 36});
        const QString director = Fn({15, 12, 13, 2}), oper = Fn({4, 14, 16, 1});
        const QString kept = QStringList(20, "3.9").join(' '); // keys 3-22 as filled below
        QTest::newRow("default H") << 0 << 0 << 20 << kTrunks << "default" << 16 << DssRange(0, 15);
        QTest::newRow("default H few lines")
            << 0 << 0 << 3 << kTrunks << "default" << 16 << Join({DssRange(0, 2), Empty(13)});
        QTest::newRow("default FCI") << 3 << 0 << 20 << kTrunks << "default" << 20
                                     << Join({DssRange(0, 15), Dss({0xE0, 0xE2, 0xE4, 0xA0})});
        QTest::newRow("default FCI lines only")
            << 3 << 0 << 18 << QStringList() << "default" << 18 << DssRange(0, 17);
        QTest::newRow("default system terminal")
            << 5 << 0 << 20 << kTrunks << "default" << 51
            << Join({fns, Dss({0, 6, 1, 5, 2, 4, 3}), DssRange(0, 15), Dss({0xE0, 0xE2, 0xE4, 0xA0, 0xA1}),
                     Dss({0x80, 0x81, 0x82}), DssRange(16, 19)});
        QTest::newRow("default system terminal few lines")
            << 4 << 0 << 3 << QStringList{"CO1"} << "default" << 27
            << Join({fns, "1.0 0.6 1.1 0.5 1.2 0.4 0.3", DssRange(0, 2), Dss({0x80})});
        QTest::newRow("default unknown terminal")
            << 255 << 0 << 20 << kTrunks << "default" << 3 << "5.1 5.2 5.3";
        QTest::newRow("director H") << 0 << 0 << 20 << kTrunks << "director" << 16
                                    << Join({DssRange(0, 7), Empty(3), director, Fn({0})});
        QTest::newRow("operator FCI few lines")
            << 3 << 0 << 2 << kTrunks << "operator" << 16 << Join({DssRange(0, 1), Empty(9), oper, Fn({0})});
        QTest::newRow("director system terminal")
            << 5 << 0 << 20 << kTrunks << "director" << 39
            << Join({"5.1 5.2 5.3", kept, DssRange(0, 7), Empty(3), director, Fn({0})});
        QTest::newRow("director system terminal without lines")
            << 5 << 0 << 0 << QStringList() << "director" << 39
            << Join({"5.1 5.2 5.3", kept, Empty(11), director, Fn({0})});
        QTest::newRow("default H without lines")
            << 0 << 0 << 0 << QStringList() << "default" << 16 << Empty(16);
        QTest::newRow("operator with 90-key module")
            << 6 << 2 << 5 << kTrunks << "operator" << 41
            << Join({"5.1 5.2 5.3", kept, DssRange(0, 4), Empty(8), oper, Fn({0})});
        QTest::newRow("operator unknown terminal")
            << 255 << 0 << 20 << kTrunks << "operator" << 3 << "5.1 5.2 5.3";
    }
    void layouts() {
        QFETCH(int, terminal);
        QFETCH(int, ext0);
        QFETCH(int, lines);
        QFETCH(QStringList, trunks);
        QFETCH(QString, layout);
        QFETCH(int, count);
        QFETCH(QString, keys);
        TPBX pbx;
        LoadPorts(pbx, lines, trunks);
        pbx.Line.Terminal = uint8_t(terminal);
        pbx.Line.Ext[0] = uint8_t(ext0);
        // Something in every key first, so the test sees what is cleared.
        pbx.Line.SetDssText("050105020503" + QString("0309").repeated(TLine::kKeyCount - 3));
        pbx.Line.KeyCount = 3;
        if (layout == "default")
            pbx.LoadDefaultKeys();
        else if (layout == "director")
            pbx.LoadDirectorKeys();
        else
            pbx.LoadOperatorKeys();
        QCOMPARE(pbx.Line.KeyCount, count);
        QCOMPARE(KeysText(pbx.Line, count), keys);
        if (terminal != 255) {
            const int from = qMax(count, 23);
            QCOMPARE(KeysText(pbx.Line, TLine::kKeyCount).section(' ', from), Empty(TLine::kKeyCount - from));
        }
    }

    void destinationText_data() {
        QTest::addColumn<QString>("dest");
        QTest::addColumn<QString>("text");
        QTest::newRow("operator") << "OPER"
                                  << "T1100";
        QTest::newRow("mail") << "MAIL"
                              << "T1101";
        QTest::newRow("group") << "GRP2"
                               << "T11022";
        QTest::newRow("trunk") << "TRK12"
                               << "T110312";
        QTest::newRow("VTS") << "VTS"
                             << "T1104123";
        QTest::newRow("ARS") << "ARS7"
                             << "T11057:123";
        QTest::newRow("ARS without digit") << "ARS"
                                           << "T1105:123";
        QTest::newRow("whole word only") << "OPERX"
                                         << "OPERX";
        QTest::newRow("VTS whole") << "VTS1"
                                   << "VTS1";
        QTest::newRow("number") << "25"
                                << "25";
        QTest::newRow("none") << "-"
                              << "-";
    }
    void destinationText() {
        QFETCH(QString, dest);
        QFETCH(QString, text);
        TLine line;
        line.SetForwarding(dest, "OPER", "GRP1", "123", "MAIL", "25");
        QCOMPARE(line.DestinationText(dest), text);
        QCOMPARE(line.ForwardingText(0), text);
        QCOMPARE(line.ForwardingText(1), QString("T1100"));
        QCOMPARE(line.ForwardingText(2), QString("25"));
        QCOMPARE(line.ForwardingText(3), QString("T1101"));
        QCOMPARE(line.ForwardingText(4), QString("GRP1")); // as stored
        QCOMPARE(line.ForwardingText(5), QString("-"));
    }

    void mobility_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("night");
        QTest::addColumn<QString>("call");
        QTest::newRow("with text") << "Mobile" << 1 << 0 << "C1";
        QTest::newRow("without text") << "" << 0 << 0 << "";
    }
    void mobility() {
        QFETCH(QString, text);
        QFETCH(int, day);
        QFETCH(int, night);
        QFETCH(QString, call);
        TPBX pbx;
        pbx.AddPortInfo("SYS", "", "", "", "", "", -1);
        pbx.AddPortInfo("SYS", "IL1", "SYS", "CEC", "21", "A", 1);
        pbx.OwnPort = 0;
        pbx.Line.SetDssText("0211");
        pbx.SetMobility("CHG", text, "C1", 0, 1, "B", "0601");
        QCOMPARE(pbx.Line.MeText, text);
        QCOMPARE(pbx.Line.MeNum, QString("0601"));
        QCOMPARE(pbx.Line.MeDay, day);
        QCOMPARE(pbx.Line.MeNight, night);
        QCOMPARE(pbx.Line.MeCall, call);
        QCOMPARE(pbx.Line.MeBits, text.isEmpty() ? QString() : QString("B"));
        QCOMPARE(pbx.KeyLamps[0], day ? Lamp::RON : Lamp::OFF); // function 17 follows MeDay
    }
};

QTEST_GUILESS_MAIN(TestKeyTable)
#include "test_key_table.moc"
