#include "common/texts.h"
#include "terminal/call_view.h"
#include "terminal/pbx.h"
#include "terminal/phone_face.h"

#include <QtTest>

namespace {

// A face with the named elements the test gives it; writes to others are dropped.
class TFakeFace : public TPhoneFace {
public:
    explicit TFakeFace(QStringList elements) : elements_(std::move(elements)) {}
    QMap<QString, QString> labels;
    QMap<QString, QString> tray;
    QMap<QString, int> frames;
    QMap<QString, bool> visible;
    QList<int> icons;

    bool HasElement(const QString& name) const override { return elements_.contains(name); }
    QString LabelText(const QString& name) const override { return labels.value(name); }
    void SetLabelText(const QString& name, const QString& text) override {
        if (HasElement(name)) labels[name] = text;
    }
    void SetImageFrame(const QString& name, int frame) override { frames[name] = frame; }
    void SetImageVisible(const QString& name, bool on) override { visible[name] = on; }
    void SetStateIcon(int index) override { icons << index; }
    void SetTrayLabelText(const QString& name, const QString& text) override { tray[name] = text; }

private:
    QStringList elements_;
};

const QStringList kAll{"LabelDISP", "LabelSTAT", "LabelDEST", "LabelTAR", "LabelKEYS"};
const QStringList kNoTariff{"LabelDISP", "LabelSTAT", "LabelDEST", "LabelKEYS"};

struct TFixture {
    TPBX pbx;
    TFakeFace face;
    TCallView view;
    explicit TFixture(const QStringList& elements = kAll) : face(elements), view(pbx, face) {
        view.Settings.Currency = "Kc";
        view.Settings.ShowDest = true;
        pbx.AddPortInfo("SYS", "", "", "", "", "", -1);
        pbx.AddPortInfo("SYS", "IL1", "AUDIO", "", "21", "Door", 1);
        pbx.AddPortInfo("SYS", "IL2", "SYS", "", "22", "Untitled      ", 1);
        pbx.AddPortInfo("SYS", "IL3", "SYS", "", "23", "Carl", 1);
    }
    QString Disp() const { return face.labels.value("LabelDISP"); }
    QString Stat() const { return face.labels.value("LabelSTAT"); }
};

} // namespace

class TestCallView : public QObject {
    Q_OBJECT

private slots:
    void init() {
        SetTextProvider([](int n) { return QString("T%1").arg(n); });
    }
    void cleanup() { SetTextProvider(nullptr); }

