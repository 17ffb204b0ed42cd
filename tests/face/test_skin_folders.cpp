#include "face/skin_folders.h"
#include "face/skin_render.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

// A fixture with an installation copy and a data folder in a temporary home.
class TestSkinFolders : public QObject {
    Q_OBJECT
    TTestHome home;
    QString install, data;

    TSkinFolders Folders() const { return TSkinFolders::ForHome("Skins", install, data); }

private slots:
    void init() {
        install = home.Path() + "/install/";
        data = home.Path() + "/data/";
        QDir(home.Path()).removeRecursively();
        QDir().mkpath(install + "Skins");
        QDir().mkpath(data);
        WriteFile(install + "Skins/Lh.skn", "[Set]\nWidth=543\n");
        WriteFile(install + "Skins/Dss.skx", "[Set]\nWidth=188\n");
        WriteFile(install + "Skins/Lh.png", "not copied");
    }

    void first_start_copies_skin_files_only() {
        QVERIFY(Folders().PrepareUserCopy());
        QCOMPARE(ReadFile(data + "Skins/Lh.skn"), QByteArray("[Set]\nWidth=543\n"));
        QCOMPARE(ReadFile(data + "Skins/Dss.skx"), QByteArray("[Set]\nWidth=188\n"));
        QVERIFY(!QFile::exists(data + "Skins/Lh.png"));
        // A second start copies nothing, not even skins added since.
        WriteFile(install + "Skins/Blf.skx", "[Set]\n");
        QVERIFY(!Folders().PrepareUserCopy());
        QVERIFY(!QFile::exists(data + "Skins/Blf.skx"));
    }

    // An update brings new skin files: copies the user never changed follow
    // them, the user's own changes and copies without a list stay.
    void update_replaces_only_unchanged_copies() {
        QVERIFY(Folders().PrepareUserCopy());
        QVERIFY(Folders().RefreshUserCopy().isEmpty());
        WriteFile(data + "Skins/Dss.skx", "[Set]\nWidth=188\n[Keys]\nK1=mine\n");
        WriteFile(install + "Skins/Lh.skn", "[Set]\nWidth=600\n");
        WriteFile(install + "Skins/Dss.skx", "[Set]\nWidth=200\n");
        QCOMPARE(Folders().RefreshUserCopy(), QStringList{"Lh.skn"});
        QCOMPARE(ReadFile(data + "Skins/Lh.skn"), QByteArray("[Set]\nWidth=600\n"));
        QCOMPARE(ReadFile(data + "Skins/Dss.skx"), QByteArray("[Set]\nWidth=188\n[Keys]\nK1=mine\n"));
        // The list follows the replacement: the next update is seen too.
        QVERIFY(Folders().RefreshUserCopy().isEmpty());
        WriteFile(install + "Skins/Lh.skn", "[Set]\nWidth=700\n");
        QCOMPARE(Folders().RefreshUserCopy(), QStringList{"Lh.skn"});
        // A copy made without a list (an older program) is never replaced.
        QFile::remove(data + "Skins/" + TSkinFolders::InstalledList);
        WriteFile(install + "Skins/Lh.skn", "[Set]\nWidth=800\n");
        QVERIFY(Folders().RefreshUserCopy().isEmpty());
        QCOMPARE(ReadFile(data + "Skins/Lh.skn"), QByteArray("[Set]\nWidth=700\n"));
    }

    void same_folder_copies_nothing() {
        const TSkinFolders same = TSkinFolders::ForHome("Skins", data, data);
        QVERIFY(same.PrepareUserCopy());
        QVERIFY(QDir(data + "Skins").entryList(QDir::Files).isEmpty());
    }

    void user_copy_takes_precedence() {
        const TSkinFolders folders = Folders();
        QCOMPARE(folders.SkinFilePath("Lh.skn"), install + "Skins/Lh.skn");
        WriteFile(data + "Skins/Lh.skn", "[Set]\nWidth=1\n");
        QCOMPARE(folders.SkinFilePath("Lh.skn"), data + "Skins/Lh.skn");
        QCOMPARE(folders.SkinFilePath("Dss.skx"), install + "Skins/Dss.skx");
        QCOMPARE(folders.UserFilePath("Dss.skx"), data + "Skins/Dss.skx");
        // Pictures come from the installation copy even when the user copy has one.
        WriteFile(data + "Skins/Lh.png", "user");
        QCOMPARE(*folders.PicturePath("Lh.png"), install + "Skins/Lh.png");
    }

