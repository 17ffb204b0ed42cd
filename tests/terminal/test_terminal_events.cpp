#include "common/texts.h"
#include "link/codec.h"
#include "link/framing.h"
#include "terminal/element_reader.h"
#include "terminal/lamp.h"
#include "terminal/lamp_frames.h"
#include "terminal/pbx.h"
#include "terminal/phone_face.h"
#include "terminal/terminal_events.h"
#include "terminal/unit_reader.h"

#include <QtTest>

namespace {

using TAtts = QMap<QString, QString>;

// An element given as its attributes; decoded texts are marked "dec:" so the
// test sees which attributes are read as texts.
class TFakeElement : public TElementReader {
public:
    TAtts joined;
    TAtts unit;
    bool closing = false;
    bool answerEnd = false;

    QString Attribute(const QString& name) const override { return joined.value(name); }
    QString TextAttribute(const QString& name) const override {
        return joined.contains(name) ? "dec:" + joined.value(name) : QString();
    }
    int IntAttribute(const QString& name) const override {
        bool ok = false;
        const int n = joined.value(name).toInt(&ok);
        return ok ? n : -1;
    }
    QString MarkedAttribute(const QString& name) const override {
        return (closing ? "/" : "") + joined.value(name);
    }
    QString UnitAttribute(const QString& name) const override { return unit.value(name); }
    int UnitIntAttribute(const QString& name) const override {
        bool ok = false;
        const int n = unit.value(name).toInt(&ok);
        return ok ? n : -1;
    }
    bool IsAnswerEnd() const override { return answerEnd; }
};

class TLabels : public TPhoneFace {
public:
    QMap<QString, QString> labels;
    bool HasElement(const QString& name) const override { return name.startsWith("Label"); }
    QString LabelText(const QString& name) const override { return labels.value(name); }
    void SetLabelText(const QString& name, const QString& text) override { labels[name] = text; }
    void SetImageFrame(const QString&, int) override {}
    void SetImageVisible(const QString&, bool) override {}
    void SetStateIcon(int) override {}
    void SetTrayLabelText(const QString&, const QString&) override {}
};

struct TFixture {
    TPBX pbx;
    TLabels face;
    TCallView view{pbx, face};
    TTerminalEvents events{pbx, view};

    TFixture() {
        Apply("PBXINFO", {{"Type", "PBXINFO"}, {"Pbx", "BRAM"}}, {{"Type", "PBXINFO"}});
        Apply("PBXINFO", {{"Pbx", "BRAM"}},
              {{"Port", "IL1"},
               {"Type", "SYS"},
               {"Dsc", "CEC"},
               {"Num", "21"},
               {"Name", "Anna"},
               {"Grp", "1"}});
        Apply("PBXINFO", {{"Pbx", "BRAM"}}, {{"Port", "CO1"}, {"Type", ""}, {"Num", "90"}});
        pbx.OpenLine(1, 0, false, true);
        pbx.Line.SetDssText("0200021701000219"); // function 0, function 23, DSS IL1, function 25
    }
    TEventOutcome Apply(const QString& type, const TAtts& joined, const TAtts& unit = {},
                        bool closing = false, bool answerEnd = false) {
        TFakeElement e;
        e.joined = joined;
        e.unit = unit;
        e.closing = closing;
        e.answerEnd = answerEnd;
        return events.Apply(type, e);
    }
};

// Elements as the link hands them over: the received bytes cut into units,
// lists joined, read by the unit reader, and the panel lamps redrawn where an
// element asks for it. The face keeps the frames of its images.
class TWireFace : public TPhoneFace, public TLampSink {
public:
    QMap<QString, QString> labels;
    QMap<QString, int> frames;
    QMap<int, int> panel;
    bool HasElement(const QString& name) const override { return name.startsWith("Label"); }
    QString LabelText(const QString& name) const override { return labels.value(name); }
    void SetLabelText(const QString& name, const QString& text) override { labels[name] = text; }
    void SetImageFrame(const QString& name, int frame) override { frames[name] = frame; }
    void SetImageVisible(const QString&, bool) override {}
    void SetStateIcon(int) override {}
    void SetTrayLabelText(const QString&, const QString&) override {}
    void DrawKeyLamp(int, int) override {}
    void DrawPanelLamp(int entry, int frame) override { panel[entry] = frame; }
};

struct TWire {
    TPBX pbx;
    TWireFace face;
    TCallView view{pbx, face};
    TTerminalEvents events{pbx, view};
    TLampFrames lamps;
    TUnitCutter cutter;
    TElementAssembler assembler;

