// The skin slots on a window: choosing and loading skins, labels and lamps
// on the created controls, and loads that fail.
#include "face/label_text.h"
#include "face/skin_face.h"
#include "face/skin_set.h"
#include "face/skin_widgets.h"
#include "platform/ini_file.h"
#include "platform/tag.h"
#include "support/test_home.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Counts the paint events of a widget.
struct TPaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Lets every pending repaint happen.
void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
}

// A window with its face and the five slots.
struct TFixture {
    TTestHome home;
    QWidget window;
    QWidget* face;
    std::unique_ptr<TSkinSet> skins;
    explicit TFixture(const QString& install = InstallDir()) {
        face = new QWidget(&window);
        window.resize(400, 300);
        skins = std::make_unique<TSkinSet>(&window, face, home.Path() + "/lindar.ini", install + "/",
                                           home.DataHome() + "/");
    }
    // Chooses and waits for the end of the change.
    bool Choose(int terminal, std::array<int, 4> modules) {
        if (!skins->ChooseSkins(terminal, modules, false, true)) return false;
        return QTest::qWaitFor([&] { return !skins->Changing(); }, 5000);
    }
};

} // namespace

class TestSkinSlots : public QObject {
    Q_OBJECT
private slots:
    void init() { TSkin::Flags = TSkinEditFlags(); }

    // The module keys follow the telephone's keys; each module sits 15 pixels
    // inside the picture before it.
    void module_chain_data() {
        QTest::addColumn<int>("terminal");
        QTest::addColumn<QList<int>>("modules");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<QList<int>>("firstKeyCodes"); // Tag of ImageDSS00<suffix>, -1 when absent
        QTest::newRow("Advance + Blf")
            << 8 << QList<int>{2, 0, 0, 0} << QStringList{"Advance.skn", "Blf.skx", "", "", ""}
            << QList<int>{0, 457, 0, 0, 0} << QList<int>{600, 623, -1, -1, -1};
        QTest::newRow("Lh + two Lh20")
            << 0 << QList<int>{3, 3, 0, 0} << QStringList{"Lh.skn", "Lh20.skx", "Lh20.skx", "", ""}
            << QList<int>{0, 528, 713, 0, 0} << QList<int>{600, 616, 636, -1, -1};
        QTest::newRow("Entry + two Dss")
            << 4 << QList<int>{1, 1, 0, 0} << QStringList{"Entry.skn", "Dss.skx", "Dss.skx", "", ""}
            << QList<int>{0, 337, 510, 0, 0} << QList<int>{600, 623, 639, -1, -1};
    }
    void module_chain() {
        QFETCH(int, terminal);
        QFETCH(QList<int>, modules);
        QFETCH(QStringList, files);
        QFETCH(QList<int>, lefts);
        QFETCH(QList<int>, firstKeyCodes);
        TFixture f;
        QVERIFY(f.Choose(terminal, {modules[0], modules[1], modules[2], modules[3]}));
        QCOMPARE(TSkin::PendingLoads, 0);
        for (int i = 0; i < TSkin::SlotCount; ++i) {
            TSkin* s = f.skins->Slot(i);
            QCOMPARE(s->SkinName(), files[i]);
            QCOMPARE(f.skins->ImageBg(i)->x(), lefts[i]);
            if (files[i].isEmpty()) QCOMPARE(f.skins->ImageBg(i)->size(), QSize(0, 0));
            QWidget* key = s->Control("ImageDSS00" + s->Suffix());
            QCOMPARE(key ? Tag(key) : -1, firstKeyCodes[i]);
            if (key) {
                QCOMPARE(key->x(),
                         lefts[i] + s->Elements().FindByName(key->objectName())->control.image.left);
                QCOMPARE(key->property("VclClass").toByteArray(), QByteArray("TImage"));
            }
        }
        // The face is the width of the window and as high as the telephone.
        QCOMPARE(f.face->size(), QSize(1600, f.skins->ImageBg(0)->height()));
    }

