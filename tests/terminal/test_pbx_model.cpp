#include "common/texts.h"
#include "platform/ini_file.h"
#include "support/test_home.h"
#include "terminal/pbx.h"

#include <QtTest>

namespace {

struct TPortRow {
    const char* port;
    const char* type;
    const char* num;
    const char* name;
    int grp;
};

// Feeds one PBXINFO answer: the opening unit, then one unit per port.
void LoadPorts(TPBX& pbx, std::initializer_list<TPortRow> rows, const QString& model = "SYS") {
    pbx.AddPortInfo(model, "", "", "", "", "", -1);
    for (const TPortRow& r : rows)
        pbx.AddPortInfo(model, r.port, r.type, "H16", r.num, r.name, r.grp);
}

} // namespace

class TestPbxModel : public QObject {
    Q_OBJECT

private slots:
    void init() {
        SetTextProvider([](int n) { return QString("T%1").arg(n); });
    }
    void cleanup() { SetTextProvider(nullptr); }

    void portCode_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("index");
        QTest::newRow("IL1") << "IL1" << 0 << 0;
        QTest::newRow("IL128") << "IL128" << 127 << 127;
        QTest::newRow("IL with blanks") << "IL 7 " << 6 << 6;
        QTest::newRow("CO3") << "CO3" << 0x82 << 2;
        QTest::newRow("GS2") << "GS2" << 0xA1 << 1;
        QTest::newRow("IS4") << "IS4" << 0xE3 << 3;
        QTest::newRow("VOIP12") << "VOIP12" << 0xFB << 11;
        QTest::newRow("VOIP1") << "VOIP1" << 0xF0 << 0;
        // Numbers that would run into the next kind's codes (or "no port") get no code.
        QTest::newRow("IL129") << "IL129" << int(TPortDesc::kNoCode) << 128;
        QTest::newRow("CO33") << "CO33" << int(TPortDesc::kNoCode) << 32;
        QTest::newRow("IS17") << "IS17" << int(TPortDesc::kNoCode) << 16;
        QTest::newRow("VOIP16") << "VOIP16" << int(TPortDesc::kNoCode) << 15;
        QTest::newRow("IL without number") << "ILx" << int(TPortDesc::kNoCode) << 255;
        QTest::newRow("unknown prefix") << "XY5" << int(TPortDesc::kNoCode) << 0;
        QTest::newRow("lower case") << "il1" << int(TPortDesc::kNoCode) << 0;
    }
    void portCode() {
        QFETCH(QString, port);
        QFETCH(int, code);
        QFETCH(int, index);
        TPBX pbx;
        LoadPorts(pbx, {{"IL1", "SYS", "21", "A", 1}});
        pbx.AddPortInfo("SYS", port, "SYS", "", "", "", 0);
        QCOMPARE(pbx.PortCount, 2);
        QCOMPARE(int(pbx.Ports[1].Code), code);
        QCOMPARE(int(pbx.Ports[1].Index), index);
        QCOMPARE(pbx.Ports[1].Port, port);
    }

    void portCounts() {
        TPBX pbx;
        LoadPorts(pbx, {{"IL1", "SYS", "21", "A", 1},
                        {"IL2", "AUDIO", "22", "B", 1},
                        {"IL3", "AUDIO", "23", "C", 2},
                        {"CO1", "", "", "", -1},
                        {"CO2", "", "", "", -1},
                        {"GS1", "", "", "", -1},
                        {"IS1", "", "", "", -1},
                        {"IS2", "", "", "", -1},
                        {"IS3", "", "", "", -1},
                        {"VOIP1", "", "", "", -1},
                        {"XX1", "", "", "", -1}});
        QCOMPARE(pbx.PortCount, 11);
        QCOMPARE(int(pbx.IlCount), 3);
        QCOMPARE(int(pbx.AudioCount), 2);
        QCOMPARE(pbx.AudioPorts[0], QString("IL2"));
        QCOMPARE(pbx.AudioPorts[1], QString("IL3"));
        QCOMPARE(int(pbx.CoCount), 2);
        QCOMPARE(int(pbx.GsCount), 1);
        QCOMPARE(int(pbx.IsCount), 3);
        QCOMPARE(int(pbx.VoipCount), 1);
        QCOMPARE(pbx.Ports[2].Grp, 2);
        QVERIFY(pbx.IsAudioPort("IL3"));
        QVERIFY(!pbx.IsAudioPort("IL1"));
        QVERIFY(!pbx.IsAudioPort(""));

        // A new answer starts a new table.
        LoadPorts(pbx, {{"CO1", "", "", "", -1}});
        QCOMPARE(pbx.PortCount, 1);
        QCOMPARE(int(pbx.IlCount), 0);
        QCOMPARE(int(pbx.AudioCount), 0);
        QCOMPARE(int(pbx.CoCount), 1);
        QVERIFY(!pbx.IsAudioPort("IL2"));
    }

    void tableBounds() {
        TPBX pbx;
        pbx.AddPortInfo("SYS", "", "", "", "", "", -1);
        for (int i = 1; i <= 70; ++i)
            pbx.AddPortInfo("SYS", QString("IL%1").arg(i), "AUDIO", "", "", "", 0);
        QCOMPARE(pbx.PortCount, TPBX::kMaxPorts);
        QCOMPARE(int(pbx.IlCount), TPBX::kMaxPorts);
        QCOMPARE(int(pbx.AudioCount), TPBX::kMaxAudioPorts);
        QCOMPARE(pbx.AudioPorts[TPBX::kMaxAudioPorts - 1], QString("IL20"));
        QVERIFY(!pbx.IsAudioPort("IL21"));
        QCOMPARE(pbx.Ports[TPBX::kMaxPorts - 1].Port, QString("IL56"));
    }

    void smallModel_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("small");
        QTest::newRow("TAVO") << "TAVO" << true;
        QTest::newRow("RUNE") << "RUNE" << true;
        QTest::newRow("PELLAS") << "PELLAS" << true;
        QTest::newRow("other") << "BRAM" << false;
        QTest::newRow("not exact") << "TAVO2" << false;
        QTest::newRow("case") << "tavo" << false;
    }
    void smallModel() {
        QFETCH(QString, model);
        QFETCH(bool, small);
        TPBX pbx;
        LoadPorts(pbx, {}, small ? "BRAM" : "TAVO");
        QCOMPARE(pbx.SmallModel, !small);
        LoadPorts(pbx, {}, model);
        QCOMPARE(pbx.SmallModel, small);
    }

    void detectTerminal_data() {
        QTest::addColumn<QString>("dsc");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<QString>("ext");
        QTest::newRow("UNK") << "UNK: 16" << 255 << "0000";
        QTest::newRow("FCI ignores fields") << "FCI: 16, 16" << 3 << "0000";
        QTest::newRow("H16") << "H16" << 0 << "0000";
        QTest::newRow("H36") << "H36" << 0 << "3000";
        QTest::newRow("H56") << "H56 90" << 0 << "3300";
        QTest::newRow("CEN 16 then 90 stops") << "CEN: 16, 90, 16, 16" << 4 << "1200";
        QTest::newRow("CEC four modules") << "CEC: 16, 16, 16, 16" << 5 << "1111";
        QTest::newRow("CBA other value skipped") << "CBA: 16, 05, 16, 00" << 6 << "1010";
        QTest::newRow("CST zero ends") << "CST: 00, 16" << 7 << "0000";
        QTest::newRow("CAD short") << "CAD: 16" << 8 << "1000";
        QTest::newRow("not a number ends") << "CST: xx, 16" << 7 << "0000";
        QTest::newRow("90 first") << "CEC: 90, 16" << 5 << "2000";
        QTest::newRow("too short") << "CE" << 255 << "0000";
        QTest::newRow("case sensitive") << "cen: 16" << 255 << "0000";
        QTest::newRow("other") << "ZZZ: 16" << 255 << "0000";
        QTest::newRow("empty") << "" << 255 << "0000";
    }
    void detectTerminal() {
        QFETCH(QString, dsc);
        QFETCH(int, terminal);
        QFETCH(QString, ext);
        TPBX pbx;
        pbx.AddPortInfo("SYS", "", "", "", "", "", -1);
        pbx.AddPortInfo("SYS", "IL1", "SYS", "H16", "21", "A", 1);
        pbx.AddPortInfo("SYS", "IL2", "SYS", dsc, "22", "B", 1);
        pbx.Line.Ext = {9, 9, 9, 9};
        pbx.OwnPort = 1;
        pbx.DetectTerminal();
        QCOMPARE(int(pbx.Line.Terminal), terminal);
        QString got;
        for (uint8_t e : pbx.Line.Ext)
            got += QString::number(e);
        QCOMPARE(got, ext);
    }

    void detectWithoutOwnPort() {
        TPBX pbx;
        LoadPorts(pbx, {{"IL1", "SYS", "21", "A", 1}});
        pbx.Line.Terminal = 4;
        pbx.Line.Ext = {1, 1, 0, 0};
        pbx.DetectTerminal();
        QCOMPARE(int(pbx.Line.Terminal), 255);
        QCOMPARE(pbx.Line.Ext, (std::array<uint8_t, 4>{0, 0, 0, 0}));
    }

    void terminalIni_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<QString>("ext");
        QTest::newRow("defaults") << QByteArray("[Main]\nLang=eng\n") << 5 << "0000";
        QTest::newRow("values") << QByteArray("[pbx]\nterminal=0\nExt1=3\nExt2=3\nExt4=1\n") << 0 << "3301";
        QTest::newRow("not numbers") << QByteArray("[PBX]\nTerminal=abc\nExt1=x\n") << 5 << "0000";
        QTest::newRow("out of range") << QByteArray("[PBX]\nTerminal=300\nExt1=-1\nExt2=2\n") << 5 << "0200";
    }
    void terminalIni() {
        QFETCH(QByteArray, ini);
        QFETCH(int, terminal);
        QFETCH(QString, ext);
        TTestHome home;
        const QString path = home.Path() + "/lindar.ini";
        {
            TIniFile file(path);
            file.LoadFromBytes(ini);
            TPBX pbx;
            pbx.LoadTerminalIni(file);
            QCOMPARE(int(pbx.Line.Terminal), terminal);
            QString got;
            for (uint8_t e : pbx.Line.Ext)
                got += QString::number(e);
            QCOMPARE(got, ext);
            pbx.Line.Terminal = 7;
            pbx.Line.Ext = {2, 0, 1, 3};
            pbx.SaveTerminalIni(file);
            QVERIFY(file.UpdateFile());
        }
        TIniFile again(path);
        TPBX pbx;
        pbx.LoadTerminalIni(again);
        QCOMPARE(int(pbx.Line.Terminal), 7);
        QCOMPARE(pbx.Line.Ext, (std::array<uint8_t, 4>{2, 0, 1, 3}));
        QCOMPARE(again.ReadString("PBX", "Ext3", ""), QString("1"));
    }

    void openLine_data() {
        QTest::addColumn<bool>("ill");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<bool>("detected");
        const QStringList all{"PARAM", "SYSINFO", "SYSLED", "DN", "ME"};
        QTest::newRow("line with command right") << false << true << all << true;
        QTest::newRow("ILL line") << true << true << QStringList() << true;
        QTest::newRow("no command right") << false << false << QStringList() << false;
    }
    void openLine() {
        QFETCH(bool, ill);
        QFETCH(bool, right);
        QFETCH(QStringList, types);
        QFETCH(bool, detected);
        TPBX pbx;
        pbx.AddPortInfo("SYS", "", "", "", "", "", -1);
        pbx.AddPortInfo("SYS", "IL1", "SYS", "CEN: 16", "21", "A", 1);
        pbx.Line.Terminal = 0;
        pbx.Line.Ext = {3, 0, 0, 0};
        pbx.Line.SetForwarding("21", "22", "23", "0601", "24", "25");
        const TRequests batch = pbx.OpenLine(7, 0, ill, right);
        QCOMPARE(pbx.OwnPort, 0);
        QCOMPARE(pbx.CommandRight, right);
        QStringList got;
        for (const TRequest& r : batch) {
            got << r.Value("Type");
            QCOMPARE(r.Attributes.value(1), (TAttribute{"Act", "GET"}));
            QCOMPARE(r.Attributes.value(2), (TAttribute{"Handle", "7"}));
        }
        QCOMPARE(got, types);
        if (!batch.isEmpty()) {
            QCOMPARE(batch[0].Attributes.size(), 4);
            QCOMPARE(batch[0].Attributes[3], (TAttribute{"What", "IL-FORW"}));
            QCOMPARE(batch[1].Attributes.size(), 3);
        }
        const bool reset = !ill && right;
        QCOMPARE(pbx.Line.CFU, QString(reset ? "-" : "21"));
        QCOMPARE(pbx.Line.BabyDest, QString(reset ? "-" : "23"));
        QCOMPARE(pbx.Line.ExtDest, QString(reset ? "" : "0601"));
        QCOMPARE(int(pbx.Line.Terminal), detected ? 4 : 0);
        QCOMPARE(int(pbx.Line.Ext[0]), detected ? 1 : 3);
    }

    void openLineBadPort() {
        TPBX pbx;
        pbx.OpenLine(1, 400, false, true);
        QCOMPARE(pbx.OwnPort, -1);
        QCOMPARE(pbx.OwnPortDesc(), nullptr);
        QCOMPARE(int(pbx.Line.Terminal), 255);
    }

    void defaultName_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("name");
        QTest::newRow("cz") << "cz"
                            << "Beze jmena    ";
        QTest::newRow("sk") << "sk"
                            << "Bez mena      ";
        QTest::newRow("de") << "de"
                            << "Ohne Name     ";
        QTest::newRow("eng") << "eng"
                             << "Untitled      ";
        QTest::newRow("empty") << ""
                               << "Untitled      ";
    }
    void defaultName() {
        QFETCH(QString, lang);
        QFETCH(QString, name);
        TPBX pbx;
        pbx.SetDefaultName("de");
        pbx.SetDefaultName(lang);
        QCOMPARE(pbx.DefaultName, name);
        QCOMPARE(pbx.DefaultName.size(), 14);
        QVERIFY(!pbx.Catalogue.isEmpty()); // rebuilt for the language
        LoadPorts(pbx, {{"IL1", "SYS", "21", name.trimmed().toLatin1().constData(), 1},
                        {"IL2", "SYS", "22", "  Anna  ", 1}});
        QCOMPARE(pbx.PortDisplayName("IL1"), QString("21"));
        QCOMPARE(pbx.PortDisplayName("IL2"), QString("  Anna  "));
        QCOMPARE(pbx.PortDisplayName("IL3"), QString());
        QVERIFY(pbx.IsUnnamed(""));
        QVERIFY(pbx.IsUnnamed(" " + name.trimmed()));
        QVERIFY(!pbx.IsUnnamed("Anna"));
    }

    void isDefaultName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("result");
        QTest::newRow("Untitled padded") << "Untitled      " << true;
        QTest::newRow("blanks around") << "  Ohne Name " << true;
        QTest::newRow("Beze jmena") << "Beze jmena" << true;
        QTest::newRow("Bez mena") << "Bez mena" << true;
        QTest::newRow("other") << "Anna" << false;
        QTest::newRow("longer") << "Untitled 2" << false;
        QTest::newRow("case") << "untitled" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isDefaultName() {
        QFETCH(QString, text);
        QFETCH(bool, result);
        QCOMPARE(TPBX::IsDefaultName(text), result);
    }

    void lineLookups_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::newRow("IL2") << "IL2" << 1;
        QTest::newRow("IL beyond lines") << "IL4" << 255;
        QTest::newRow("IL0") << "IL0" << 255;
        QTest::newRow("IL not a number") << "ILx" << 255;
        QTest::newRow("number") << "23" << 2;
        QTest::newRow("trunk number not a line") << "90" << 255;
        QTest::newRow("empty") << "" << 255;
        QTest::newRow("unknown") << "99" << 255;
    }
    void lineLookups() {
        QFETCH(QString, text);
        QFETCH(int, index);
        TPBX pbx;
        LoadPorts(pbx, {{"IL1", "SYS", "21", "A", 1},
                        {"IL2", "SYS", "", "Bob", 1},
                        {"IL3", "SYS", "23", "C", 1},
                        {"CO1", "", "90", "", -1}});
        QCOMPARE(pbx.LineIndexOf(text), index);
        QCOMPARE(pbx.LineNumberByIndex(0), QString("21"));
        QCOMPARE(pbx.LineNumberByIndex(1), QString("Bob"));
        QCOMPARE(pbx.LineNumberByIndex(3), QString());
    }

    void trunkChoices_data() {
        QTest::addColumn<bool>("forMe");
        QTest::addColumn<bool>("withTrunks");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("short numbers with trunks")
            << false << true << QStringList{"T3300", "T3301", "T33022", "T33028", "-"}
            << QList<int>{128, 129, 131, 137, 255};
        QTest::newRow("short numbers without")
            << false << false << QStringList{"T3300", "T3301", "-"} << QList<int>{128, 129, 255};
        QTest::newRow("mobility") << true << true << QStringList{"T33024", "-"} << QList<int>{133, 255};
    }
    void trunkChoices() {
        QFETCH(bool, forMe);
        QFETCH(bool, withTrunks);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, codes);
        TPBX pbx;
        pbx.SetTrunkList("1, x,7,,", false);
        pbx.SetTrunkList("3", true);
        QCOMPARE(pbx.ShortTrunks, (TCodeList{{"1", 1}, {"7", 7}}));
        TCodeList list{{"old", 1}};
        pbx.FillTrunkChoices(list, forMe, withTrunks);
        QStringList gotTexts;
        QList<int> gotCodes;
        for (const TNamedCode& c : list) {
            gotTexts << c.Text;
            gotCodes << c.Code;
        }
        QCOMPARE(gotTexts, texts);
        QCOMPARE(gotCodes, codes);
    }

    void lineChoice_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("none") << "-" << 255;
        QTest::newRow("internal") << "Internal" << 128;
        QTest::newRow("automatic") << "Automatic" << 129;
        QTest::newRow("trunk 0") << "Trunk0" << 130;
        QTest::newRow("trunk 12") << "Trunk12" << 142;
        QTest::newRow("not a number") << "Trunkx" << 255;
        QTest::newRow("too large for a byte") << "Trunk200" << 255;
    }
    void lineChoice() {
        QFETCH(QString, text);
        QFETCH(int, code);
        QCOMPARE(TPBX::ParseLineChoice(text), code);
        if (code != 255 || text == "-") QCOMPARE(TPBX::LineChoiceText(code), text);
    }
};

QTEST_GUILESS_MAIN(TestPbxModel)
#include "test_pbx_model.moc"