    explicit TWire(int terminal = 5) {
        pbx.OpenLine(1, 0, false, true);
        pbx.Line.Terminal = uint8_t(terminal);
    }
    // Every element of the bytes, in order; their outcomes.
    QList<TEventOutcome> Receive(QByteArrayView bytes) {
        QList<TEventOutcome> outs;
        while (!bytes.isEmpty()) {
            bytes = bytes.sliced(cutter.Append(bytes));
            QByteArrayView unit;
            while (cutter.Next(unit)) {
                const QByteArray raw = unit.toByteArray();
                const QByteArray text = assembler.AssembleElement(unit).toByteArray();
                const TUnitReader reader(text, raw);
                outs << events.Apply(QString::fromLatin1(Veld::GetAttribute(text, "Type")), reader);
                if (outs.back().RedrawPanelLamps) lamps.DrawPanelLamps(pbx, true, face);
            }
            cutter.Compact();
        }
        return outs;
    }
};

} // namespace

class TestTerminalEvents : public QObject {
    Q_OBJECT

private slots:
    void init() {
        SetTextProvider([](int n) { return QString("T%1").arg(n); });
    }
    void cleanup() { SetTextProvider(nullptr); }

    void portTable() {
        TFixture f;
        QCOMPARE(f.pbx.PortCount, 2);
        QCOMPARE(f.pbx.Ports[0].Name, QString("Anna"));
        QCOMPARE(f.pbx.Ports[0].Grp, 1);
        QCOMPARE(f.pbx.Ports[1].Grp, -1);
        QCOMPARE(int(f.pbx.Ports[1].Code), 0x80);
        // The closing unit adds nothing.
        f.Apply("PBXINFO", {{"Pbx", "BRAM"}}, {{"Port", "IL9"}}, true, true);
        QCOMPARE(f.pbx.PortCount, 2);
        QCOMPARE(int(f.pbx.Line.Terminal), 5);
    }

    void state() {
        TFixture f;
        const TEventOutcome out = f.Apply(
            "STATE", {{"State", "CAL"}, {"Status", "3"}, {"Hfree", "1"}, {"Mic", "0"}, {"Menu", "1"}});
        QVERIFY(out.Handled);
        QCOMPARE(f.view.CallState, QString("CAL"));
        QCOMPARE(f.view.CallStatus, 3);
        QCOMPARE(f.view.Handsfree, 1);
        QVERIFY(f.pbx.MenuActive);
        QCOMPARE(f.pbx.KeyLamps[3], Lamp::RON);
        QCOMPARE(out.RedrawKeyLamps, 4);
        QVERIFY(out.Call.InCall);
        QCOMPARE(f.face.labels.value("LabelSTAT"), QString("T1002"));
    }

    void inf_data() {
        QTest::addColumn<TAtts>("atts");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("key") << TAtts{{"Act", "KEY"}, {"Key", "5"}} << "LabelKEYS"
                             << "5";
        QTest::newRow("service") << TAtts{{"Act", "SERVICE"}, {"Rmn", "1001"}} << "LabelKEYS"
                                 << "";
        QTest::newRow("tariff") << TAtts{{"Act", "TARIMPULS"}, {"Tar", "150"}} << "LabelTAR"
                                << "1,50 ";
        QTest::newRow("other") << TAtts{{"Act", "XYZ"}, {"Key", "5"}} << "LabelKEYS"
                               << "";
    }
    void inf() {
        QFETCH(TAtts, atts);
        QFETCH(QString, label);
        QFETCH(QString, text);
        TFixture f;
        f.Apply("STATE", {{"State", "DIA"}});
        f.Apply("INF", atts);
        QCOMPARE(f.face.labels.value(label), text);
    }

