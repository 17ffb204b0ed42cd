// The volumes and tones dialog through the program and the stand-in
// exchange: opened from the Set menu on the line's settings, changed and
// written back, shown again when the exchange reports the settings, and
// refused without the command right.
#include "linesettings/sys_setup_form.h"
#include "link/codec.h"
#include "link/session.h"
#include "pbx_sim.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "support/program_fixture.h"
#include "terminal/terminal_session.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <memory>

class TestSysSetupDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;

    QList<QByteArray> Sets() const {
        QList<QByteArray> out;
        for (const QByteArray& r : fx->Requests("SYSINFO"))
            if (Veld::GetAttribute(r, "Act") == "SET") out << r;
        return out;
    }
    TSimLineSettings& Held(int line) const { return fx->Exchange().Scenario.Lines[line]; }
    QPointer<TFSYSSetup> Open(bool answered = true) {
        TProgramOptions o;
        o.extraIni = "[Main]\nFlagNotWarnForIL=1\n"; // no box about the rights granted
        fx->Start(o);
        [&] {
            QTRY_VERIFY(fx->Main().Session().IsOpen());
            if (answered) QTRY_VERIFY(fx->Main().Terminal().Session->Pbx.SysInfoRead);
        }();
        QPointer<TFSYSSetup> dialog;
        fx->Answer("TFSYSSetup", [&dialog](QWidget* w) { dialog = static_cast<TFSYSSetup*>(w); });
        fx->Main().findChild<QAction*>(QStringLiteral("PopupVolume"))->trigger();
        [&] {
            QTRY_VERIFY(dialog);
            QVERIFY(dialog->isModal());
        }();
        return dialog;
    }

private slots:
    void init() {
        fx = std::make_unique<TProgramFixture>([](TScenario& s) {
            for (TSimLineSettings& l : s.Lines) {
                l.Key = 8;
                l.Tones = "1-2-3-4-5-6-7-18-9";
            }
        });
    }
    void cleanup() { fx.reset(); }

    void change_volume_and_tone() {
        const QPointer<TFSYSSetup> dialog = Open();
        QVERIFY(dialog);
        QVERIFY(dialog->CheckBoxKeyClick->isChecked());
        QCOMPARE(dialog->TrackBarRingVolume->value(), 4);
        QCOMPARE(dialog->ComboBoxTypZvon[1]->currentIndex(), 2);
        QCOMPARE(dialog->ComboBoxTypZvon[7]->currentIndex(), 0);
        QCOMPARE(dialog->ComboBoxTypZvon[8]->currentIndex(), -1);

        dialog->TrackBarRingVolume->setValue(6);
        dialog->ComboBoxTypZvon[1]->setCurrentIndex(11);
        dialog->BitBtnOK->click();
        QTRY_VERIFY(!dialog);
        QCOMPARE(Sets().size(), 1);
        QTRY_COMPARE(Held(0).Ringer, 6);
        // What the user left alone stays as the exchange had it.
        QCOMPARE(Held(0).Tones, QByteArray("1-11-3-4-5-6-7-18-9"));
        QCOMPARE(Held(0).Key, 8);
        QCOMPARE(Held(0).SPK, 4);
        QTRY_COMPARE(fx->Main().Terminal().Session->Pbx.Line.RingerVolume, 6);
    }

    // A SYSINFO the exchange sends while the dialog is open shows at once.
    void follows_a_later_report() {
        const QPointer<TFSYSSetup> dialog = Open();
        QVERIFY(dialog);
        Held(0).Ringer = 1;
        Held(0).Key = 0;
        Held(0).Tones = "9-2-3-4-5-6-7-8-18";
        QCOMPARE(fx->Exchange().Command("shorts 21").left(6), QString("short "));
        QTRY_COMPARE(dialog->TrackBarRingVolume->value(), 1);
        QVERIFY(!dialog->CheckBoxKeyClick->isChecked());
        QCOMPARE(dialog->ComboBoxTypZvon[0]->currentIndex(), 9);
        QCOMPARE(dialog->ComboBoxTypZvon[8]->currentIndex(), 0);
    }

    // Without the command right OK sends nothing and says why; the dialog stays.
    void refused_without_the_command_right() {
        fx->Exchange().Scenario.Users[0].Rights = "STS-CTI";
        const QPointer<TFSYSSetup> dialog = Open(false);
        QVERIFY(dialog);
        QVERIFY(!fx->Main().Terminal().Session->Commands.Allowed());
        dialog->TrackBarRingVolume->setValue(7);
        dialog->BitBtnOK->click();
        QCOMPARE(dialog->LabelStatus->text(), QStringLiteral("#8771"));
        QVERIFY(dialog->isVisible());
        QTest::qWait(50);
        QVERIFY(Sets().isEmpty());
        QCOMPARE(Held(0).Ringer, 4);
    }
};

QTEST_MAIN(TestSysSetupDialog)
#include "test_sys_setup_dialog.moc"
