// The mobility extension dialog through the program and the stand-in
// exchange: opened from the Set menu, filled by the exchange's answer, changed
// and written back, the number kept in the line's history.
#include "common/message_box.h"
#include "linesettings/mobility_form.h"
#include "link/codec.h"
#include "link/session.h"
#include "pbx_sim.h"
#include "platform/ini_file.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "support/program_fixture.h"
#include "terminal/terminal_session.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

class TestMobilityDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;

    QList<QByteArray> Sets() const {
        QList<QByteArray> out;
        for (const QByteArray& r : fx->Requests("ME"))
            if (Veld::GetAttribute(r, "Act") == "SET") out << r;
        return out;
    }
    // Logs in as the user and opens the dialog, filled by the answer.
    QPointer<TFME> Open(const QString& line) {
        TProgramOptions o;
        o.line = line;
        fx->Start(o);
        [&] { QTRY_VERIFY(fx->Main().Session().IsOpen()); }();
        QPointer<TFME> dialog;
        fx->Answer("TFME", [&dialog](QWidget* w) { dialog = static_cast<TFME*>(w); });
        fx->Main().findChild<QAction*>(QStringLiteral("PopupME"))->trigger();
        [&] {
            QTRY_VERIFY(dialog);
            QVERIFY(dialog->isModal());
            QTRY_VERIFY(dialog->Model().Received());
        }();
        return dialog;
    }

private slots:
    void init() { fx = std::make_unique<TProgramFixture>(); }
    void cleanup() { fx.reset(); }

    void change_the_mobility_extension() {
        const QPointer<TFME> dialog = Open("21");
        QVERIFY(dialog);
        QCOMPARE(dialog->EditText->text(), QStringLiteral("Mobile"));
        QCOMPARE(dialog->ComboBoxNum->currentText(), QStringLiteral("0777000021"));
        QVERIFY(dialog->CheckBoxSMS->isChecked());
        QVERIFY(dialog->LabelInfo->isHidden());

        dialog->EditText->setText(QStringLiteral("Car & boat"));
        dialog->ComboBoxNum->setEditText(QStringLiteral("0777,123"));
        dialog->CheckBoxSMS->setChecked(false);
        dialog->ComboBoxNight->setCurrentIndex(4);
        QVERIFY(dialog->BitBtnOK->isEnabled());
        dialog->BitBtnOK->click();
        QTRY_COMPARE(Sets().size(), 1);
        const TSimLineSettings& held = fx->Exchange().Scenario.Lines[0];
        QTRY_COMPARE(held.MeNum, QByteArray("0777,123"));
        QCOMPARE(held.MeText, QByteArray("Car & boat"));
        QCOMPARE(held.MeBits, QByteArray("NOS"));
        QCOMPARE(held.MeNight, 4);
        QCOMPARE(held.MeDay, 0);
        QCOMPARE(held.MeCall, QByteArray("-"));
        // The exchange's report comes back to the line's model.
        TLine& line = fx->Main().Terminal().Session->Pbx.Line;
        QTRY_COMPARE(line.MeNum, QStringLiteral("0777,123"));
        QCOMPARE(line.MeText, QStringLiteral("Car & boat"));

        // The history is in the settings file at once, and a new login (which
        // reads the line's section again) keeps it.
        const QString history = TIniFile(fx->IniFile()).ReadString("Line-21", "ME", QString());
        QCOMPARE(Mobility::ReadHistory(history), QStringList{"0777,123"});
        fx->Exchange().Scenario.Lines[0].MeNum = "0999"; // changed elsewhere meanwhile
        fx->Main().findChild<QAction*>(QStringLiteral("PopupClose"))->trigger();
        QTRY_VERIFY(!fx->Main().Session().IsOpen());
        fx->Main().Session().RequestOpen(true); // as the login dialog's OK does
        QTRY_VERIFY(fx->Main().Session().IsOpen());
        QPointer<TFME> again;
        fx->Answer("TFME", [&again](QWidget* w) { again = static_cast<TFME*>(w); });
        fx->Main().findChild<QAction*>(QStringLiteral("PopupME"))->trigger();
        QTRY_VERIFY(again && again->Model().Received());
        QCOMPARE(again->ComboBoxNum->currentText(), QStringLiteral("0999"));
        QVERIFY(again->ComboBoxNum->findText(QStringLiteral("0777,123")) >= 0);
        again->BitBtnCancel->click();
        fx->Stop();
        QCOMPARE(Mobility::ReadHistory(TIniFile(fx->IniFile()).ReadString("Line-21", "ME", QString())),
                 QStringList{"0777,123"});
    }

    // A line without a mobility extension gets the notice, and OK sends nothing.
    void the_notice_when_the_feature_is_off() {
        const QPointer<TFME> dialog = Open("22");
        QVERIFY(dialog);
        QVERIFY(!dialog->Model().Enabled());
        QVERIFY(dialog->LabelInfo->isVisibleTo(dialog));
        for (QWidget* w : std::initializer_list<QWidget*>{dialog->EditText, dialog->ComboBoxNum,
                                                          dialog->CheckBoxSMS, dialog->BitBtnCancel})
            QVERIFY(!w->isVisibleTo(dialog));
        QVERIFY(dialog->BitBtnOK->isEnabled());
        dialog->BitBtnOK->click();
        QTRY_VERIFY(!dialog);
        QVERIFY(Sets().isEmpty());
    }

    // Without the command right the exchange is neither asked nor written:
    // the menu item says why instead of opening a dialog that cannot fill.
    void refused_without_the_command_right() {
        fx->Exchange().Scenario.Users[0].Rights = "STS-CTI";
        TProgramOptions o;
        o.extraIni = "[Main]\nFlagNotWarnForIL=1\n"; // no box about the rights granted
        fx->Start(o);
        QTRY_VERIFY(fx->Main().Session().IsOpen());
        MessageBoxHook::TakeShown();
        MessageBoxHook::SetNextAnswers({QMessageBox::Ok});
        fx->Main().findChild<QAction*>(QStringLiteral("PopupME"))->trigger();
        QCOMPARE(MessageBoxHook::TakeShown(), QStringList{"#8770"});
        QVERIFY(!fx->Main().findChild<TFME*>());
        QTest::qWait(50);
        QVERIFY(fx->Requests("ME").isEmpty());
    }
};

QTEST_MAIN(TestMobilityDialog)
#include "test_mobility_dialog.moc"
