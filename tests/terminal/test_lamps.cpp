#include "terminal/lamp.h"
#include "terminal/lamp_frames.h"
#include "terminal/pbx.h"

#include <QtTest>

namespace {

// IL1..IL4, CO1, CO2, GS1, IS1, IS2, VOIP1, VOIP2: positions 0-3, 4-5, 6, 7-8, 9-10.
void LoadPorts(TPBX& pbx, int ownGroup = 1) {
    pbx.AddPortInfo("SYS", "", "", "", "", "", -1);
    for (int i = 1; i <= 4; ++i)
        pbx.AddPortInfo("SYS", QString("IL%1").arg(i), "SYS", "CEC", QString::number(20 + i), "",
                        i == 2 ? ownGroup : 1);
    for (const char* p : {"CO1", "CO2", "GS1", "IS1", "IS2", "VOIP1", "VOIP2"})
        pbx.AddPortInfo("SYS", p, "", "", "", "", -1);
    pbx.OwnPort = 1;
}

// A STATES text with (s0, s1) at the given positions, zeros elsewhere.
QString StatesText(const QMap<int, QPair<int, int>>& states, int ports = 11) {
    QString text;
    for (int i = 0; i < ports; ++i) {
        const auto s = states.value(i, {0, 0});
        text += QString("%1%2%3%4")
                    .arg(s.first, 2, 16, QChar('0'))
                    .arg(s.second, 2, 16, QChar('0'))
                    .arg(i % 256, 2, 16, QChar('0'))
                    .arg(0, 2, 16, QChar('0'));
    }
    return text;
}

struct TDraw {
    int key;
    int frame;
    bool operator==(const TDraw&) const = default;
};

class TRecorder : public TLampSink {
public:
    QList<TDraw> keys;
    QList<TDraw> panel;
    void DrawKeyLamp(int key, int frame) override { keys.append({key, frame}); }
    void DrawPanelLamp(int entry, int frame) override { panel.append({entry, frame}); }
    int DrawsOf(int key) const {
        return int(std::count_if(keys.begin(), keys.end(), [key](const TDraw& d) { return d.key == key; }));
    }
};

// Keys carrying the given functions (kind 2), in order.
void SetFunctionKeys(TPBX& pbx, std::initializer_list<int> functions) {
    int i = 0;
    for (int f : functions)
        pbx.Line.Keys[i++] = {KeyKind::Function, uint8_t(f)};
    pbx.Line.KeyCount = i;
}

QString Name(uint8_t code) {
    switch (code) {
    case Lamp::OFF:
        return "OFF";
    case Lamp::RON:
        return "RON";
    case Lamp::GON:
        return "GON";
    case Lamp::RF:
        return "RF";
    case Lamp::RS:
        return "RS";
    case Lamp::GF:
        return "GF";
    case Lamp::GS:
        return "GS";
    default:
        return QString::number(code);
    }
}

QString LampNames(const TPBX& pbx, int count) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << Name(pbx.KeyLamps[i]);
    return names.join(' ');
}

} // namespace

Q_DECLARE_METATYPE(TDraw)