    void picture_names_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path"); // relative to the installation skins folder, "-" when refused
        QTest::newRow("plain") << "Lh.png"
                               << "Lh.png";
        QTest::newRow("subfolder") << "pics/Lh.png"
                                   << "pics/Lh.png";
        QTest::newRow("backslashes") << "pics\\Lh.png"
                                     << "pics/Lh.png";
        QTest::newRow("dot dot inside") << "pics/../Lh.png"
                                        << "Lh.png";
        QTest::newRow("parent") << "../Lh.png"
                                << "-";
        QTest::newRow("parent by backslash") << "..\\..\\secret.bmp"
                                             << "-";
        QTest::newRow("out and back in") << "../Skins/Lh.png"
                                         << "Lh.png";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "-";
        QTest::newRow("drive letter") << "C:\\Skins\\Lh.bmp"
                                      << "-";
        QTest::newRow("the folder itself") << "."
                                           << "-";
        QTest::newRow("empty") << ""
                               << "-";
    }
    void picture_names() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        const std::optional<QString> got = Folders().PicturePath(name);
        if (path == "-")
            QVERIFY(!got);
        else
            QCOMPARE(got.value_or("refused"), QDir::cleanPath(install + "Skins/" + path));
    }

    void link_out_of_the_folder_is_refused() {
        WriteFile(home.Path() + "/outside.bmp", "x");
        QVERIFY(QFile::link(home.Path() + "/outside.bmp", install + "Skins/link.bmp"));
        QVERIFY(!Folders().PicturePath("link.bmp"));
        const TSkinPicture picture = LoadSkinPicture(Folders(), "link.bmp", TPictureKind::SpriteSheet);
        QVERIFY(picture.image.isNull());
        QVERIFY(!picture.error.isEmpty());
    }

    void pictures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("format"); // written as, "-" = not written, "" = the bytes below
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("loads");
        const int sheet = int(TPictureKind::SpriteSheet), background = int(TPictureKind::Background);
        // A bitmap header claiming 100000 x 100000 pixels of 24 bits.
        QByteArray huge("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\xa0\x86\x01\0\xa0\x86\x01\0\x01\0\x18\0", 30);
        huge.append(24, '\0');
        QTest::newRow("bitmap sheet") << "k.bmp" << QByteArray("BMP") << QByteArray() << sheet << true;
        QTest::newRow("png sheet refused") << "k.png" << QByteArray("PNG") << QByteArray() << sheet << false;
        QTest::newRow("png background") << "b.png" << QByteArray("PNG") << QByteArray() << background << true;
        QTest::newRow("jpeg background")
            << "b.jpg" << QByteArray("JPG") << QByteArray() << background << true;
        QTest::newRow("bitmap background")
            << "b.bmp" << QByteArray("BMP") << QByteArray() << background << true;
        QTest::newRow("garbage") << "g.bmp" << QByteArray() << QByteArray("BMnot really a picture")
                                 << background << false;
        QTest::newRow("huge header") << "h.bmp" << QByteArray() << huge << sheet << false;
        QTest::newRow("missing") << "none.bmp" << QByteArray("-") << QByteArray() << background << false;
        QTest::newRow("outside") << "../x.bmp" << QByteArray("BMP") << QByteArray() << background << false;
        QTest::newRow("no name") << "" << QByteArray("-") << QByteArray() << sheet << false;
    }
    void pictures() {
        QFETCH(QString, file);
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(bool, loads);
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        if (format.isEmpty())
            WriteFile(install + "Skins/" + file, bytes);
        else if (format != "-")
            QVERIFY(image.save(install + "Skins/" + file, format.constData()));
        const TSkinPicture picture = LoadSkinPicture(Folders(), file, TPictureKind(kind));
        QCOMPARE(picture.error.isEmpty(), loads);
        QCOMPARE(picture.image.isNull(), !loads);
        if (loads) QCOMPARE(picture.image.size(), QSize(8, 6));
    }

    void frames_data() {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QRgb>("inside"); // colour of the frame's inner pixel
        QTest::newRow("rest") << 0 << qRgb(10, 0, 0);
        QTest::newRow("pressed") << 1 << qRgb(20, 0, 0);
        QTest::newRow("third") << 2 << qRgb(30, 0, 0);
    }
    void frames() {
        QFETCH(int, frame);
        QFETCH(QRgb, inside);
        // Three 4x3 frames side by side from (2, 1), each with a magenta lower-left corner.
        QImage sheet(20, 6, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        for (int k = 0; k < 3; ++k) {
            for (int x = 0; x < 4; ++x)
                for (int y = 0; y < 3; ++y)
                    sheet.setPixel(2 + 4 * k + x, 1 + y, qRgb(10 * (k + 1), 0, 0));
            sheet.setPixel(2 + 4 * k, 3, qRgb(255, 0, 255));
            sheet.setPixel(2 + 4 * k + 3, 1, qRgb(255, 0, 255));
        }
        TImageDescriptor key;
        key.width = 4;
        key.height = 3;
        key.spriteX = 2;
        key.spriteY = 1;
        const QImage got = SkinFrame(sheet, key, frame);
        QCOMPARE(got.size(), QSize(4, 3));
        QCOMPARE(got.pixel(1, 1), inside | 0xFF000000u);
        QCOMPARE(qAlpha(got.pixel(0, 2)), 0); // the lower-left colour is transparent
        QCOMPARE(qAlpha(got.pixel(3, 0)), 0); // wherever it occurs
    }

    void absurd_frames_are_empty() {
        QImage sheet(4, 4, QImage::Format_RGB32);
        sheet.fill(Qt::black);
        TImageDescriptor key;
        key.width = 100000;
        key.height = 2;
        QVERIFY(SkinFrame(sheet, key, 0).isNull());
        key.width = 2;
        key.spriteX = 2147483647;
        QVERIFY(SkinFrame(sheet, key, 1).isNull());
    }
};

QTEST_GUILESS_MAIN(TestSkinFolders)
#include "test_skin_folders.moc"
