// The key menus on the face's key images: what a right click opens, the
// check marks, a local key given another function (its label and record),
// a dial key and the terminal key chooser.
#include "common/texts.h"
#include "face/face_controller.h"
#include "face/key_chooser_form.h"
#include "face/key_function_menus.h"
#include "face/skin_widgets.h"
#include "nls/nls.h"
#include "platform/ini_file.h"
#include "platform/tag.h"
#include "support/test_home.h"
#include "terminal/terminal_commands.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

const QByteArray kSkin = "[Set]\nWidth=200\nHeight=100\n[Controls]\n"
                         "ImageDA=1 1 10 10:0 0:5\nLabelA=20 1 30 10:TL:ImageDA\n"
                         "ImageDB=1 20 10 10:0 0:7\n"
                         "ImageKey1=1 40 10 10:0 0:1\nLabelK=20 40 30 10:TL:ImageKey1\n"
                         "ImageDSS00=1 60 10 10:0 0:600\nLabelN00=20 60 30 10:TL:ImageDSS00\n"
                         "ImageLamp=1 80 10 10:0 0:1000\n";

struct TFaceStub : TFaceHost {
    TRequests Sent;
    TTerminalCommands Commands() const override {
        TTerminalCommands c;
        c.SessionOpen = c.CommandRight = true;
        c.Handle = 3;
        c.CallState = "REL";
        return c;
    }
    void Send(const TRequests& r) override { Sent += r; }
    void OnOffKeyDown(int) override {}
    void OnOffKeyUp() override {}
    void RunLocal(TFaceLocal, const QPoint&) override {}
    int KeyFunction(int) const override { return -1; }
    void ShowStatus(int, const QString&) override {}
    QString LanguageText(int) const override { return {}; }
    void SkinsChanged() override {}
    void DisplayLabelClicked(bool) override {}
    void ApplyActivation(const TActivation&) override {}
};

struct TKeysStub : TKeyFunctionHost {
    bool local = true;
    bool terminal = true;
    TCodeList catalogue{{"21", 256}, {"Hands-free", 512}};
    QList<std::pair<int, int>> assigned;
    bool LocalKeysChangeable() const override { return local; }
    TCodeList Catalogue() const override { return catalogue; }
    bool TerminalKeysChangeable() const override { return terminal; }
    void AssignTerminalKey(int index, int code) override { assigned << std::pair{index, code}; }
};

struct TFixture {
    TTestHome home;
    QTemporaryDir install;
    QWidget window;
    QWidget* face = nullptr;
    TFaceStub faceHost;
    TKeysStub keysHost;
    std::unique_ptr<TFaceController> controller;
    std::unique_ptr<TKeyFunctionMenus> menus;

    TFixture() {
        WriteFile(install.path() + "/Skins/Keys.skn", kSkin);
        face = new QWidget(&window);
        Make();
    }
    void Make() {
        menus.reset();
        controller = std::make_unique<TFaceController>(&window, face, faceHost, Ini(), install.path() + "/",
                                                       home.DataHome() + "/");
        menus = std::make_unique<TKeyFunctionMenus>(&window, *controller, keysHost);
        controller->Skins().Slot(0)->LoadSkin("Keys.skn", 0, 0);
        controller->Skins().Slot(0)->LoadPendingSkin();
    }
    QString Ini() const { return home.Path() + "/lindar.ini"; }
    TSkinImage* Key(const char* name) const {
        return qobject_cast<TSkinImage*>(controller->Skins().Control(QLatin1String(name)));
    }
    QString Label(const char* name) const {
        auto* l = qobject_cast<QLabel*>(controller->Skins().Control(QLatin1String(name)));
        return l ? l->text() : QStringLiteral("<none>");
    }
    bool RightClick(const char* key) const {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(20, 20));
        QCoreApplication::sendEvent(Key(key), &e);
        return e.isAccepted();
    }
    // Opens the key function menu on a key and chooses an item.
    void Choose(const char* key, const QString& item) {
        menus->ShowKeyMenu(Key(key), QPoint(10, 10));
        QVERIFY(menus->PopupMenuImgFce->isVisible());
        QAction* a = menus->Item(item);
        QVERIFY2(a, qPrintable(item));
        a->trigger();
        menus->PopupMenuImgFce->hide();
    }
    QStringList Checked() const {
        QStringList out;
        for (QAction* a : menus->PopupMenuImgFce->findChildren<QAction*>())
            if (a->isChecked()) out << a->objectName();
        out.sort();
        return out;
    }
};

} // namespace

class TestKeyMenus : public QObject {
    Q_OBJECT
private slots:
    void init() {
        TSkin::Flags = TSkinEditFlags();
        SetTextProvider([](int n) { return QStringLiteral("#%1").arg(n); });
    }
    void cleanup() { SetTextProvider(nullptr); }