class TestLamps : public QObject {
    Q_OBJECT

private slots:
    void cadenceToken_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("lamp");
        for (const char* name : {"OFF", "RON", "GON", "RF", "RS", "GF", "GS"})
            QTest::newRow(name) << name << name;
        QTest::newRow("substring of RON") << "ON"
                                          << "RON";
        QTest::newRow("N is first found in RON") << "N"
                                                 << "RON";
        QTest::newRow("F is first found in OFF") << "F"
                                                 << "OFF";
        QTest::newRow("blank is found in RF") << " "
                                              << "RF";
        QTest::newRow("empty") << ""
                               << "OFF";
        QTest::newRow("unknown") << "XYZ"
                                 << "OFF";
        QTest::newRow("lower case") << "ron"
                                    << "OFF";
    }
    void cadenceToken() {
        QFETCH(QString, token);
        QFETCH(QString, lamp);
        QCOMPARE(Name(Lamp::FromToken(token)), lamp);
    }

    void cadences_data() {
        QTest::addColumn<QString>("act");
        QTest::addColumn<QString>("cad");
        // Keys carry functions 23 26 28 32 0 21 22 24 and 5 (not a cadence lamp).
        QTest::addColumn<QString>("lamps");
        QTest::newRow("all eight") << "GET"
                                   << "OFF-RON-GON-RF-RS-GF-GS-RON"
                                   << "OFF RON GON RF RS GF GS RON GS";
        QTest::newRow("short text") << "CHG"
                                    << "RON-GON"
                                    << "RON GON OFF OFF OFF OFF OFF OFF GS";
        QTest::newRow("function 0 steady") << "CHG"
                                           << "OFF-OFF-OFF-OFF-GON-OFF-OFF-OFF"
                                           << "OFF OFF OFF OFF OFF OFF OFF OFF GS";
        QTest::newRow("function 0 fast") << "CHG"
                                         << "OFF-OFF-OFF-OFF-GF-OFF-OFF-OFF"
                                         << "OFF OFF OFF OFF RS OFF OFF OFF GS";
        QTest::newRow("empty tokens") << "GET"
                                      << "--RF"
                                      << "OFF OFF RF OFF OFF OFF OFF OFF GS";
        QTest::newRow("other act") << "SET"
                                   << "RON-RON-RON-RON-RS-RON-RON-RON"
                                   << "GS GS GS GS GS GS GS GS GS";
    }
    void cadences() {
        QFETCH(QString, act);
        QFETCH(QString, cad);
        QFETCH(QString, lamps);
        TPBX pbx;
        SetFunctionKeys(pbx, {23, 26, 28, 32, 0, 21, 22, 24, 5});
        pbx.KeyLamps.fill(Lamp::GS);
        pbx.SetLedCadences(act, cad);
        QCOMPARE(LampNames(pbx, 9), lamps);
    }

    void dssLamp_data() {
        QTest::addColumn<QPoint>("own");   // s0, s1 of the own port (IL2, index 1)
        QTest::addColumn<int>("position"); // port reported
        QTest::addColumn<QPoint>("state"); // its s0, s1
        QTest::addColumn<int>("param");    // the DSS key's port code
        QTest::addColumn<QString>("lamp");
        const QPoint idle(0, 0);
        QTest::newRow("no port") << idle << 0 << QPoint(1, 1) << 0xFF << "OFF";
        QTest::newRow("idle") << idle << 0 << QPoint(0, 1) << 0 << "OFF";
        QTest::newRow("1 with own party") << idle << 0 << QPoint(1, 1) << 0 << "GF";
        QTest::newRow("1 on own key") << QPoint(1, 0) << 1 << QPoint(1, 0) << 1 << "GF";
        QTest::newRow("1 other") << idle << 0 << QPoint(1, 3) << 0 << "RF";
        QTest::newRow("2 with own party A") << QPoint(2, 3) << 0 << QPoint(2, 3) << 0 << "GON";
        QTest::newRow("14 with own party A") << QPoint(8, 3) << 0 << QPoint(14, 3) << 0 << "GON";
        QTest::newRow("2 other") << QPoint(2, 3) << 0 << QPoint(2, 0) << 0 << "RON";
        QTest::newRow("2 without A") << QPoint(5, 3) << 0 << QPoint(2, 3) << 0 << "RON";
        QTest::newRow("5 with own party") << idle << 0 << QPoint(5, 1) << 0 << "GS";
        QTest::newRow("7 other") << idle << 0 << QPoint(7, 2) << 0 << "RS";
        QTest::newRow("6") << idle << 0 << QPoint(6, 9) << 0 << "GS";
        QTest::newRow("8 called by own B") << QPoint(1, 0) << 0 << QPoint(8, 9) << 0 << "GF";
        QTest::newRow("8 on own key") << idle << 1 << QPoint(8, 9) << 1 << "GON";
        QTest::newRow("8 line") << idle << 3 << QPoint(8, 9) << 3 << "RON";
        QTest::newRow("8 trunk") << idle << 4 << QPoint(8, 9) << 0x80 << "RF";
        QTest::newRow("9 with own party") << idle << 2 << QPoint(9, 1) << 2 << "GON";
        QTest::newRow("9 other") << idle << 2 << QPoint(9, 3) << 2 << "RON";
        QTest::newRow("other value") << idle << 2 << QPoint(3, 1) << 2 << "RON";
        QTest::newRow("other value own key") << QPoint(3, 0) << 1 << QPoint(3, 0) << 1 << "GON";
        QTest::newRow("second trunk") << idle << 5 << QPoint(6, 0) << 0x81 << "GS";
        QTest::newRow("GS port") << idle << 6 << QPoint(6, 0) << 0xA0 << "GS";
        QTest::newRow("IS port") << idle << 8 << QPoint(6, 0) << 0xE1 << "GS";
        QTest::newRow("VOIP port") << idle << 10 << QPoint(6, 0) << 0xF1 << "GS";
        QTest::newRow("VOIP is not IS") << idle << 8 << QPoint(6, 0) << 0xF1 << "OFF";
        QTest::newRow("beyond the table") << idle << 0 << QPoint(6, 0) << 0x7F << "OFF";
    }
    void dssLamp() {
        QFETCH(QPoint, own);
        QFETCH(int, position);
        QFETCH(QPoint, state);
        QFETCH(int, param);
        QFETCH(QString, lamp);
        TPBX pbx;
        LoadPorts(pbx);
        pbx.Line.Keys[4] = {KeyKind::Dss, uint8_t(param)};
        pbx.Line.Keys[5] = {KeyKind::Function, 2}; // not a DSS key: left alone
        pbx.Line.KeyCount = 6;
        pbx.KeyLamps[5] = Lamp::GS;
        QMap<int, QPair<int, int>> states;
        states[position] = {state.x(), state.y()};
        if (position != 1) states[1] = {own.x(), own.y()};
        pbx.SetPortStates(StatesText(states, 56));
        QCOMPARE(Name(pbx.KeyLamps[4]), lamp);
        QCOMPARE(Name(pbx.KeyLamps[5]), QString("GS"));
    }

    void dssWithoutOwnPort() {
        TPBX pbx;
        LoadPorts(pbx);
        pbx.OwnPort = -1;
        pbx.Line.Keys[0] = {KeyKind::Dss, 0};
        pbx.SetPortStates(StatesText({{0, {8, 0}}}));
        QCOMPARE(Name(pbx.KeyLamps[0]), QString("RON"));
        pbx.SetPortStates(StatesText({{0, {1, 0xFF}}}));
        QCOMPARE(Name(pbx.KeyLamps[0]), QString("RF"));
    }

    void portStatesText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("port0");
        QTest::addColumn<QString>("port1");
        QTest::newRow("two ports") << "0102030405060708"
                                   << "1 2 3 4"
                                   << "5 6 7 8";
        QTest::newRow("lower case hex") << "ff0a0B0c"
                                        << "255 10 11 12"
                                        << "9 9 9 9";
        QTest::newRow("unreadable byte") << "01zz0304"
                                         << "1 0 3 4"
                                         << "9 9 9 9";
        QTest::newRow("partial group") << "010203040506"
                                       << "1 2 3 4"
                                       << "5 6 0 0";
        QTest::newRow("odd length") << "0102030405"
                                    << "1 2 3 4"
                                    << "5 0 0 0";
    }
    void portStatesText() {
        QFETCH(QString, text);
        QFETCH(QString, port0);
        QFETCH(QString, port1);
        TPBX pbx;
        pbx.PortStates[1] = {9, 9, 9, 9};
        pbx.PortStates[2] = {9, 9, 9, 9};
        pbx.SetPortStates(text);
        auto bytes = [&](int p) {
            QStringList s;
            for (uint8_t b : pbx.PortStates[p])
                s << QString::number(b);
            return s.join(' ');
        };
        QCOMPARE(bytes(0), port0);
        QCOMPARE(bytes(1), port1);
        QCOMPARE(bytes(2), QString("9 9 9 9")); // not reported: kept
    }

    void portStatesBounds() {
        TPBX pbx;
        pbx.SetPortStates(QString("01020304").repeated(80));
        QCOMPARE(pbx.PortStates[TPBX::kMaxPorts - 1], (std::array<uint8_t, 4>{1, 2, 3, 4}));
        pbx.SetPortStates("");
        QCOMPARE(pbx.PortStates[0], (std::array<uint8_t, 4>{1, 2, 3, 4}));
    }

    void functionLamps_data() {
        QTest::addColumn<int>("group"); // Grp of the own port
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("night");
        QTest::addColumn<bool>("menu");
        // Functions 1 2 14 17 18 19 20 25 7 (7 follows nothing).
        QTest::addColumn<QString>("lamps");
        QTest::newRow("all off") << 1 << "DD"
                                 << "" << 0 << 0 << false << "OFF OFF OFF OFF OFF OFF RON OFF GF";
        QTest::newRow("all on") << 1 << "ND"
                                << "DND-LCK-SNA" << 1 << 2 << true << "RON RON RON RON RON RON OFF RON GF";
        QTest::newRow("group 2 night") << 2 << "DN"
                                       << "" << 0 << 5 << false << "RON OFF OFF OFF RON RON RON OFF GF";
        QTest::newRow("group 1 day") << 1 << "DN"
                                     << "BLK" << 0 << 5 << false << "OFF OFF OFF OFF RON RON RON OFF GF";
        QTest::newRow("no group") << 3 << "NN"
                                  << "DND" << 1 << 1 << false << "GF RON OFF GF GF GF RON OFF GF";
    }
    void functionLamps() {
        QFETCH(int, group);
        QFETCH(QString, mode);
        QFETCH(QString, flags);
        QFETCH(int, day);
        QFETCH(int, night);
        QFETCH(bool, menu);
        QFETCH(QString, lamps);
        TPBX pbx;
        LoadPorts(pbx, group);
        SetFunctionKeys(pbx, {1, 2, 14, 17, 18, 19, 20, 25, 7});
        pbx.KeyLamps.fill(Lamp::GF);
        pbx.GroupMode = {char(mode[0].toLatin1()), char(mode[1].toLatin1())};
        pbx.Line.SetFlagsFromText(flags);
        pbx.Line.MeDay = day;
        pbx.Line.MeNight = night;
        pbx.MenuActive = menu;
        pbx.UpdateFunctionLamps();
        QCOMPARE(LampNames(pbx, 9), lamps);
        // The cadence pass sets them the same way.
        pbx.KeyLamps.fill(Lamp::GF);
        pbx.SetLedCadences("GET", "");
        QCOMPARE(LampNames(pbx, 9), lamps);
    }

    void groupMode_data() {
        QTest::addColumn<QString>("act");
        QTest::addColumn<int>("grp");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("modes");
        QTest::addColumn<QString>("lamp"); // function 1 (the own port is in group 1); GS = untouched
        QTest::newRow("group 1 night") << "GET" << 1 << "N"
                                       << "ND"
                                       << "RON";
        QTest::newRow("group 2 night") << "CHG" << 2 << "Night"
                                       << "DN"
                                       << "OFF";
        QTest::newRow("group 3 keeps the modes") << "CHG" << 3 << "N"
                                                 << "DD"
                                                 << "OFF";
        QTest::newRow("other act") << "SET" << 1 << "N"
                                   << "DD"
                                   << "GS";
        QTest::newRow("empty state") << "CHG" << 1 << ""
                                     << "DD"
                                     << "OFF";
    }
    void groupMode() {
        QFETCH(QString, act);
        QFETCH(int, grp);
        QFETCH(QString, state);
        QFETCH(QString, modes);
        QFETCH(QString, lamp);
        TPBX pbx;
        LoadPorts(pbx, 1);
        SetFunctionKeys(pbx, {1, 2});
        pbx.Line.SetFlagsFromText("DND");
        pbx.KeyLamps[0] = pbx.KeyLamps[1] = Lamp::GS;
        pbx.SetGroupMode(act, grp, state);
        QCOMPARE(QString(QLatin1String(pbx.GroupMode.data(), 2)), modes);
        QCOMPARE(Name(pbx.KeyLamps[0]), lamp);
        QCOMPARE(Name(pbx.KeyLamps[1]), QString(act == "SET" ? "GS" : "RON")); // DND recomputed
    }

    void menuState_data() {
        QTest::addColumn<int>("menu");
        QTest::addColumn<QString>("lamp");
        QTest::newRow("in menu") << 1 << "RON";
        QTest::newRow("out of menu") << 0 << "OFF";
        QTest::newRow("missing") << -1 << "OFF";
        QTest::newRow("other value") << 2 << "OFF";
    }
    void menuState() {
        QFETCH(int, menu);
        QFETCH(QString, lamp);
        TPBX pbx;
        SetFunctionKeys(pbx, {25, 24});
        pbx.Line.Keys[2] = {KeyKind::Feature, 25}; // a feature, not the menu function
        pbx.KeyLamps.fill(Lamp::GS);
        pbx.SetMenuState(menu);
        QCOMPARE(pbx.MenuActive, menu == 1);
        QCOMPARE(LampNames(pbx, 3), lamp + " GS GS");
    }

    void frame_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("two");
        // Frames for (fast, slow) = (0,0) (1,0) (0,1) (1,1).
        QTest::addColumn<QString>("frames");
        QTest::newRow("OFF") << int(Lamp::OFF) << true << "0 0 0 0";
        QTest::newRow("RON") << int(Lamp::RON) << true << "1 1 1 1";
        QTest::newRow("GON two colours") << int(Lamp::GON) << true << "2 2 2 2";
        QTest::newRow("GON one colour") << int(Lamp::GON) << false << "1 1 1 1";
        QTest::newRow("RF") << int(Lamp::RF) << false << "0 1 0 1";
        QTest::newRow("RS") << int(Lamp::RS) << true << "0 0 1 1";
        QTest::newRow("GF two colours") << int(Lamp::GF) << true << "0 2 0 2";
        QTest::newRow("GS one colour") << int(Lamp::GS) << false << "0 0 1 1";
        QTest::newRow("GS two colours") << int(Lamp::GS) << true << "0 0 2 2";
        QTest::newRow("unknown code") << 200 << true << "0 0 0 0";
        QTest::newRow("zero") << 0 << true << "0 0 0 0";
    }
    void frame() {
        QFETCH(int, code);
        QFETCH(bool, two);
        QFETCH(QString, frames);
        QStringList got;
        for (auto [fast, slow] : {std::pair{4u, 2u}, {7u, 2u}, {6u, 3u}, {9u, 5u}})
            got << QString::number(Lamp::Frame(uint8_t(code), fast, slow, two));
        QCOMPARE(got.join(' '), frames);
    }

    void terminalColours_data() {
        QTest::addColumn<int>("terminal");
        QTest::addColumn<int>("frame");
        QTest::newRow("H series") << 0 << 2;
        QTest::newRow("FCI") << 3 << 2;
        QTest::newRow("CEN") << 4 << 1;
        QTest::newRow("CEC") << 5 << 1;
    }
    void terminalColours() {
        QFETCH(int, terminal);
        QFETCH(int, frame);
        TPBX pbx;
        pbx.Line.Terminal = uint8_t(terminal);
        pbx.Line.KeyCount = 1;
        pbx.KeyLamps[0] = Lamp::GON;
        TLampFrames frames;
        TRecorder rec;
        frames.DrawKeyLamps(pbx, pbx.Line.KeyCount, true, rec);
        QCOMPARE(rec.keys, (QList<TDraw>{{0, frame}}));
    }

    // Over 20 ticks each lamp is drawn only when its frame changes.
    void blinkCounters_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("draws");
        QTest::newRow("fast") << int(Lamp::RF) << 20;
        QTest::newRow("slow") << int(Lamp::RS) << 4;
        QTest::newRow("fast second colour") << int(Lamp::GF) << 20;
        QTest::newRow("slow second colour") << int(Lamp::GS) << 4;
        QTest::newRow("steady") << int(Lamp::RON) << 0;
        QTest::newRow("off") << int(Lamp::OFF) << 0;
    }
    void blinkCounters() {
        QFETCH(int, code);
        QFETCH(int, draws);
        TPBX pbx;
        pbx.Line.Terminal = 0;
        pbx.Line.KeyCount = 2;
        pbx.KeyLamps[1] = uint8_t(code);
        TLampFrames frames;
        TRecorder rec;
        QList<int> expected;
        for (int tick = 0; tick < 20; ++tick) {
            const int before = rec.keys.size();
            frames.TimerLed(pbx, rec);
            if (rec.keys.size() > before) {
                QCOMPARE(rec.keys.last().key, 1);
                QCOMPARE(rec.keys.last().frame,
                         Lamp::Frame(uint8_t(code), uint32_t(tick), uint32_t(tick / 5), true));
            }
        }
        QCOMPARE(frames.Fast(), 20u);
        QCOMPARE(frames.Slow(), 4u);
        QCOMPARE(rec.DrawsOf(1), draws);
        QCOMPARE(rec.DrawsOf(0), 0);
    }

    void frameCache() {
        TPBX pbx;
        pbx.Line.Terminal = 5;
        pbx.Line.KeyCount = 3;
        pbx.KeyLamps = {};
        pbx.KeyLamps.fill(Lamp::OFF);
        pbx.KeyLamps[0] = Lamp::RON;
        pbx.KeyLamps[1] = Lamp::RS;
        pbx.KeyLamps[5] = Lamp::RF; // beyond KeyCount
        TLampFrames frames;
        TRecorder rec;
        frames.DrawKeyLamps(pbx, pbx.Line.KeyCount, true, rec);
        QCOMPARE(rec.keys, (QList<TDraw>{{0, 1}, {1, 0}, {2, 0}}));
        rec.keys.clear();
        frames.DrawKeyLamps(pbx, pbx.Line.KeyCount, true, rec);
        QVERIFY(rec.keys.isEmpty()); // nothing changed

        // Ticks with only a slow lamp draw nothing until it turns over.
        for (int i = 0; i < 5; ++i)
            frames.TimerLed(pbx, rec); // fast 0..4, slow 0
        QVERIFY(rec.keys.isEmpty());
        frames.TimerLed(pbx, rec); // fast 5, slow 1
        QCOMPARE(rec.keys, (QList<TDraw>{{1, 1}}));
        rec.keys.clear();

        // A lamp that starts blinking between ticks is drawn at the next tick.
        pbx.KeyLamps[2] = Lamp::RF;
        frames.TimerLed(pbx, rec); // fast = 6
        QCOMPARE(rec.keys, (QList<TDraw>{}));
        frames.TimerLed(pbx, rec); // fast = 7
        QCOMPARE(rec.keys, (QList<TDraw>{{2, 1}}));
        rec.keys.clear();

        // A steady change waits for the full redraw.
        pbx.KeyLamps[0] = Lamp::OFF;
        frames.TimerLed(pbx, rec);
        QCOMPARE(rec.keys, (QList<TDraw>{{2, 0}}));
        rec.keys.clear();
        frames.DrawKeyLamps(pbx, pbx.Line.KeyCount, true, rec);
        QCOMPARE(rec.keys, (QList<TDraw>{{0, 0}, {2, 1}}));
        rec.keys.clear();

        // New lamp images: everything is drawn again.
        frames.Invalidate();
        QCOMPARE(frames.DrawnFrame(0), -1);
        frames.DrawKeyLamps(pbx, 112, true, rec);
        QCOMPARE(rec.keys.size(), 112);
        QCOMPARE(rec.keys[5], (TDraw{5, 1}));
    }

    // Steady changes seen by ticks are drawn by the next full redraw, however many ticks passed.
    void fullRedrawAfterTicks_data() {
        QTest::addColumn<int>("ticks");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("several") << 7;
    }
    void fullRedrawAfterTicks() {
        QFETCH(int, ticks);
        TPBX pbx;
        pbx.Line.Terminal = 0;
        pbx.Line.KeyCount = 2;
        pbx.KeyLamps[0] = Lamp::GON;
        pbx.KeyLamps[1] = Lamp::OFF;
        TLampFrames frames;
        TRecorder rec;
        frames.DrawKeyLamps(pbx, 2, true, rec);
        QCOMPARE(rec.keys, (QList<TDraw>{{0, 2}, {1, 0}}));
        rec.keys.clear();
        pbx.KeyLamps[0] = Lamp::RON;
        for (int i = 0; i < ticks; ++i)
            frames.TimerLed(pbx, rec);
        QVERIFY(rec.keys.isEmpty());
        frames.DrawKeyLamps(pbx, 2, true, rec);
        QCOMPARE(rec.keys, (QList<TDraw>{{0, 1}}));
        rec.keys.clear();
        frames.DrawKeyLamps(pbx, 2, true, rec);
        QVERIFY(rec.keys.isEmpty());
        // A longer count brings in keys not drawn before.
        frames.DrawKeyLamps(pbx, 3, true, rec);
        QCOMPARE(rec.keys, (QList<TDraw>{{2, 0}}));
    }

    void panelLamps_data() {
        QTest::addColumn<int>("terminal");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QList<int>>("entries");
        QTest::newRow("H full") << 0 << true << QList<int>{0, 1, 2, 3, 5, 6, 7};
        QTest::newRow("FCI tick") << 3 << false << QList<int>{2};
        QTest::newRow("system terminal") << 5 << true << QList<int>{};
    }
    void panelLamps() {
        QFETCH(int, terminal);
        QFETCH(bool, full);
        QFETCH(QList<int>, entries);
        TPBX pbx;
        pbx.Line.Terminal = uint8_t(terminal);
        pbx.PanelLamps[2] = Lamp::GF;
        pbx.PanelLamps[4] = Lamp::RF; // never drawn
        TLampFrames frames;
        TRecorder rec;
        for (int i = 0; i < 2; ++i)
            frames.DrawPanelLamps(pbx, full, rec); // no cache: drawn each time
        QList<int> got;
        for (const TDraw& d : rec.panel)
            got << d.key;
        QCOMPARE(got, entries + entries);
    }
};

QTEST_GUILESS_MAIN(TestLamps)
#include "test_lamps.moc"
