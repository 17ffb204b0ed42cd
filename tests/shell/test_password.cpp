#include "linesettings/pass_form.h"
#include "link/session.h"
#include "pbx_sim.h"
#include "platform/ini_file.h"
#include "shell/main_form.h"
#include "support/program_fixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

// The line's password changed through the program against the stand-in
// exchange, and the login after a break.
class TestPassword : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;

    TSession& Session() const { return fx->Main().Session(); }

    // Opens the password dialog from the Set menu and fills it in.
    TFPass* OpenDialog(const QString& oldPass, const QString& pass, const QString& confirm) {
        QPointer<TFPass> dialog;
        fx->Answer("TFPass", [&dialog, oldPass, pass, confirm](QWidget* w) {
            dialog = static_cast<TFPass*>(w);
            dialog->EditOldPass->setText(oldPass);
            dialog->EditPass->setText(pass);
            dialog->EditConfirm->setText(confirm);
        });
        fx->Main().findChild<QAction*>("PopupPassword")->trigger();
        if (!QTest::qWaitFor([&dialog] { return !dialog.isNull(); })) return nullptr;
        return dialog;
    }

private slots:
    void init() { fx = std::make_unique<TProgramFixture>(); }
    void cleanup() { fx.reset(); }

    void change_and_login_again_data() {
        QTest::addColumn<QString>("oldPass");
        QTest::addColumn<QString>("pass");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("loginPass"); // what the next login uses
        QTest::newRow("taken") << "1234"
                               << "secret5"
                               << "secret5" << true << "#8681"
                               << "secret5";
        QTest::newRow("wrong old password") << "9999"
                                            << "secret5"
                                            << "secret5" << true << "#8682"
                                            << "1234";
        QTest::newRow("confirmation differs") << "1234"
                                              << "secret5"
                                              << "secret6" << false << "#8684"
                                              << "1234";
    }
    void change_and_login_again() {
        QFETCH(QString, oldPass);
        QFETCH(QString, pass);
        QFETCH(QString, confirm);
        QFETCH(bool, sent);
        QFETCH(QString, status);
        QFETCH(QString, loginPass);
        fx->Start();
        QTRY_VERIFY(Session().IsOpen());

        TFPass* dialog = OpenDialog(oldPass, pass, confirm);
        QVERIFY(dialog);
        QVERIFY(dialog->isModal());
        for (QLineEdit* e : {dialog->EditOldPass, dialog->EditPass, dialog->EditConfirm})
            QCOMPARE(e->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog->BitBtnOk->isEnabled(), sent);
        if (!sent) QVERIFY(!dialog->Change.Send(oldPass, pass, confirm));
        dialog->BitBtnOk->click();
        QTRY_VERIFY(dialog->LabelStatus->text().startsWith(status));
        const QList<QByteArray> asked = fx->Requests("SETPASS");
        QCOMPARE(asked.size(), sent ? 1 : 0);
        if (sent) {
            QVERIFY(
                asked[0].contains(" OldPass=\"" + oldPass.toLatin1() + "\" Pass=\"" + pass.toLatin1() + '"'));
        }
        QCOMPARE(Session().Login().Pass, loginPass);
        dialog->BitBtnCancel->click();

        // A break, and the program logs in again by itself.
        const qsizetype opens = fx->Requests("OPEN").size();
        QVERIFY(fx->Exchange().Command("drop").startsWith("dropped"));
        QTRY_VERIFY(!Session().IsOpen());
        QTRY_VERIFY_WITH_TIMEOUT(Session().IsOpen(), 10000);
        QVERIFY(fx->Requests("OPEN").size() > opens);
        QVERIFY(fx->Requests("OPEN").last().contains(" Pass=\"" + loginPass.toLatin1() + '"'));

        // Kept for the next start: in the secret store, else in the settings.
        const bool inStore = Session().PasswordInStore();
        fx->Stop();
        if (!inStore) QCOMPARE(TIniFile(fx->IniFile()).ReadString("USR", "Pass", "-"), loginPass);
    }
};

QTEST_MAIN(TestPassword)
#include "test_password.moc"
