// The telephone's key click, volumes and ring tones: what the dialog shows of
// the line's settings, what OK writes back, and when it may.
#include "linesettings/sys_setup.h"
#include "terminal/memory_face.h"
#include "terminal/terminal_session.h"

#include <QTest>
#include <QTimer>

namespace {

TLine LineWith(int key, int level, const QString& tones) {
    TLine line;
    line.KeyVolume = key;
    line.LcdContrast = line.SpeakerVolume = line.RingerVolume = line.HandsetVolume = level;
    line.HeadsetVolume = 5;
    line.Tones.fill(1);
    line.SetTonesFromText(tones);
    return line;
}

// A terminal session in memory on handle 7.
struct TLineSession {
    TMemoryFace face;
    TMemoryHost host;
    TTerminalSession s{face, face, host};
    explicit TLineSession(bool commandRight) {
        s.Opened(7, 0, false, commandRight, "SYS");
        s.TimerLed->stop();
        host.Sent.clear();
    }
    void SysInfo(const char* act) {
        const QByteArray e = QByteArray("<ans Type=\"SYSINFO\" Act=\"") + act +
                             "\" Dss=\"0215\" Flg=\"REM\" Key=\"8\" LCD=\"3\" SPK=\"-1\" Ringer=\"4\" "
                             "Hand=\"2\" Head=\"6\" Tones=\"1-2-18-4-5-6-7-8-9\" />";
        s.Dispatch(QStringLiteral("SYSINFO"), e, e);
    }
};

} // namespace