    // The slots share the "Skin" section of the INI file: the telephone's
    // values are the ones kept when the slots go.
    void skin_section_keeps_the_telephone() {
        TFixture f;
        QVERIFY(f.Choose(8, {2, 2, 0, 0}));
        QVERIFY(f.skins->Slot(1)->Left() > 0 && f.skins->Slot(2)->Left() > f.skins->Slot(1)->Left());
        const QString ini = f.home.Path() + "/lindar.ini";
        f.skins.reset();
        const TIniFile file(ini);
        QCOMPARE(file.ReadInteger("Skin", "Left", -1), 0);
        QCOMPARE(file.ReadInteger("Skin", "Off", -1), 0);
        QCOMPARE(file.ReadString("Skin", "Home", QString()), TSkinFolders::DefaultHome);
    }

    void label_text_modes_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("after");
        QTest::newRow("append") << "12"
                                << "3" << 1000 << "123";
        QTest::newRow("replace") << "12"
                                 << "ab" << 1001 << "ab";
        QTest::newRow("delete last") << "123"
                                     << "x" << 1002 << "12";
        QTest::newRow("delete on empty") << ""
                                         << "x" << 1002 << "";
        QTest::newRow("keep last 2") << "12345"
                                     << "x" << 2 << "45";
        QTest::newRow("shorter stays") << "1"
                                       << "x" << 3 << "1";
    }
    void label_text_modes() {
        QFETCH(QString, before);
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(QString, after);
        TFixture f;
        QVERIFY(f.Choose(8, {0, 0, 0, 0}));
        TSkin* s = f.skins->Slot(0);
        QVERIFY(s->SetLabelText("LabelDISP", before, 1001));
        QVERIFY(s->SetLabelText("LabelDISP", text, mode));
        QCOMPARE(qobject_cast<QLabel*>(s->Control("LabelDISP"))->text(), after);
        QVERIFY(!s->SetLabelText("LabelNOPE", text, mode));
    }

    // By code, mode 1002 leaves the last character; the telephone's label is found first.
    void label_text_by_code() {
        TFixture f;
        QVERIFY(f.Choose(8, {2, 0, 0, 0}));
        QVERIFY(f.skins->SetLabelTextByCode(600, "A", 1001));
        QCOMPARE(qobject_cast<QLabel*>(f.skins->Slot(0)->Control("LabelN00"))->text(), QString("A"));
        QVERIFY(f.skins->SetLabelTextByCode(600, "", 1002));
        QCOMPARE(qobject_cast<QLabel*>(f.skins->Slot(0)->Control("LabelN00"))->text(), QString("A"));
        QVERIFY(f.skins->SetLabelTextByCode(623, "B", 1001)); // the module's first key
        QCOMPARE(qobject_cast<QLabel*>(f.skins->Slot(1)->Control("LabelN00E1"))->text(), QString("B"));
        QVERIFY(!f.skins->SetLabelTextByCode(4999, "C", 1001));
    }

    // A right click on a label asks for the label menu with that label, on
    // every load of the skins.
    void label_menu_request() {
        TFixture f;
        for (int terminal : {8, 5}) {
            QVERIFY(f.Choose(terminal, {0, 0, 0, 0}));
            TSkin* s = f.skins->Slot(0);
            auto* label = qobject_cast<TSkinLabel*>(s->Control("LabelDISP"));
            QVERIFY(label);
            QList<std::pair<TSkinLabel*, QPoint>> asked;
            const auto c =
                connect(s, &TSkin::LabelMenuRequested, this, [&asked](TSkinLabel* l, const QPoint& at) {
                    asked.append({l, at});
                });
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(3, 4), QPoint(30, 40));
            QCoreApplication::sendEvent(label, &e);
            disconnect(c);
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked[0].first, label);
            QCOMPARE(asked[0].second, QPoint(30, 40));
            QVERIFY(e.isAccepted());
        }
    }

    // A frame already drawn for a code is not drawn again; a new load forgets the cache.
    void lamp_frame_cache() {
        TFixture f;
        QVERIFY(f.Choose(8, {2, 0, 0, 0}));
        auto* lamp = qobject_cast<TSkinImage*>(f.skins->Slot(1)->Control("ImageLamp00E1"));
        QVERIFY(lamp);
        QCOMPARE(Tag(lamp), 1023);
        f.skins->SetLampFrame(1023, 1);
        QCOMPARE(lamp->Frame(), 1);
        const QImage lit = lamp->Shown().toImage();
        lamp->ShowFrame(0);
        f.skins->SetLampFrame(1023, 1); // cached: nothing drawn
        QCOMPARE(lamp->Frame(), 0);
        f.skins->SetLampFrame(1023, 2);
        QCOMPARE(lamp->Frame(), 2);
        QVERIFY(lamp->Shown().toImage() != lit);
        QVERIFY(f.Choose(8, {2, 0, 0, 0}));
        lamp = qobject_cast<TSkinImage*>(f.skins->Slot(1)->Control("ImageLamp00E1"));
        f.skins->SetLampFrame(1023, 2);
        QCOMPARE(lamp->Frame(), 2);
    }

    // A lamp drawn again with the frame it shows is not repainted, whichever
    // way it is drawn: key lamps by code, panel lamps on the blink tick, the
    // SPK and MUTE lamps from the call state.
    void lamp_same_frame_is_not_repainted_data() {
        QTest::addColumn<int>("terminal");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("how"); // 0 by code, 1 panel lamp entry, 2 by name
        QTest::addColumn<int>("entry");
        QTest::newRow("key lamp") << 8 << "ImageLamp00E1" << 0 << 1023;
        QTest::newRow("blinking panel lamp") << 0 << "ImageLEDCONF" << 1 << 0;
        QTest::newRow("SPK") << 8 << "ImageLEDSPK" << 2 << 0;
        QTest::newRow("MUTE") << 8 << "ImageLEDMUTE" << 2 << 0;
    }
    void lamp_same_frame_is_not_repainted() {
        QFETCH(int, terminal);
        QFETCH(QString, name);
        QFETCH(int, how);
        QFETCH(int, entry);
        TFixture f;
        QVERIFY(f.Choose(terminal, {terminal == 8 ? 2 : 0, 0, 0, 0}));
        f.window.resize(1600, 600);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        auto* lamp = qobject_cast<TSkinImage*>(f.skins->Control(name));
        QVERIFY(lamp);
        TSkinFace face(*f.skins);
        TSkinLampSink sink(*f.skins);
        const std::function<void(int)> draw = [&](int frame) {
            if (how == 0) f.skins->SetLampFrame(entry, frame);
            if (how == 1) sink.DrawPanelLamp(entry, frame);
            if (how == 2) face.SetImageFrame(name, frame);
        };
        Settle();
        TPaintCounter counter;
        lamp->installEventFilter(&counter);
        draw(1);
        Settle();
        QCOMPARE(lamp->Frame(), 1);
        QCOMPARE(counter.paints, 1);
        for (int i = 0; i < 3; ++i) {
            draw(1);
            Settle();
        }
        QCOMPARE(counter.paints, 1);
        draw(0);
        Settle();
        QCOMPARE(counter.paints, 2);
    }

    // A lamp change repaints the lamp alone: neither the background picture
    // under it nor any other control of the face is painted again.
    void lamp_change_paints_the_lamp_alone() {
        TFixture f;
        QVERIFY(f.Choose(8, {2, 0, 0, 0}));
        f.window.resize(1600, 600);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        Settle();
        auto* lamp = qobject_cast<TSkinImage*>(f.skins->Slot(1)->Control("ImageLamp40E1"));
        QVERIFY(lamp);
        TPaintCounter lampPaints, others;
        lamp->installEventFilter(&lampPaints);
        const QList<QWidget*> children =
            f.face->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(children.size() > 300);
        for (QWidget* w : children)
            if (w != lamp) w->installEventFilter(&others);
        f.face->installEventFilter(&others);
        for (int frame : {1, 2, 0, 1}) {
            f.skins->SetLampFrame(1023 + 40, frame);
            Settle();
        }
        QCOMPARE(lampPaints.paints, 4);
        QCOMPARE(others.paints, 0);
    }

    // Bad skins never keep the face hidden: the counter comes back to 0.
    void failing_loads_data() {
        QTest::addColumn<QByteArray>("skin");
        QTest::addColumn<bool>("error");
        QTest::addColumn<int>("controls");
        QTest::newRow("picture outside the folder")
            << QByteArray("[Set]\nWidth=50\nHeight=40\nBackground=../../etc/passwd\n[Controls]\nLabelDISP=1 "
                          "1 10 10:TL\n")
            << true << 0;
        QTest::newRow("sprite sheet not a bitmap")
            << QByteArray(
                   "[Set]\nWidth=50\nHeight=40\nForeground=Bad.skn\n[Controls]\nImageX=1 1 10 10:0 0:1\n")
            << true << 0;
        QTest::newRow("malformed descriptors")
            << QByteArray("[Set]\nWidth=99999999\nHeight=-5\n[Controls]\nImageA=x y\nLabelB=1 2 3\nZzz=1\n"
                          "ImageC=1 2 3 4:5 6:7 8 9\nLabelD=1 1 1 1:TC:" +
                          QByteArray(300, 'k') + "\n")
            << false << 4;
    }
    void failing_loads() {
        QFETCH(QByteArray, skin);
        QFETCH(bool, error);
        QFETCH(int, controls);
        QTemporaryDir install;
        QVERIFY(WriteFile(install.path() + "/Skins/Bad.skn", skin));
        TFixture f(install.path());
        QSignalSpy errors(f.skins->Slot(0), &TSkin::PictureError);
        f.skins->Slot(0)->LoadSkin("Bad.skn", 0, 0);
        QCOMPARE(TSkin::PendingLoads, 1);
        QTRY_COMPARE(TSkin::PendingLoads, 0);
        QCOMPARE(errors.size(), error ? 1 : 0);
        QCOMPARE(int(f.skins->Slot(0)->Elements().Rows().size()), controls);
        QCOMPARE(f.skins->Slot(0)->SkinName().isEmpty(), error);
    }

    // Two requests before the timer count once.
    void second_request_replaces_pending() {
        TFixture f;
        TSkin* s = f.skins->Slot(0);
        s->LoadSkin("Lh.skn", 0, 0);
        s->LoadSkin("Fci.skn", 0, 0);
        QCOMPARE(TSkin::PendingLoads, 1);
        QSignalSpy loaded(s, &TSkin::Loaded);
        QVERIFY(loaded.wait());
        QCOMPARE(TSkin::PendingLoads, 0);
        QCOMPARE(s->SkinName(), QString("Fci.skn"));
    }

    // The window shape is the background picture less its key colour.
    void window_shape() {
        TFixture f;
        QVERIFY(f.Choose(8, {0, 0, 0, 0}));
        const TSkinFile& look = f.skins->Slot(0)->File();
        QVERIFY(look.type & 2);
        const QRegion shape = f.skins->FaceShape(look.colorKey);
        QVERIFY(!shape.isEmpty());
        const QRect bg = f.skins->ImageBg(0)->geometry();
        QVERIFY(bg.contains(shape.boundingRect()));
        QVERIFY(!shape.contains(QPoint(0, bg.height() - 1))); // lower left is the key colour
        QVERIFY(shape.contains(bg.center()));
        QVERIFY(!f.window.mask().isEmpty());
    }
};

QTEST_MAIN(TestSkinSlots)
#include "test_skin_slots.moc"