    void dialAndCall() {
        TFixture f;
        f.Apply("STATE", {{"State", "DIA"}});
        f.Apply("DIAL", {{"Act", "ACT"}});
        f.Apply("DIAL", {{"Act", "ACT"}, {"Cid", "25"}, {"PBXName", "Bob"}});
        QCOMPARE(f.face.labels.value("LabelDISP"), QString("dec:Bob"));
        f.Apply("STATE", {{"State", "CAL"}});
        f.Apply("CALL", {{"Act", "ACT"}});
        TEventOutcome out =
            f.Apply("CALL", {{"Act", "ACT"}, {"Cid", "25"}, {"PBXName", "Bob"}, {"Port", "IL2"}});
        QVERIFY(out.Call.StopTimerDest);
        f.Apply("CALL", {{"Act", "ACT"}}, {}, true); // the list's closing unit reads "/ACT"
        QCOMPARE(f.view.CallParties.size(), 1);
        QCOMPARE(f.view.CallParties[0].Port, QString("IL2"));
        QCOMPARE(f.view.StatusMode, 1002);
        QCOMPARE(f.face.labels.value("LabelDISP"), QString("dec:Bob"));
        f.Apply("CALL", {{"Act", "END"}});
        QCOMPARE(f.face.labels.value("LabelDISP"), QString());
    }

    void ring() {
        TFixture f;
        f.view.Settings.ShowDest = true;
        const TEventOutcome out = f.Apply("RING", {{"Act", "ACT"},
                                                   {"Port", "CO1"},
                                                   {"Cid", "0601"},
                                                   {"PBXName", "Alpha"},
                                                   {"Dest", "21"},
                                                   {"DestName", "Desk"},
                                                   {"Pos", "0"}});
        QCOMPARE(f.face.labels.value("LabelDISP"), QString("dec:Alpha"));
        QCOMPARE(f.face.labels.value("LabelDEST"), QString("dec:Desk"));
        QCOMPARE(out.Call.FrontsPort, QString("CO1"));
        QCOMPARE(out.Call.FrontsAct, QString("ACT"));
        QCOMPARE(out.Call.FrontsPos, 0);
    }

