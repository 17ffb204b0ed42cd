// The face on a screen that scales by 2: skins with double-size pictures
// show them, skins without them load as before.
#include "face/skin_set.h"
#include "face/skin_widgets.h"
#include "support/test_home.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

struct TFace {
    TTestHome home;
    QWidget window;
    QWidget* face;
    std::unique_ptr<TSkinSet> skins;
    explicit TFace(const QString& install) {
        face = new QWidget(&window);
        skins = std::make_unique<TSkinSet>(&window, face, home.Path() + "/lindar.ini", install + "/",
                                           home.DataHome() + "/");
    }
    bool Choose(int terminal) {
        if (!skins->ChooseSkins(terminal, {0, 0, 0, 0}, false, true)) return false;
        return QTest::qWaitFor([&] { return !skins->Changing(); }, 5000);
    }
};

} // namespace

class TestSkinHiDpi : public QObject {
    Q_OBJECT
private slots:
    void screen_scales() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    void double_size_pictures_data() {
        QTest::addColumn<bool>("withDouble");
        QTest::newRow("built-in skin") << true;
        QTest::newRow("skin without @2x pictures") << false;
    }
    void double_size_pictures() {
        QFETCH(bool, withDouble);
        QTemporaryDir install;
        QString folder = InstallDir();
        if (!withDouble) {
            // An older skin: the same files without the double-size pictures.
            folder = install.path();
            QDir().mkpath(folder + "/Skins");
            for (const char* file : {"Advance.skn", "Advance.png", "AdvanceKeys.bmp"})
                QVERIFY(QFile::copy(InstallDir() + "/Skins/" + file, folder + "/Skins/" + file));
        }
        TFace f(folder);
        QSignalSpy errors(f.skins->Slot(0), &TSkin::PictureError);
        QVERIFY(f.Choose(8));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(f.skins->Slot(0)->SkinName(), QString("Advance.skn"));
        const qreal ratio = withDouble ? 2.0 : 1.0;
        const QPixmap bg = f.skins->ImageBg(0)->pixmap();
        QCOMPARE(bg.devicePixelRatio(), ratio);
        QCOMPARE(bg.size(), f.skins->ImageBg(0)->size() * ratio);
        for (const char* name : {"ImageKey5", "ImageDSS00", "ImageLamp00", "ImageLEDSPK"}) {
            auto* image = qobject_cast<TSkinImage*>(f.skins->Control(name));
            QVERIFY2(image, name);
            image->ShowFrame(1);
            QCOMPARE(image->Shown().devicePixelRatio(), ratio);
            QCOMPARE(image->Shown().size(), image->size() * ratio);
        }
        // The window keeps the shape of the picture at its own size.
        const QRegion shape = f.skins->FaceShape(f.skins->Slot(0)->File().colorKey);
        const QRect face = f.skins->ImageBg(0)->geometry();
        QVERIFY(face.contains(shape.boundingRect()));
        QVERIFY(shape.boundingRect().width() > face.width() * 9 / 10);
        QVERIFY(!shape.contains(QPoint(0, face.height() - 1)));
        QVERIFY(shape.contains(face.center()));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestSkinHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_skin_hidpi.moc"
