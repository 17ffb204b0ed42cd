// The key functions through the program and the stand-in exchange: a
// terminal key given another function from its menu and the chooser, the
// refusal without the command right, and a dial key.
#include "face/face_controller.h"
#include "face/key_chooser_form.h"
#include "face/key_function_menus.h"
#include "face/skin_set.h"
#include "face/skin_widgets.h"
#include "link/codec.h"
#include "link/session.h"
#include "pbx_sim.h"
#include "platform/tag.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "support/program_fixture.h"
#include "terminal/terminal_session.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

class TestKeyFunctions : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;

    TFMain& Main() const { return fx->Main(); }
    TTerminalSession& Term() const { return *Main().Terminal().Session; }
    TKeyFunctionMenus& Menus() const { return *Main().findChild<TKeyFunctionMenus*>(); }
    void LoginWith(const QString& ini) {
        TProgramOptions o;
        o.extraIni = ini;
        fx->Start(o);
        QTRY_VERIFY(Main().Session().IsOpen());
        QTRY_VERIFY(!Main().Face().Skins().Changing());
        QTRY_VERIFY(Term().Pbx.SysInfoRead); // the start batch was answered
    }
    // The shown key image with that action code.
    TSkinImage* Key(int code) const {
        for (TSkinImage* image : Main().findChildren<TSkinImage*>())
            if (Tag(image) == code && image->isVisibleTo(&Main())) return image;
        return nullptr;
    }
    static void RightClick(QWidget* w) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(w, &e);
    }
    QList<QByteArray> SysInfoSets() const {
        QList<QByteArray> out;
        for (const QByteArray& r : fx->Requests("SYSINFO"))
            if (Veld::GetAttribute(r, "Act") == "SET") out << r;
        return out;
    }

private slots:
    void init() { fx = std::make_unique<TProgramFixture>(); }
    void cleanup() { fx.reset(); }

    // The terminal key's menu and the chooser give key 0 a terminal function:
    // the table goes to the exchange and the key's label shows the function.
    void terminal_key_through_the_chooser() {
        LoginWith("[Skin]\nModifyFce=1\n");
        TSkinImage* key = Key(600);
        QVERIFY(key);
        QCOMPARE(Term().Pbx.Line.KeyCode(0), 0x0100);
        auto* label = qobject_cast<QLabel*>(Main().Face().Skins().Slot(0)->LabelByCode(600));
        QVERIFY(label);
        QCOMPARE(label->text(), QString("21"));
        RightClick(key);
        QVERIFY(Menus().PopupMenuImgDss->isVisible());
        QVERIFY(Menus().MenuItemSetFce->isEnabled());
        Menus().PopupMenuImgDss->hide();
        int chosen = -1;
        QPoint chooserCentre;
        fx->Answer("TFGetButton", [&chosen, &chooserCentre](QWidget* w) {
            auto* d = static_cast<TFGetButton*>(w);
            chooserCentre = d->geometry().center();
            d->ComboBoxType->setCurrentIndex(d->ComboBoxType->findText("#1051"));
            d->ComboBoxId->setCurrentIndex(1);
            chosen = d->Chooser().Ids().value(1).Code;
            d->ButtonOK->click();
        });
        Menus().MenuItemSetFce->trigger();
        QTRY_COMPARE(SysInfoSets().size(), 1);
        QVERIFY(chosen > 0x0200 && chosen < 0x0300);
        const QByteArray dss = Veld::GetAttribute(SysInfoSets().first(), "Dss");
        QCOMPARE(dss.left(4), QByteArray::number(chosen, 16).toUpper().rightJustified(4, '0'));
        QCOMPARE(Term().Pbx.Line.KeyCode(0), chosen);
        // The label follows at once, and stays when the exchange reports the new table.
        QVERIFY(!Term().Pbx.KeyLabel(0).isEmpty());
        QCOMPARE(label->text(), Term().Pbx.KeyLabel(0));
        QTRY_COMPARE(fx->Exchange().Scenario.Lines[0].Dss.left(4), dss.left(4));
        QCOMPARE(label->text(), Term().Pbx.KeyLabel(0));
        QCOMPARE(fx->DialogsSeen, QStringList{"TFGetButton"});
        // The chooser stands over the phone face.
        const QRect face = Main().CenteringRect().translated(Main().pos());
        QVERIFY2(qAbs(chooserCentre.x() - face.center().x()) <= 2,
                 qPrintable(QString("%1 vs %2").arg(chooserCentre.x()).arg(face.center().x())));
    }

    // Without the command right the key's function cannot be changed.
    void key_change_refused_without_commands() {
        fx->Exchange().Scenario.Users[0].Rights = "STS-CTI";
        TProgramOptions o;
        o.extraIni = "[Skin]\nModifyFce=1\n[Main]\nFlagNotWarnForIL=1\n";
        fx->Start(o);
        QTRY_VERIFY(Main().Session().IsOpen());
        QVERIFY(!Main().Session().State().CMD);
        QTRY_VERIFY(!Main().Face().Skins().Changing());
        TSkinImage* key = Key(600);
        QVERIFY(key);
        RightClick(key);
        QVERIFY(Menus().PopupMenuImgDss->isVisible());
        QVERIFY(!Menus().MenuItemSetFce->isEnabled());
        Menus().PopupMenuImgDss->hide();
        QVERIFY(!Term().AssignKey(0, 0x0200));
        QVERIFY(SysInfoSets().isEmpty());
    }

    // A local key made a dial key dials its number through the exchange and,
    // with a leading S, hangs up afterwards.
    void dial_key_dials_through_the_exchange() {
        LoginWith("[Main]\nChangeFixFce=1\n");
        TSkinImage* key = Key(1);
        QVERIFY(key);
        RightClick(key);
        QVERIFY(Menus().PopupMenuImgFce->isVisible());
        Menus().PopupMenuImgFce->hide();
        fx->Answer("QInputDialog", [](QWidget* w) {
            auto* ask = static_cast<QInputDialog*>(w);
            ask->setTextValue("S22");
            ask->accept();
        });
        Menus().Item("PopupImgDial")->trigger();
        QTRY_COMPARE(Tag(key), 150);
        const qsizetype before = fx->Requests("COMM").size();
        QTest::mouseClick(key, Qt::LeftButton, {}, QPoint(2, 2));
        QTRY_COMPARE(fx->Requests("COMM").size(), before + 3);
        QStringList acts;
        for (const QByteArray& r : fx->Requests("COMM").mid(before))
            acts << QString::fromLatin1(Veld::GetAttribute(r, "Act") + "/" + Veld::GetAttribute(r, "Num") +
                                        Veld::GetAttribute(r, "State"));
        QCOMPARE(acts, (QStringList{"SPK/1", "DIAL/22", "SPK/0"}));
    }
};

QTEST_MAIN(TestKeyFunctions)
#include "test_key_functions.moc"