    // A right click on a local key opens the key function menu only while
    // local keys may be changed, but never the face's own menu; a terminal
    // key opens its menu, whose item needs "Modify functions" and a line
    // whose settings may be written; lamps leave the click to the face.
    void right_clicks_data() {
        QTest::addColumn<bool>("local");
        QTest::addColumn<bool>("modifyFce");
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<bool>("functionMenu");
        QTest::addColumn<bool>("itemEnabled");
        QTest::newRow("all on") << true << true << true << true << true;
        QTest::newRow("ChangeFixFce off") << false << true << true << false << true;
        QTest::newRow("Modify functions off") << true << false << true << true << false;
        QTest::newRow("settings not writable") << true << true << false << true << false;
    }
    void right_clicks() {
        QFETCH(bool, local);
        QFETCH(bool, modifyFce);
        QFETCH(bool, terminal);
        QFETCH(bool, functionMenu);
        QFETCH(bool, itemEnabled);
        TFixture f;
        f.keysHost.local = local;
        f.keysHost.terminal = terminal;
        TSkin::Flags.modifyFce = modifyFce;
        QVERIFY(f.RightClick("ImageDA"));
        QCOMPARE(f.menus->PopupMenuImgFce->isVisible(), functionMenu);
        QVERIFY(!f.menus->PopupMenuImgDss->isVisible());
        f.menus->PopupMenuImgFce->hide();
        QVERIFY(f.RightClick("ImageDSS00"));
        QVERIFY(f.menus->PopupMenuImgDss->isVisible());
        QVERIFY(!f.menus->PopupMenuImgFce->isVisible());
        QCOMPARE(f.menus->MenuItemSetFce->isEnabled(), itemEnabled);
        f.menus->PopupMenuImgDss->hide();
        QVERIFY(!f.RightClick("ImageLamp"));
    }

