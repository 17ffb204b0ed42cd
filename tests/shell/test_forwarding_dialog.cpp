// The forwarding dialog through the program and the stand-in exchange: opened
// from the Set menu, filled by the exchange's answer, a target changed and
// written back.
#include "linesettings/forwarding_form.h"
#include "link/codec.h"
#include "link/session.h"
#include "pbx_sim.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "support/program_fixture.h"
#include "terminal/terminal_session.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

class TestForwardingDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;

    QList<QByteArray> Sets() const {
        QList<QByteArray> out;
        for (const QByteArray& r : fx->Requests("PARAM"))
            if (Veld::GetAttribute(r, "Act") == "SET") out << r;
        return out;
    }

private slots:
    void init() {
        fx = std::make_unique<TProgramFixture>([](TScenario& s) {
            for (TSimLineSettings& l : s.Lines) {
                l.CFU = "GRP3";
                l.Follow = "TRK10";
            }
        });
    }
    void cleanup() { fx.reset(); }

    void change_a_target() {
        fx->Start();
        QTRY_VERIFY(fx->Main().Session().IsOpen());
        QTRY_VERIFY(fx->Main().Terminal().Session->Pbx.SysInfoRead);
        QPointer<TFForw> dialog;
        fx->Answer("TFForw", [&dialog](QWidget* w) { dialog = static_cast<TFForw*>(w); });
        fx->Main().findChild<QAction*>(QStringLiteral("PopupForwarding"))->trigger();
        QTRY_VERIFY(dialog);
        QVERIFY(dialog->isModal());
        QTRY_VERIFY(dialog->Model().Received());
        QCOMPARE(dialog->ComboBoxAlways->currentData().toInt(), 242);
        QCOMPARE(dialog->ComboBoxFollowMe->currentText(), QStringLiteral("TRK10"));

        const int oper = dialog->ComboBoxBusy->findData(254);
        QVERIFY(oper >= 0);
        dialog->ComboBoxBusy->setCurrentIndex(oper);
        dialog->BitBtnOK->click();
        QTRY_COMPARE(Sets().size(), 1);
        const QByteArray set = Sets().first();
        const std::pair<const char*, const char*> sent[] = {
            {"What", "IL-FORW"}, {"CFU", "GRP3"}, {"Follow", "TRK10"}, {"CFB", "OPER"}, {"CFN", "-"}};
        for (const auto& [name, value] : sent)
            QCOMPARE(Veld::GetAttribute(set, name), QByteArray(value));
        QTRY_COMPARE(fx->Exchange().Scenario.Lines[0].CFB, QByteArray("OPER"));
        QTRY_COMPARE(fx->Main().Terminal().Session->Pbx.Line.CFB, QStringLiteral("OPER"));
    }
};

QTEST_MAIN(TestForwardingDialog)
#include "test_forwarding_dialog.moc"