    void lampElements_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<TAtts>("atts");
        QTest::addColumn<QString>("lamps"); // keys 0-3: functions 0, 23, DSS IL1, function 25
        QTest::addColumn<bool>("panel");
        QTest::newRow("STATES") << "STATES" << TAtts{{"States", "06000000"}} << "3 3 11 3" << false;
        QTest::newRow("SYSLED") << "SYSLED" << TAtts{{"Act", "CHG"}, {"Cad", "RF-OFF-OFF-OFF-GS"}}
                                << "5 9 3 3" << true;
        QTest::newRow("SYSLED other act")
            << "SYSLED" << TAtts{{"Act", "SET"}, {"Cad", "RF"}} << "3 3 3 3" << true;
        QTest::newRow("DN") << "DN" << TAtts{{"Act", "CHG"}, {"Grp", "1"}, {"State", "N"}} << "3 3 3 3"
                            << false;
    }
    void lampElements() {
        QFETCH(QString, type);
        QFETCH(TAtts, atts);
        QFETCH(QString, lamps);
        QFETCH(bool, panel);
        TFixture f;
        const TEventOutcome out = f.Apply(type, atts);
        QStringList got;
        for (int i = 0; i < 4; ++i)
            got << QString::number(f.pbx.KeyLamps[i]);
        QCOMPARE(got.join(' '), lamps);
        QCOMPARE(out.RedrawKeyLamps, 4);
        QCOMPARE(out.RedrawPanelLamps, panel);
        if (type == "DN") QCOMPARE(f.pbx.GroupMode[0], 'N');
    }

    void sysInfo_data() {
        QTest::addColumn<QString>("act");
        QTest::addColumn<QString>("dsc");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<bool>("newSkin");
        QTest::newRow("get") << "GET"
                             << "CEC" << true << false;
        QTest::newRow("change of module") << "CHG"
                                          << "CEC: 16" << true << true;
        QTest::newRow("other act") << "SET"
                                   << "CEN" << false << false;
    }
    void sysInfo() {
        QFETCH(QString, act);
        QFETCH(QString, dsc);
        QFETCH(bool, applied);
        QFETCH(bool, newSkin);
        TFixture f;
        const TAttributes body{{"Dss", "0217"}, {"Flg", "DND"}, {"Key", "4"},
                               {"LCD", "5"},    {"SPK", "6"},   {"Ringer", "7"},
                               {"Head", "8"},   {"Hand", "9"},  {"Tones", "1-2-3-4-5-6-7-8-9"}};
        TAtts atts{{"Act", act}, {"Dsc", dsc}};
        for (const TAttribute& a : body)
            atts[a.Name] = a.Value;
        const TEventOutcome out = f.Apply("SYSINFO", atts);
        QCOMPARE(out.NewSkin, newSkin);
        QCOMPARE(out.RedrawKeyLamps, applied ? TLine::kKeyCount : -1);
        QCOMPARE(out.RedrawKeyLabels, applied);
        if (applied) {
            QCOMPARE(f.pbx.Line.SysInfoBody(), body);
            QCOMPARE(f.pbx.Ports[0].Dsc, dsc);
        } else {
            QCOMPARE(f.pbx.Line.KeyCount, 4);
        }
    }

    void forwarding_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("handled");
        QTest::newRow("IL-FORW") << "IL-FORW" << true;
        QTest::newRow("other") << "IL-XYZ" << false;
    }
    void forwarding() {
        QFETCH(QString, what);
        QFETCH(bool, handled);
        TFixture f;
        const TEventOutcome out = f.Apply("PARAM", {{"What", what},
                                                    {"Act", "CHG"},
                                                    {"CFU", "22"},
                                                    {"CFB", "OPER"},
                                                    {"CFN", "MAIL"},
                                                    {"Follow", "GRP1"},
                                                    {"BabyDest", "23"},
                                                    {"ExtDest", "0601"}});
        QCOMPARE(out.Handled, handled);
        const QStringList got{f.pbx.Line.CFU,    f.pbx.Line.CFB,      f.pbx.Line.CFN,
                              f.pbx.Line.Follow, f.pbx.Line.BabyDest, f.pbx.Line.ExtDest};
        const QStringList stored{"22", "OPER", "MAIL", "GRP1", "23", "0601"};
        const QStringList reset{"-", "-", "-", "-", "-", ""};
        QCOMPARE(got, handled ? stored : reset);
    }

    void mobility() {
        TFixture f;
        f.pbx.Line.SetDssText("0211");
        const TEventOutcome out = f.Apply("ME", {{"Act", "GET"},
                                                 {"Trks", "1,3"},
                                                 {"Text", "Mobile"},
                                                 {"Num", "0601"},
                                                 {"Call", "2"},
                                                 {"Day", "1"},
                                                 {"Night", "0"},
                                                 {"Bits", "X"}});
        QCOMPARE(f.pbx.Line.MeText, QString("dec:Mobile"));
        QCOMPARE(f.pbx.Line.MeNum, QString("0601"));
        QCOMPARE(f.pbx.Line.MeDay, 1);
        QCOMPARE(f.pbx.MeTrunks, (TCodeList{{"1", 1}, {"3", 3}}));
        QCOMPARE(f.pbx.KeyLamps[0], Lamp::RON);
        QCOMPARE(out.RedrawKeyLamps, 1);
    }

    // The speaker and mute lamps show the hands-free and microphone states,
    // also when the panel lamps are drawn again.
    void speakerAndMuteLamps_data() {
        QTest::addColumn<int>("terminal");
        QTest::addColumn<int>("hfree");
        QTest::addColumn<int>("mic");
        QTest::newRow("H, both on") << 0 << 1 << 1;
        QTest::newRow("H, speaker only") << 0 << 1 << 0;
        QTest::newRow("FCI, mute only") << 3 << 0 << 1;
    }
    void speakerAndMuteLamps() {
        QFETCH(int, terminal);
        QFETCH(int, hfree);
        QFETCH(int, mic);
        TWire w(terminal);
        w.Receive(QString(R"(<ans Type="STATE" Handle="1" State="CAL" Hfree="%1" Mic="%2" />)")
                      .arg(hfree)
                      .arg(mic)
                      .toLatin1());
        QCOMPARE(w.face.frames.value("ImageLEDSPK"), hfree);
        QCOMPARE(w.face.frames.value("ImageLEDMUTE"), mic);
        w.Receive(R"(<ans Type="SYSLED" Handle="1" Act="CHG" Cad="RF" />)");
        QCOMPARE(w.face.panel.value(5, -1), hfree);
        QCOMPARE(w.face.panel.value(6, -1), mic);
        // Both off again.
        w.Receive(R"(<ans Type="STATE" Handle="1" State="REL" Hfree="0" Mic="0" />)");
        w.Receive(R"(<ans Type="SYSLED" Handle="1" Act="CHG" Cad="OFF" />)");
        QCOMPARE(w.face.panel.value(5, -1), 0);
        QCOMPARE(w.face.panel.value(6, -1), 0);
    }

    // One caller opens the phone book once, however many lists report it.
    void ringListsOfOneCaller() {
        TWire w;
        w.view.Settings.Hiding = 3;
        const QByteArray list = R"(<ans Type="RING" Handle="1" Act="ACT">)"
                                R"(<call Pos="0" Port="CO1" Cid="0601" PBXName="Alpha" Dest="21" />)"
                                "</ans>";
        int asked = 0;
        for (int i = 0; i < 3; ++i)
            for (const TEventOutcome& out : w.Receive(list))
                asked += out.Call.ShowPhoneBook;
        QCOMPARE(asked, 1);
        QCOMPARE(w.view.RingNumber, QString("0601"));
        // Another caller opens it again.
        for (const TEventOutcome& out : w.Receive(QByteArray(list).replace("0601", "0602")))
            asked += out.Call.ShowPhoneBook;
        QCOMPARE(asked, 2);
    }

    // A list of connected parties shows its party; a list with none shows
    // none, not the party of the list before (also with a stable display).
    void callListsAsReceived_data() {
        QTest::addColumn<bool>("stable");
        QTest::newRow("plain") << false;
        QTest::newRow("stable display") << true;
    }
    void callListsAsReceived() {
        QFETCH(bool, stable);
        TWire w;
        w.view.Settings.StableDisp = stable;
        w.Receive(R"(<ans Type="STATE" Handle="1" State="CAL" />)");
        w.Receive(
            R"(<ans Type="CALL" Handle="1" Act="ACT"><party Cid="25" PBXName="Anna" Port="IL2" /></ans>)");
        QCOMPARE(w.face.labels.value("LabelDISP"), QString("Anna"));
        QCOMPARE(w.view.StatusMode, 1002);
        w.Receive(R"(<ans Type="CALL" Handle="1" Act="ACT"></ans>)");
        QCOMPARE(w.view.CallParties.size(), 0);
        QCOMPARE(w.face.labels.value("LabelDISP"), QString());
        QCOMPARE(w.face.labels.value("LabelSTAT"), QString("T1002"));
        QCOMPARE(w.view.StatusMode, -1);
    }

    void unknownType() {
        TFixture f;
        QVERIFY(!f.Apply("HIST", {{"Act", "GET"}}).Handled);
    }
};

QTEST_GUILESS_MAIN(TestTerminalEvents)
#include "test_terminal_events.moc"