    void stateTable_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("hand");
        QTest::newRow("REL") << "REL" << 0 << "T1003" << 0 << 0 << false;
        QTest::newRow("PCK") << "PCK" << 0 << "T1004" << 0 << 0 << true;
        QTest::newRow("DIA") << "DIA" << 0 << "T1001" << 1 << 2 << true;
        QTest::newRow("CAL") << "CAL" << 0 << "T1002" << 9 << 10 << true;
        QTest::newRow("RNG") << "RNG" << 0 << "T1000" << 3 << 4 << false;
        QTest::newRow("ERR") << "ERR" << 0 << "T1005" << 7 << 8 << true;
        QTest::newRow("BUS") << "BUS" << 0 << "T1006" << 5 << 6 << true;
        QTest::newRow("WTG") << "WTG" << 4 << "T1006" << 5 << 6 << true;
        QTest::newRow("WTG status 5") << "WTG" << 5 << "T1006" << 11 << 14 << true;
        QTest::newRow("other") << "XYZ" << 0 << "T1006" << 0 << 0 << false;
    }
    void stateTable() {
        QFETCH(QString, state);
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(int, icon);
        QFETCH(int, second);
        QFETCH(bool, hand);
        TFixture f;
        f.view.State("DIA", 0, 0, 0, 0);
        f.face.icons.clear();
        const TCallEffects fx = f.view.State(state, status, 1, -1, 1);
        QCOMPARE(f.Stat(), text);
        QCOMPARE(f.face.tray.value("LabelStat"), text);
        QCOMPARE(f.view.StatusMode, -1);
        QCOMPARE(TCallView::StateIcons(state, status), std::make_pair(icon, second));
        // The icon is drawn only when it changes (it was 1 for DIA).
        QCOMPARE(f.face.icons, icon == 1 ? QList<int>() : QList<int>{icon});
        QCOMPARE(f.face.visible.value("ImageHAND"), hand);
        QCOMPARE(f.face.frames.value("ImageLEDSPK"), 1);
        QCOMPARE(f.face.frames.value("ImageLEDMUTE"), 0); // missing Mic
        QVERIFY(f.pbx.MenuActive);
        QVERIFY(fx.RedrawKeyLamps);
        QCOMPARE(fx.PreviousState, QString("DIA"));
        QCOMPARE(fx.InCall, state == "CAL");
        QCOMPARE(f.view.CallState, state);
        QCOMPARE(f.view.CallStatus, status);
    }

    void stateTransitions_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("keysCleared");
        QTest::addColumn<bool>("tariffCleared");
        QTest::newRow("hang up") << "CAL"
                                 << "REL" << true << true;
        QTest::newRow("idle again") << "REL"
                                    << "REL" << false << false;
        QTest::newRow("answered") << "DIA"
                                  << "CAL" << true << false;
        QTest::newRow("still connected") << "CAL"
                                         << "CAL" << false << false;
        QTest::newRow("busy") << "DIA"
                              << "BUS" << false << false;
    }
    void stateTransitions() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, keysCleared);
        QFETCH(bool, tariffCleared);
        TFixture f;
        f.view.State(from, 0, 0, 0, 0);
        f.face.labels["LabelKEYS"] = "123";
        f.view.ShowTariff(250);
        f.view.State(to, 0, 0, 0, 0);
        QCOMPARE(f.face.labels.value("LabelKEYS"), QString(keysCleared ? "" : "123"));
        QCOMPARE(f.face.labels.value("LabelTAR"), QString(tariffCleared ? "" : "2,50 Kc"));
    }

    void infKey_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("result");
        QTest::newRow("dialling appends") << "DIA"
                                          << "12"
                                          << "5"
                                          << "125";
        QTest::newRow("ringing ignores") << "RNG"
                                         << "12"
                                         << "5"
                                         << "12";
        QTest::newRow("busy ignores") << "BUS"
                                      << "12"
                                      << "5"
                                      << "12";
        QTest::newRow("connected CLR ignored") << "CAL"
                                               << "12"
                                               << "CLR"
                                               << "12";
        QTest::newRow("lifted SPD ignored") << "PCK"
                                            << "12"
                                            << "SPD"
                                            << "12";
        QTest::newRow("connected CNC appended") << "CAL"
                                                << "12"
                                                << "CNC"
                                                << "12CNC";
        QTest::newRow("idle CLR empties") << "REL"
                                          << "12"
                                          << "CLR"
                                          << "";
        QTest::newRow("idle SPD deletes") << "REL"
                                          << "12"
                                          << "SPD"
                                          << "1";
        QTest::newRow("idle CNC deletes") << "REL"
                                          << "12"
                                          << "CNC"
                                          << "1";
        QTest::newRow("idle CNC on empty") << "REL"
                                           << ""
                                           << "CNC"
                                           << "";
        QTest::newRow("idle appends") << "REL"
                                      << "1"
                                      << "7"
                                      << "17";
    }
    void infKey() {
        QFETCH(QString, state);
        QFETCH(QString, keys);
        QFETCH(QString, key);
        QFETCH(QString, result);
        TFixture f;
        f.view.CallState = state;
        f.face.labels["LabelKEYS"] = keys;
        f.view.Inf("KEY", key, -1, -1);
        QCOMPARE(f.face.labels.value("LabelKEYS"), result);
    }

    void infService_data() {
        QTest::addColumn<int>("rmn");
        QTest::addColumn<QString>("result");
        QTest::newRow("1000 leaves") << 1000 << "12345";
        QTest::newRow("1001 empties") << 1001 << "";
        QTest::newRow("1002 deletes") << 1002 << "1234";
        QTest::newRow("keep 3") << 3 << "345";
        QTest::newRow("keep more than there is") << 6 << "12345";
        QTest::newRow("keep 0") << 0 << "";
        QTest::newRow("missing") << -1 << "12345";
    }
    void infService() {
        QFETCH(int, rmn);
        QFETCH(QString, result);
        TFixture f;
        f.view.CallState = "RNG";
        f.face.labels["LabelKEYS"] = "12345";
        f.view.Inf("SERVICE", "", rmn, -1);
        QCOMPARE(f.face.labels.value("LabelKEYS"), result);
    }

    void tariff_data() {
        QTest::addColumn<int>("tar");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<bool>("label");
        QTest::addColumn<QString>("shown");  // LabelTAR
        QTest::addColumn<QString>("status"); // LabelSTAT in state CAL
        QTest::newRow("5") << 5 << "," << true << "0,05 Kc"
                           << "T1002";
        QTest::newRow("1200") << 1200 << "," << true << "12,00 Kc"
                              << "T1002";
        QTest::newRow("1234 dot") << 1234 << "." << true << "12.34 Kc"
                                  << "T1002";
        QTest::newRow("zero") << 0 << "," << true << "0,00 Kc"
                              << "T1002";
        QTest::newRow("in the status") << 1234 << "," << false << ""
                                       << "T1002:12,34 Kc";
        QTest::newRow("cleared") << -1 << "," << true << ""
                                 << "T1002";
        QTest::newRow("cleared without label") << -1 << "," << false << ""
                                               << "T1002:0,50 Kc";
        QTest::newRow("negative") << -250 << "," << true << ""
                                  << "T1002";
    }
    void tariff() {
        QFETCH(int, tar);
        QFETCH(QString, delimiter);
        QFETCH(bool, label);
        QFETCH(QString, shown);
        QFETCH(QString, status);
        TFixture f(label ? kAll : kNoTariff);
        f.view.Settings.Delimiter = delimiter;
        f.view.State("CAL", 0, 0, 0, 0);
        f.view.Inf("TARIMPULS", "", -1, 50);
        f.view.Inf("TARIMPULS", "", -1, tar);
        QCOMPARE(f.face.labels.value("LabelTAR"), shown);
        QCOMPARE(f.Stat(), status);
        QCOMPARE(f.view.TariffText.isEmpty(), label || tar < 0);
        // The next status of a connected call carries (or drops) the tariff.
        f.view.State("CAL", 0, 0, 0, 0);
        QCOMPARE(f.Stat(), "T1002" + f.view.TariffText);
    }

    void showParty_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("disp");
        QTest::addColumn<QString>("status");
        QTest::newRow("named") << "25"
                               << "Anna" << 1001 << "Anna"
                               << "T1001";
        QTest::newRow("no name") << "25"
                                 << "" << 1001 << "25"
                                 << "T1001";
        QTest::newRow("default name") << "25"
                                      << "Untitled   " << 1000 << "25"
                                      << "T1000";
        QTest::newRow("other language's default") << "25"
                                                  << " Ohne Name " << 1002 << "25"
                                                  << "T1002";
        QTest::newRow("unknown caller") << ""
                                        << "" << 1000 << "T270"
                                        << "T1000";
        QTest::newRow("clearing") << ""
                                  << "" << -1 << ""
                                  << "T1003";
        QTest::newRow("other mode") << "25"
                                    << "Anna" << 7 << "Anna"
                                    << "T1003";
    }
    void showParty() {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(QString, disp);
        QFETCH(QString, status);
        TFixture f;
        f.view.State("REL", 0, 0, 0, 0);
        f.view.ShowParty(number, name, mode);
        QCOMPARE(f.Disp(), disp);
        QCOMPARE(f.face.tray.value("LabelDisp"), disp);
        QCOMPARE(f.Stat(), status);
        QCOMPARE(f.view.StatusMode, mode);
        QCOMPARE(f.view.ShownNumber, number);
    }

    void dialList_data() {
        QTest::addColumn<bool>("stable");
        QTest::newRow("plain") << false;
        QTest::newRow("stable display") << true;
    }
    void dialList() {
        QFETCH(bool, stable);
        TFixture f;
        f.view.Settings.StableDisp = stable;
        f.view.State("DIA", 0, 0, 0, 0);
        f.view.Dial("", "", "ACT");
        f.view.Dial("Anna", "25", "ACT");
        f.view.Dial("Bob", "26", "ACT"); // only the first party of a list is shown
        f.view.Dial("", "", "/ACT");
        QCOMPARE(f.Disp(), QString("Anna"));
        QCOMPARE(f.Stat(), QString("T1001"));
        f.view.Dial("", "", "END");
        QCOMPARE(f.Disp(), QString(stable ? "Anna" : ""));
        QCOMPARE(f.view.StatusMode, stable ? 1001 : -1);
        f.view.Dial("", "", "ACT");
        f.view.Dial("Carl", "27", "ACT");
        QCOMPARE(f.Disp(), QString("Carl"));
    }

    void callList_data() {
        QTest::addColumn<QStringList>("parties"); // "cid|name|port"
        QTest::addColumn<QString>("disp");
        QTest::newRow("one") << QStringList{"25|Anna|IL3"} << "Anna";
        QTest::newRow("second after an audio port") << QStringList{"21|Door|IL1", "25|Anna|IL3"} << "Anna";
        QTest::newRow("one on an audio port") << QStringList{"21|Door|IL1"} << "Door";
        QTest::newRow("first when not audio") << QStringList{"23|Carl|IL3", "25|Anna|IL1"} << "Carl";
        QTest::newRow("port only") << QStringList{"||IL3"} << "T270\nCarl";
        QTest::newRow("port only unnamed port") << QStringList{"||IL2"} << "T270\n22";
        QTest::newRow("three") << QStringList{"1|A|IL1", "2|B|IL2", "3|C|IL3"} << "T230 4";
    }
    void callList() {
        QFETCH(QStringList, parties);
        QFETCH(QString, disp);
        TFixture f;
        f.view.State("CAL", 0, 0, 0, 0);
        TCallEffects fx = f.view.Call("", "", "", "ACT");
        QVERIFY(fx.StopTimerDest);
        for (const QString& p : parties) {
            const QStringList v = p.split('|');
            f.view.Call(v[0], v[1], v[2], "ACT");
        }
        f.view.Call("", "", "", "/ACT");
        QCOMPARE(f.Disp(), disp);
        QCOMPARE(f.Stat(), QString("T1002"));
        QCOMPARE(f.view.StatusMode, 1002);
        // A new list starts from nothing.
        f.view.Call("", "", "", "ACT");
        f.view.Call("26", "Dora", "IL3", "ACT");
        f.view.Call("", "", "", "/ACT");
        QCOMPARE(f.Disp(), QString("Dora"));
    }

    void callEnd_data() {
        QTest::addColumn<bool>("stable");
        QTest::newRow("plain") << false;
        QTest::newRow("stable display") << true;
    }
    void callEnd() {
        QFETCH(bool, stable);
        TFixture f;
        f.view.Settings.StableDisp = stable;
        f.view.State("CAL", 0, 0, 0, 0);
        f.view.Ring("IL3", "25", "Anna", "0601", "Sales", 0, "ACT");
        f.view.Call("", "", "", "ACT");
        f.view.Call("25", "Anna", "IL3", "ACT");
        f.view.Call("", "", "", "/ACT");
        f.view.ShowTariff(120);
        QCOMPARE(f.face.labels.value("LabelDEST"), QString("Sales"));
        f.view.Call("", "", "", "END");
        QCOMPARE(f.Disp(), QString(stable ? "Anna" : ""));
        QCOMPARE(f.face.labels.value("LabelTAR"), QString());
        QCOMPARE(f.face.labels.value("LabelDEST"), QString());
    }

    void callPartiesBounded() {
        TFixture f;
        f.view.Call("", "", "", "ACT");
        for (int i = 0; i < 70; ++i)
            f.view.Call(QString::number(100 + i), "", "IL3", "ACT");
        f.view.Call("", "", "", "/ACT");
        QCOMPARE(f.view.CallParties.size(), TCallView::kMaxParties);
        QCOMPARE(f.Disp(), QString("T230 71"));
    }

    void ringAtOwnLine() {
        TFixture f;
        f.view.Settings.Hiding = 3;
        f.view.State("RNG", 0, 0, 0, 0);
        TCallEffects fx = f.view.Ring("", "", "", "", "", -1, "ACT"); // opening unit
        fx = f.view.Ring("CO1", "0601", "Alpha", "25", "", 0, "ACT");
        QVERIFY(fx.ShowPhoneBook);
        QCOMPARE(f.Disp(), QString("Alpha"));
        QCOMPARE(f.Stat(), QString("T1000"));
        QCOMPARE(f.face.labels.value("LabelDEST"), QString("25"));
        QVERIFY(f.view.RingShown);
        QVERIFY(fx.FrontsEvent);
        QCOMPARE(fx.FrontsPos, 0);
        QCOMPARE(fx.FrontsCid, QString("0601"));
        fx = f.view.Ring("CO2", "0602", "Beta", "25", "", 1, "ACT");
        QVERIFY(fx.ShowPhoneBook);
        QVERIFY(f.view.FrontsWaiting);
        fx = f.view.Ring("", "", "", "", "", -1, "/ACT");
        QCOMPARE(f.face.frames.value("ImageFRONT"), 1);
        QVERIFY(!fx.StartTimerDest); // still ringing at the own line
        QCOMPARE(f.Disp(), QString("Alpha"));

        // The same caller again: the phone book is not asked again.
        fx = f.view.Ring("CO2", "0602", "Beta", "25", "", 1, "ACT");
        QVERIFY(!fx.ShowPhoneBook);

        fx = f.view.Ring("", "", "", "", "", -1, "END");
        QVERIFY(fx.StartTimerDest);
        QCOMPARE(f.face.frames.value("ImageFRONT"), 0);
        QVERIFY(!f.view.RingShown);
        QCOMPARE(f.Disp(), QString());
        QCOMPARE(f.Stat(), QString("T1000"));
    }

    void ringLeavesOwnLine() {
        TFixture f;
        f.view.Ring("CO1", "0601", "Alpha", "25", "Desk", 0, "ACT");
        f.view.Ring("", "", "", "", "", -1, "/ACT");
        TCallEffects fx = f.view.Ring("CO1", "0601", "Alpha", "25", "Desk", -1, "ACT"); // taken elsewhere
        QVERIFY(!fx.ShowPhoneBook);                                                     // Hiding is not 3
        fx = f.view.Ring("", "", "", "", "", -1, "/ACT");
        QVERIFY(fx.StartTimerDest);
        QCOMPARE(f.face.frames.value("ImageFRONT"), 0);
        QCOMPARE(f.Disp(), QString());
        QCOMPARE(f.face.labels.value("LabelDEST"), QString("Desk")); // until TimerDest
    }

    void ringNames_data() {
        QTest::addColumn<bool>("localDbf");
        QTest::addColumn<QString>("cid");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("disp");
        QTest::addColumn<QString>("fronts");
        QTest::newRow("exchange name") << false << "0601"
                                       << "CO1"
                                       << "Alpha"
                                       << "";
        QTest::newRow("phone book") << true << "0601"
                                    << "CO1"
                                    << "book:0601\n[Alpha]"
                                    << "book:0601([book:0601\n[Alpha]]";
        QTest::newRow("no number") << true << ""
                                   << "IL3"
                                   << "T270\nCarl"
                                   << "Carl";
    }
    void ringNames() {
        QFETCH(bool, localDbf);
        QFETCH(QString, cid);
        QFETCH(QString, port);
        QFETCH(QString, disp);
        QFETCH(QString, fronts);
        TFixture f;
        f.view.Settings.LocalDBF = localDbf;
        f.view.PhoneBookName = [](const QString& number, const QString& def, const QString& sep) {
            return "book:" + number + sep + "[" + def + "]";
        };
        const TCallEffects fx = f.view.Ring(port, cid, "Alpha", "", "", 0, "ACT");
        QCOMPARE(f.Disp(), disp);
        QCOMPARE(fx.FrontsName, fronts);
    }

    void destinationSetting() {
        TFixture f;
        f.view.Settings.ShowDest = false;
        f.view.ShowDestination("25", "Sales");
        QVERIFY(!f.face.labels.contains("LabelDEST"));
        f.view.Settings.ShowDest = true;
        f.view.ShowDestination("25", "");
        QCOMPARE(f.face.labels.value("LabelDEST"), QString("25"));
        QCOMPARE(f.face.tray.value("LabelDest"), QString("25"));
    }
};

QTEST_GUILESS_MAIN(TestCallView)
#include "test_call_view.moc"