    // A local key given another function: its code, its linked label (the
    // key label text) and, for "ImageD" keys, its record.
    void local_key_function_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("labelName");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("record"); // "" for none
        QTest::newRow("0 with a label") << "ImageDA"
                                        << "PopupNum0" << 10 << "LabelA"
                                        << "0"
                                        << "10,0,";
        QTest::newRow("no function") << "ImageDA"
                                     << "dnfunkce1" << 899 << "LabelA"
                                     << "#5899"
                                     << "899,#5899,";
        QTest::newRow("no linked label: the code only") << "ImageDB"
                                                        << "PopupNum5" << 5 << ""
                                                        << ""
                                                        << "5,,";
        QTest::newRow("DSS 3 presses terminal key 2") << "ImageKey1"
                                                      << "PopupDSS3" << 602 << "LabelK"
                                                      << "#5602"
                                                      << "";
        QTest::newRow("DND") << "ImageKey1"
                             << "DND1" << 307 << "LabelK"
                             << "#5307"
                             << "";
    }
    void local_key_function() {
        QFETCH(QString, key);
        QFETCH(QString, item);
        QFETCH(int, code);
        QFETCH(QString, labelName);
        QFETCH(QString, label);
        QFETCH(QString, record);
        TFixture f;
        QSignalSpy changed(f.controller.get(), &TFaceController::KeyFunctionChanged);
        f.Choose(key.toLatin1().constData(), item);
        QCOMPARE(Tag(f.Key(key.toLatin1().constData())), code);
        // The hint is the new function's, not the old one's.
        QCOMPARE(f.Key(key.toLatin1().constData())->toolTip(),
                 code >= 600 && code < 899 ? QStringLiteral("DSS%1").arg(code - 600) : QString());
        if (!labelName.isEmpty()) QCOMPARE(f.Label(labelName.toLatin1().constData()), label);
        const auto r = f.controller->Records.Record(key);
        QCOMPARE(r ? FormatKeyRecord(*r) : QString(), record);
        QCOMPARE(changed.size(), 1);
        // The records reach the settings file when the face goes, and come back.
        f.menus.reset();
        f.controller.reset();
        const TIniFile ini(f.Ini());
        QCOMPARE(ini.ReadString("Skin-List", key, ""), record);
        f.Make();
        QCOMPARE(f.controller->Records.Record(key).has_value(), !record.isEmpty());
    }

    // The check marks follow the key the menu opens on.
    void check_marks() {
        TFixture f;
        f.menus->ShowKeyMenu(f.Key("ImageDA"), QPoint(10, 10));
        QCOMPARE(f.Checked(), (QStringList{"PopupNum", "PopupNum5"}));
        f.menus->PopupMenuImgFce->hide();
        f.Choose("ImageDA", "PopupDSS3");
        f.menus->ShowKeyMenu(f.Key("ImageDA"), QPoint(10, 10));
        QCOMPARE(f.Checked(), (QStringList{"PopupDSS", "PopupDSS3"}));
        f.menus->PopupMenuImgFce->hide();
        f.menus->ShowKeyMenu(f.Key("ImageKey1"), QPoint(10, 10));
        QCOMPARE(f.Checked(), (QStringList{"PopupNum", "PopupNum1"}));
    }

    // The dial item asks for the number; the key keeps it in its record and
    // dials it on a click; the menu shows it. Cancel changes nothing.
    void dial_key() {
        TFixture f;
        QTimer::singleShot(0, [] {
            auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(ask);
            QCOMPARE(ask->windowModality(), Qt::WindowModal);
            ask->reject();
        });
        f.Choose("ImageKey1", "PopupImgDial");
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Tag(f.Key("ImageKey1")), 1);
        QVERIFY(!f.controller->Records.Record("ImageKey1"));

        QTimer::singleShot(0, [] {
            auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(ask);
            ask->setTextValue("S (21)");
            ask->accept();
        });
        f.Choose("ImageKey1", "PopupImgDial");
        QTRY_COMPARE(Tag(f.Key("ImageKey1")), 150);
        QCOMPARE(f.controller->Records.Record("ImageKey1")->extra, QString("S(21)"));
        QCOMPARE(f.Label("LabelK"), QString("#5150"));
        f.menus->PrepareFunctionMenu(f.Key("ImageKey1"));
        QCOMPARE(f.menus->Item("PopupImgDial")->text(), QString("Vytočit číslo \"S(21)\""));
        QCOMPARE(f.Checked(), QStringList{"PopupImgDial"});
        f.menus->PrepareFunctionMenu(f.Key("ImageDA"));
        QCOMPARE(f.menus->Item("PopupImgDial")->text(), QString("Vytočit číslo"));
        QTest::mouseClick(f.Key("ImageKey1"), Qt::LeftButton);
        QStringList sent;
        for (const TRequest& r : f.faceHost.Sent)
            sent << r.Value("Act") + "/" + r.Value("Num") + r.Value("State");
        QCOMPARE(sent, (QStringList{"SPK/1", "DIAL/21", "SPK/0"}));
    }

    // The chooser on a terminal key: Cancel changes nothing, "---" clears
    // the key, a function is assigned by its code, and OK on a kind without
    // entries leaves the key alone.
    void terminal_key_chooser_data() {
        QTest::addColumn<int>("type"); // -1: Cancel
        QTest::addColumn<int>("id");
        QTest::addColumn<QList<int>>("assigned");
        QTest::newRow("cancel") << -1 << 0 << QList<int>{};
        QTest::newRow("---") << 0 << 0 << QList<int>{0};
        QTest::newRow("port") << 1 << 0 << QList<int>{256};
        QTest::newRow("function") << 2 << 0 << QList<int>{512};
        QTest::newRow("no feature in the catalogue") << 3 << 0 << QList<int>{};
    }
    void terminal_key_chooser() {
        QFETCH(int, type);
        QFETCH(int, id);
        QFETCH(QList<int>, assigned);
        TFixture f;
        TSkin::Flags.modifyFce = true;
        QVERIFY(f.RightClick("ImageDSS00"));
        f.menus->PopupMenuImgDss->hide();
        QTimer::singleShot(0, [type, id] {
            auto* chooser = qobject_cast<TFGetButton*>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            QCOMPARE(chooser->windowModality(), Qt::WindowModal);
            QCOMPARE(chooser->ComboBoxType->count(), 4); // ---, ports, functions, features
            QVERIFY(chooser->ComboBoxId->isHidden());
            if (type < 0) {
                chooser->ButtonCancel->click();
                return;
            }
            chooser->ComboBoxType->setCurrentIndex(type);
            QCOMPARE(chooser->ComboBoxId->isHidden(), type == 0);
            if (chooser->ComboBoxId->count() > 0) chooser->ComboBoxId->setCurrentIndex(id);
            chooser->ButtonOK->click();
        });
        f.menus->MenuItemSetFce->trigger();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QList<int> codes;
        for (const auto& [index, code] : f.keysHost.assigned) {
            QCOMPARE(index, 0);
            codes << code;
        }
        QCOMPARE(codes, assigned);
    }

    // The chooser speaks the language by the Tags of the form and its
    // controls, the buttons included.
    void chooser_translated() {
        QTemporaryDir dir;
        WriteFile(dir.path() + "/LindarLg.t", "[Common]\n9600=Vyber\n1005=Druh\n1=Ano\n2=Zpet\n");
        TNLS nls;
        nls.SetFolder(dir.path());
        nls.SetLanguage("t");
        nls.CloseFile();
        QVERIFY(TNLS::Instance() == &nls);
        QWidget window;
        TFGetButton chooser(&window, TCodeList{{"Hands-free", 512}}, 512);
        QCOMPARE(chooser.windowTitle(), QString("Vyber"));
        QCOMPARE(chooser.LabelType->text(), QString("Druh"));
        QCOMPARE(chooser.ButtonOK->text(), QString("Ano"));
        QCOMPARE(chooser.ButtonCancel->text(), QString("Zpet"));
        QCOMPARE(chooser.ComboBoxId->currentText(), QString("Hands-free"));
    }
};

QTEST_MAIN(TestKeyMenus)
#include "test_key_menus.moc"
