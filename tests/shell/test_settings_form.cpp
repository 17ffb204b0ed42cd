#include "common/key_capture.h"
#include "common/message_box.h"
#include "common/texts.h"
#include "face/face_controller.h"
#include "face/skin.h"
#include "face/skin_set.h"
#include "link/codec.h"
#include "link/session.h"
#include "platform/ini_file.h"
#include "shell/main_form.h"
#include "shell/settings_form.h"
#include "support/program_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The application settings dialog over its rules, and through the program.
class TestSettingsForm : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;

    static const QStringList& MenuLines() {
        static const QStringList lines = {"Language",   "&Password", "Buttons",
                                          "Forwarding", "ME",        "Volumes and tones"};
        return lines;
    }
    static std::unique_ptr<TFSet> Dialog(const TSettingsEdit& values,
                                         const QList<TReservedKey>& reserved = {}) {
        return std::make_unique<TFSet>(values, MenuLines(), reserved);
    }

private slots:
    void init() {
        SetTextProvider(
            [](int n) { return n == 8151 ? QStringLiteral("#8151 %1 %2") : QStringLiteral("#%1").arg(n); });
        MessageBoxHook::Reset();
    }
    void cleanup() {
        fx.reset();
        MessageBoxHook::Reset();
    }

    // The controls show the rules: the phone book choice and the last
    // "Minimize to" item follow the phone book box, the ring box is forced
    // by the box of every call state.
    void controls_follow_the_rules() {
        TSettingsEdit values = TSettingsEdit::Of(TMainSettings());
        values.LocalDBF = true;
        values.Hiding = 3;
        auto d = Dialog(values);
        QVERIFY(d->RadioGroupWayItems[3]->isChecked());
        QVERIFY(!d->Panel1->isHidden());
        QVERIFY(d->RadioButtonDbfNote->isEnabled());
        d->CheckBoxDBF->click();
        QVERIFY(d->RadioGroupWayItems[3]->isHidden());
        QVERIFY(d->RadioGroupWayItems[2]->isChecked());
        QVERIFY(d->Panel1->isHidden());
        d->CheckBoxDBF->click();
        QVERIFY(!d->RadioGroupWayItems[3]->isHidden());
        QVERIFY(d->RadioGroupWayItems[3]->isChecked());
        d->RadioGroupWayItems[1]->click();
        QVERIFY(!d->RadioButtonDbfNote->isEnabled());
        QCOMPARE(d->Values().Hiding, 1);

        QVERIFY(!d->CheckBoxRing->isChecked());
        d->CheckBoxNoRelax->click();
        QVERIFY(d->CheckBoxRing->isChecked());
        QVERIFY(!d->CheckBoxRing->isEnabled());
        d->CheckBoxNoRelax->click();
        QVERIFY(d->CheckBoxRing->isChecked());
        QVERIFY(d->CheckBoxRing->isEnabled());
        QVERIFY(d->Values().RingActivate);

        // The outside line prefix takes dial characters only.
        d->EditToVTS->clear();
        QTest::keyClicks(d->EditToVTS, "9a *#");
        QCOMPARE(d->EditToVTS->text(), QString("9*#"));
        QCOMPARE(d->Values().ToPSTN, QString("9*#"));
        // The ring sound is kept and not shown.
        QVERIFY(d->SoundEdits[TSettingsEdit::SoundRing]->isHidden());
        QVERIFY(d->CheckBoxSkinPos->isHidden());
    }

    // The lines the session decides are shown ticked and cannot be changed;
    // the others show the stored choice.
    void menu_lines_the_session_decides() {
        TSettingsEdit values = TSettingsEdit::Of(TMainSettings());
        values.Menu = {true, false, true, false, false, false};
        auto d = Dialog(values);
        QCOMPARE(d->CheckListBox1->count(), 6);
        QCOMPARE(d->CheckListBox1->item(1)->text(), QString("Password"));
        for (int i = 0; i < 6; ++i) {
            QListWidgetItem* line = d->CheckListBox1->item(i);
            QCOMPARE(bool(line->flags() & Qt::ItemIsEnabled), i < 3);
            QCOMPARE(line->checkState(), i == 1 ? Qt::Unchecked : Qt::Checked);
        }
        d->CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
        QVERIFY(!d->Values().Menu[0]);
    }

    // A hot key takes a free key; one that another key, a command or the
    // dialling has is refused with a message and the field keeps its key.
    void hot_keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("refused");
        QTest::newRow("F2") << int(Qt::Key_F2) << 0 << 0x71 << false;
        QTest::newRow("Ctrl+F6 is free")
            << int(Qt::Key_F6) << int(Qt::ControlModifier) << (0x75 | 0x4000) << false;
        QTest::newRow("Alt+Q is taken, not a mnemonic")
            << int(Qt::Key_Q) << int(Qt::AltModifier) << (0x51 | 0x8000) << false;
        QTest::newRow("backspace: no key") << int(Qt::Key_Backspace) << 0 << 0 << false;
        QTest::newRow("F6 is volume up") << int(Qt::Key_F6) << 0 << 0x75 << true;
        QTest::newRow("F10 is speed dial") << int(Qt::Key_F10) << 0 << 0x79 << true;
        QTest::newRow("a command's shortcut")
            << int(Qt::Key_H) << int(Qt::ControlModifier) << (0x48 | 0x4000) << true;
        QTest::newRow("a digit dials") << int(Qt::Key_5) << 0 << 0x35 << true;
    }
    void hot_keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        QFETCH(bool, refused);
        QList<TReservedKey> reserved = {{0x48 | 0x4000, "History"}};
        for (int dial : TSettingsRules::DialKeyCodes())
            reserved << TReservedKey{dial, "dialling"};
        auto d = Dialog(TSettingsEdit::Of(TMainSettings()), reserved);
        MessageBoxHook::SetNextAnswers({QMessageBox::Ok});
        TKeyCapture* speaker = d->HotKeys[0];
        QCOMPARE(speaker->Code(), 116);
        QTest::keyClick(speaker, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(speaker->Code(), refused ? 116 : code);
        QCOMPARE(d->Values().KeyPad[0], refused ? 116 : code);
        QCOMPARE(MessageBoxHook::TakeShown().size(), refused ? 1 : 0); // shown at once
    }

    // Opened from the menu: OK applies the choice at once (the hot key works,
    // the face is chosen again for "only a display", the next login asks for
    // call charges) and writes it; Cancel changes nothing.
    void from_the_menu_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("display"); // "only a display" changes too
        QTest::newRow("OK") << true << true;
        QTest::newRow("OK, the same face") << true << false;
        QTest::newRow("Cancel") << false << true;
    }
    void from_the_menu() {
        QFETCH(bool, ok);
        QFETCH(bool, display);
        fx = std::make_unique<TProgramFixture>();
        fx->Start();
        TFMain& main = fx->Main();
        QTRY_VERIFY(main.Session().IsOpen());
        QTRY_VERIFY(!main.Face().Skins().Changing());
        QSignalSpy displayOnly(&main.Face().Skins(), &TSkinSet::DisplayOnly);
        fx->Answer("TFSet", [ok, display](QWidget* w) {
            auto* d = static_cast<TFSet*>(w);
            QTest::keyClick(d->HotKeys[0], Qt::Key_F2);
            if (display) d->CheckBoxOnklyDisplay->click();
            d->CheckBoxDest->click();
            d->CheckBoxSkinFont->click();
            d->EditTar->setText("EUR");
            d->CheckBoxTar->click();
            (ok ? d->BitBtnOk : d->BitBtnCanc)->click();
        });
        main.findChild<QAction*>("PopupApplication")->trigger();
        QTRY_VERIFY(!fx->AnswersLeft() && !QApplication::activeModalWidget());
        QCOMPARE(fx->DialogsSeen, QStringList{"TFSet"});

        QCOMPARE(main.Settings().KeyCode("SPK"), ok ? 0x71 : 116);
        QCOMPARE(main.Settings().Option(OptOnlyDisplay), ok && display);
        QCOMPARE(TSkin::Flags.modifyFont, ok);
        QCOMPARE(displayOnly.size() > 0, ok && display);
        TIniFile ini(fx->IniFile());
        QCOMPARE(ini.ReadInteger("KeyPad", "SPK", -1), ok ? 0x71 : -1);
        QCOMPARE(ini.ReadString("Main", "ShowDest", "-"), ok ? "1" : "-");
        QCOMPARE(ini.ReadString("Tariff", "Currency", "-"), ok ? "EUR" : "-");
        QCOMPARE(ini.ReadString("Skin", "ModifyFont", "-"), ok ? "1" : "-");
        // The login's section is the fixture's, untouched.
        QCOMPARE(ini.ReadString("USR", "User", "-"), "demo");

        // The new key works on the face; F6 (volume up) marks the end.
        QTRY_VERIFY(!main.Face().Skins().Changing());
        const qsizetype before = fx->Requests("COMM").size();
        QTest::keyClick(&main, Qt::Key_F2);
        QTest::keyClick(&main, Qt::Key_F6);
        QTRY_VERIFY(fx->Requests("COMM").size() > before &&
                    Veld::GetAttribute(fx->Requests("COMM").last(), "Act") == "VOLUME");
        QList<QByteArray> acts;
        for (const QByteArray& r : fx->Requests("COMM").mid(before))
            acts << Veld::GetAttribute(r, "Act");
        QCOMPARE(acts, ok ? (QList<QByteArray>{"SPK", "VOLUME"}) : QList<QByteArray>{"VOLUME"});

        // The next login asks for call charges.
        const qsizetype opens = fx->Requests("OPEN").size();
        main.Session().RequestOpen(false);
        QTRY_COMPARE(fx->Requests("OPEN").size(), opens + 1);
        QCOMPARE(Veld::GetAttribute(fx->Requests("OPEN").last(), "Set").contains("-TAR"), ok);
    }
};

QTEST_MAIN(TestSettingsForm)
#include "test_settings_form.moc"