class TestSysSetup : public QObject {
    Q_OBJECT
private slots:
    void shown_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("tones");
        QTest::addColumn<bool>("keyClick");
        QTest::addColumn<int>("slider");
        QTest::addColumn<QList<int>>("items");
        QTest::newRow("in range") << 15 << 3 << "0-1-2-3-4-5-6-17-18" << true << 3
                                  << QList<int>{0, 1, 2, 3, 4, 5, 6, 17, 0};
        QTest::newRow("key click 8") << 8 << 7 << "" << true << 7 << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, -1};
        QTest::newRow("absent") << -1 << -1 << "" << true << 0 << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, -1};
        QTest::newRow("off, beyond the sliders")
            << 0 << 12 << "18-18-18-18-18-18-18-18-0" << false << 7 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("unknown tones")
            << 0 << 0 << "40--1-3" << false << 0 << QList<int>{0, 1, 1, 3, 1, 1, 1, 1, -1};
    }
    void shown() {
        QFETCH(int, key);
        QFETCH(int, level);
        QFETCH(QString, tones);
        QFETCH(QList<int>, items);
        const TSysSetupValues v = TSysSetup::Shown(LineWith(key, level, tones));
        QTEST(v.KeyClick, "keyClick");
        QFETCH(int, slider);
        for (const int shownLevel : {v.Lcd, v.Speaker, v.Ringer, v.Handset})
            QCOMPARE(shownLevel, slider);
        QCOMPARE(QList<int>(v.Tones.begin(), v.Tones.end()), items);
    }

    // Whatever the user did not touch goes back as the exchange gave it;
    // what was changed is written from the control.
    void edited_data() {
        QTest::addColumn<QString>("tones");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("keyClick"); // -1: left as shown
        QTest::addColumn<int>("ringer");
        QTest::addColumn<int>("tone2");
        QTest::addColumn<int>("tone9");
        QTest::addColumn<int>("keyWritten");
        QTest::addColumn<int>("ringerWritten");
        QTest::addColumn<int>("lcdWritten");
        QTest::addColumn<QString>("tonesWritten");
        QTest::newRow("untouched") << "1-18-3-4-5-6-7-8-5" << 8 << -1 << true << 0 << 0 << -1 << 8 << -1 << -1
                                   << "1-18-3-4-5-6-7-8-5";
        QTest::newRow("key click off")
            << "" << 8 << 4 << false << 4 << 1 << -1 << 0 << 4 << 4 << "1-1-1-1-1-1-1-1-1";
        QTest::newRow("key click on")
            << "" << 0 << 4 << true << 4 << 1 << -1 << 15 << 4 << 4 << "1-1-1-1-1-1-1-1-1";
        QTest::newRow("ring volume and tones")
            << "" << 4 << -1 << true << 6 << 5 << 0 << 4 << 6 << -1 << "1-5-1-1-1-1-1-1-18";
        QTest::newRow("a tone list with nothing chosen")
            << "1-3" << 4 << 2 << true << 2 << -1 << -1 << 4 << 2 << 2 << "1-0-1-1-1-1-1-1-1";
    }
    void edited() {
        QFETCH(QString, tones);
        QFETCH(int, key);
        QFETCH(int, level);
        const TLine line = LineWith(key, level, tones);
        TSysSetupValues v = TSysSetup::Shown(line);
        QFETCH(bool, keyClick);
        QFETCH(int, ringer);
        QFETCH(int, tone2);
        QFETCH(int, tone9);
        v.KeyClick = keyClick;
        v.Ringer = ringer;
        v.Tones[1] = tone2;
        v.Tones[8] = tone9;
        const TLine out = TSysSetup::Edited(line, v);
        QTEST(out.KeyVolume, "keyWritten");
        QTEST(out.RingerVolume, "ringerWritten");
        QTEST(out.LcdContrast, "lcdWritten");
        QCOMPARE(out.HeadsetVolume, 5);
        QTEST(out.TonesText(), "tonesWritten");
    }

    // SYSINFO SET goes out only with the command right and after this line's
    // SYSINFO answer; otherwise nothing changes and nothing is sent.
    void written_only_when_allowed_data() {
        QTest::addColumn<bool>("commandRight");
        QTest::addColumn<QString>("answer"); // the SYSINFO act that came, "" none
        QTest::addColumn<bool>("written");
        QTest::newRow("answered, with the right") << true << "GET" << true;
        QTest::newRow("not answered yet") << true << "" << false;
        QTest::newRow("only a change came") << true << "CHG" << false;
        QTest::newRow("without the right") << false << "GET" << false;
    }
    void written_only_when_allowed() {
        QFETCH(bool, commandRight);
        QFETCH(QString, answer);
        TLineSession t(commandRight);
        if (!answer.isEmpty()) t.SysInfo(answer.toLatin1().constData());
        t.host.Sent.clear();
        const TLine before = t.s.Pbx.Line;
        TSysSetupValues v = TSysSetup::Shown(before);
        v.Ringer = 7;
        QFETCH(bool, written);
        QCOMPARE(TSysSetup::Write(t.s, v), written);
        if (!written) {
            QVERIFY(t.host.Sent.isEmpty());
            QCOMPARE(t.s.Pbx.Line.RingerVolume, before.RingerVolume);
            return;
        }
        QCOMPARE(t.host.Sent.size(), 1);
        const TRequest& r = t.host.Sent.first();
        QStringList names;
        for (const TAttribute& a : r.Attributes)
            names << a.Name;
        QCOMPARE(names, (QStringList{"Type", "Handle", "Act", "Dss", "Flg", "Key", "LCD", "SPK", "Ringer",
                                     "Head", "Hand", "Tones"}));
        const std::pair<const char*, const char*> sent[] = {
            {"Act", "SET"}, {"Dss", "0215"}, {"Flg", "REM"}, {"Key", "8"},  {"LCD", "3"},
            {"SPK", "-1"},  {"Ringer", "7"}, {"Head", "6"},  {"Hand", "2"}, {"Tones", "1-2-18-4-5-6-7-8-9"}};
        for (const auto& [name, value] : sent)
            QCOMPARE(r.Value(QString::fromLatin1(name)), QString::fromLatin1(value));
        QCOMPARE(t.s.Pbx.Line.RingerVolume, 7);
    }

    void tone_lists() {
        QCOMPARE(SysSetup::ToneItems(0).size(), SysSetup::kToneItems);
        QCOMPARE(SysSetup::ToneItems(8).size(), 1);
        QCOMPARE(SysSetup::ToneOf(8, 0), 18);
        QCOMPARE(SysSetup::ToneOf(8, -1), 18);
        QCOMPARE(SysSetup::ToneOf(3, 17), 17);
    }
};

QTEST_MAIN(TestSysSetup)
#include "test_sys_setup.moc"
