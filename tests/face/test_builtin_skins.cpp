#include "face/skin_elements.h"
#include "face/skin_file.h"
#include "face/skin_folders.h"
#include "face/skin_render.h"
#include "platform/ini_file.h"
#include "support/test_home.h"

#include <QFontMetrics>
#include <QTest>

#include <map>

// The skins delivered in the installation folder, as the face will load them.
class TestBuiltinSkins : public QObject {
    Q_OBJECT

    static TSkinFolders Folders() {
        const QString skins = InstallDir() + "/Skins";
        return TSkinFolders(skins, skins);
    }
    static TSkinFile Load(const QString& file) {
        const TIniFile ini(Folders().SkinFilePath(file));
        return ReadSkin(ini, QString());
    }
    static int FrameCount(const TSkinControl& c) {
        const int code = c.image.code;
        if (code < 900) return 2; // at rest, pressed
        if ((code >= 1000 && code < 1200) || c.name.startsWith("ImageLED") || c.name == "ImageFRONT")
            return 3; // dark, first, second colour
        return 1;
    }

private slots:
    void skins_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("telephone");
        QTest::addColumn<bool>("panelLamps");
        QTest::addColumn<QList<int>>("keys"); // terminal key file indices the skin must have
        auto range = [](int from, int to) {
            QList<int> out;
            for (int i = from; i <= to; ++i)
                out << i;
            return out;
        };
        QTest::newRow("Analog") << "Analog.skn" << 400 << true << false << QList<int>{};
        QTest::newRow("Lh type 0") << "Lh.skn" << 543 << true << true << range(0, 15);
        QTest::newRow("Fci type 3") << "Fci.skn" << 420 << true << true << range(0, 19);
        QTest::newRow("Entry type 4") << "Entry.skn" << 352 << true << false << range(0, 22);
        QTest::newRow("Economy types 5-7") << "Economy.skn" << 472 << true << false << range(0, 22);
        QTest::newRow("Advance type 8") << "Advance.skn" << 472 << true << false << range(0, 22);
        QTest::newRow("Dss 16") << "Dss.skx" << 188 << false << false << range(0, 15);
        QTest::newRow("Blf 90") << "Blf.skx" << 639 << false << false << range(0, 89);
        QTest::newRow("Lh20") << "Lh20.skx" << 200 << false << false << range(0, 19);
    }

    void skins() {
        QFETCH(QString, file);
        QFETCH(int, width);
        QFETCH(bool, telephone);
        QFETCH(bool, panelLamps);
        QFETCH(QList<int>, keys);
        const TSkinFile skin = Load(file);
        QCOMPARE(skin.width, width);
        // Label fonts are found under the names the slots create.
        const QStringList suffixes = telephone ? QStringList{""} : QStringList{"E1", "E2", "E3", "E4"};
        for (const QString& suffix : suffixes) {
            const TIniFile ini(Folders().SkinFilePath(file));
            for (const TSkinControl& c : ReadSkin(ini, suffix).controls)
                if (c.IsLabel())
                    QVERIFY2(c.font.name == "Arial" || c.font.name == "Courier New",
                             qPrintable(c.name + suffix));
        }
        QVERIFY(skin.height >= 400);
        const TSkinPicture bg = LoadSkinPicture(Folders(), skin.background, TPictureKind::Background);
        const TSkinPicture sheet = LoadSkinPicture(Folders(), skin.foreground, TPictureKind::SpriteSheet);
        QVERIFY2(bg.error.isEmpty(), qPrintable(bg.error));
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QCOMPARE(bg.image.size(), QSize(skin.width, skin.height));
        // The window's colour key cuts the shape: the corners are the key colour,
        // which is also the lower-left colour a transparent picture drops.
        const QRgb key = ColorToQColor(skin.colorKey).rgb();
        QCOMPARE(bg.image.pixel(0, skin.height - 1) | 0xFF000000u, key);
        QCOMPARE(bg.image.pixel(skin.width - 1, 0) | 0xFF000000u, key);
        QVERIFY((bg.image.pixel(skin.width / 2, skin.height / 2) | 0xFF000000u) != key);

        const QRect picture(0, 0, skin.width, skin.height);
        std::vector<QRect> images;
        for (const TSkinControl& c : skin.controls) {
            const QRect box = c.IsImage() ? QRect(c.image.left, c.image.top, c.image.width, c.image.height)
                                          : QRect(c.label.left, c.label.top, c.label.width, c.label.height);
            QVERIFY2(picture.contains(box), qPrintable(c.name));
            if (!c.IsImage()) continue;
            // Every frame lies on the sheet, and a frame's transparent colour is
            // the ground under the key, so the key sits on the face seamlessly.
            const QRect frames(c.image.spriteX, c.image.spriteY, c.image.width * FrameCount(c),
                               c.image.height);
            QVERIFY2(sheet.image.rect().contains(frames), qPrintable(c.name));
            const QRgb ground = sheet.image.pixel(c.image.spriteX, c.image.spriteY + c.image.height - 1);
            QCOMPARE(ground | 0xFF000000u, bg.image.pixel(box.bottomLeft()) | 0xFF000000u);
            for (const QRect& other : images)
                QVERIFY2(!other.intersects(box), qPrintable(c.name + " overlaps"));
            images.push_back(box);
        }

        TSkinElements table;
        table.Build(skin, 0, QString());
        for (int i : keys) {
            const TSkinElement* image = table.FindByCode(600 + i, u'I');
            QVERIFY2(image, qPrintable(QString("terminal key %1").arg(i)));
            QVERIFY2(table.FindByCode(1000 + i, u'I'), qPrintable(QString("lamp %1").arg(i)));
            const TSkinElement* label = table.FindLinkedLabel(image->name);
            QVERIFY2(label && label->name.contains("LabelN") && label->code == 600 + i,
                     qPrintable(QString("label of key %1").arg(i)));
        }
        QVERIFY(!table.FindByCode(600 + int(keys.size()), u'I'));

        const QStringList named = {"LabelDISP",  "LabelSTAT",   "LabelCLOCK",  "LabelKEYS",
                                   "LabelTAR",   "LabelDEST",   "ImageSTAT",   "ImageHAND",
                                   "ImageFRONT", "ImageLEDSPK", "ImageLEDMUTE"};
        const QStringList panel = {"ImageLEDCONF", "ImageLEDHOLD", "ImageLEDTRF", "ImageLEDREDIAL",
                                   "ImageLEDDND"};
        for (const QString& name : named)
            QCOMPARE(bool(table.FindByName(name)), telephone);
        for (const QString& name : panel)
            QCOMPARE(bool(table.FindByName(name)), panelLamps);
        const QList<int> local = {1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  100,
                                  102, 103, 202, 203, 300, 301, 303, 305, 306, 307, 500, 502, 503};
        for (int code : local)
            QCOMPARE(bool(table.FindByCode(code, u'I')), telephone);
        // Images that are no keys never show a pressed frame nor open a key menu.
        for (const QString& name : named + panel)
            if (const TSkinElement* row = table.FindByName(name); row && row->IsImage())
                QVERIFY(row->code >= 900);
    }

    // The call view writes two lines into the display: "Unknown number" over
    // the line, a representative over the firm.
    void display_holds_two_lines_data() {
        QTest::addColumn<QString>("file");
        for (const char* file :
             {"Analog.skn", "Lh.skn", "Fci.skn", "Entry.skn", "Economy.skn", "Advance.skn"})
            QTest::newRow(file) << file;
    }
    void display_holds_two_lines() {
        QFETCH(QString, file);
        const TSkinFile skin = Load(file);
        TSkinElements table;
        table.Build(skin, 0, QString());
        const TSkinElement* disp = table.FindByName("LabelDISP");
        QVERIFY(disp);
        const TLabelDescriptor& d = disp->control.label;
        const QFontMetrics metrics(ToQFont(disp->control.font));
        QVERIFY2(d.height >= 2 * metrics.height(), qPrintable(QString("%1 high").arg(d.height)));
        for (const char* text : {"Unknown number\nOutside line 1", "Novak Jan\nK7 Varnostel a.s."}) {
            const QRect need = metrics.boundingRect(QRect(0, 0, d.width, 1000), Qt::AlignLeft | Qt::AlignTop,
                                                    QString::fromUtf8(text));
            QVERIFY2(need.width() <= d.width && need.height() <= d.height, text);
        }
        // The two lines cover no other element of the display.
        const QRect box(d.left, d.top, d.width, d.height);
        for (const char* other :
             {"LabelSTAT", "LabelCLOCK", "LabelKEYS", "LabelTAR", "LabelDEST", "ImageSTAT", "ImageHAND"}) {
            const TSkinElement* row = table.FindByName(other);
            QVERIFY(row);
            const QRect r = row->IsImage() ? QRect(row->control.image.left, row->control.image.top,
                                                   row->control.image.width, row->control.image.height)
                                           : QRect(row->control.label.left, row->control.label.top,
                                                   row->control.label.width, row->control.label.height);
            QVERIFY2(!box.intersects(r), other);
        }
    }

    // Key labels hold the function names the key table shows, and every
    // paper strip has as many rows as it has keys.
    void key_labels_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("suffix");
        for (const char* file : {"Lh.skn", "Fci.skn", "Entry.skn", "Economy.skn", "Advance.skn"})
            QTest::newRow(file) << file << "";
        for (const char* file : {"Dss.skx", "Blf.skx", "Lh20.skx"})
            QTest::newRow(file) << file << "E1";
    }
    void key_labels() {
        QFETCH(QString, file);
        QFETCH(QString, suffix);
        const TIniFile ini(Folders().SkinFilePath(file));
        const TSkinFile skin = ReadSkin(ini, suffix);
        const TSkinPicture bg = LoadSkinPicture(Folders(), skin.background, TPictureKind::Background);
        QVERIFY(bg.error.isEmpty());
        std::map<int, std::vector<QRect>> columns; // key labels by left edge
        QStringList faults;
        for (const TSkinControl& c : skin.controls) {
            if (!c.IsLabel() || !c.name.startsWith("LabelN")) continue;
            const QFontMetrics metrics(ToQFont(c.font));
            for (const char* name : {"Secretary", "Conference"})
                if (metrics.horizontalAdvance(name) > c.label.width) faults << c.name + " cuts " + name;
            columns[c.label.left].push_back(QRect(c.label.left, c.label.top, c.label.width, c.label.height));
        }
        QVERIFY(!columns.empty());
        auto near = [](QRgb a, QRgb b) {
            return qAbs(qRed(a) - qRed(b)) < 12 && qAbs(qGreen(a) - qGreen(b)) < 12 &&
                   qAbs(qBlue(a) - qBlue(b)) < 12;
        };
        auto sharesStrip = [&](int left, const QRect& box) {
            for (const auto& [otherLeft, others] : columns)
                if (otherLeft != left && others.front().left() < box.right() &&
                    box.left() < others.front().right())
                    return true;
            return false;
        };
        for (auto& [left, boxes] : columns) {
            // Staggered keys share one strip between two columns of labels.
            if (boxes.size() < 2 || sharesStrip(left, boxes.front())) continue;
            std::sort(boxes.begin(), boxes.end(),
                      [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
            const int pitch = boxes[1].top() - boxes[0].top();
            const QPoint last = boxes.back().center();
            const QRgb paper = bg.image.pixel(last);
            // A row's pitch below the last label the strip has ended.
            const QPoint below = last + QPoint(0, pitch);
            if (bg.image.rect().contains(below) && near(bg.image.pixel(below), paper))
                faults << QString("the strip at x %1 goes on past its last key").arg(left);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(", ")));
    }

    void saved_again_reads_the_same() {
        for (const char* file : {"Lh.skn", "Advance.skn"}) {
            const TSkinFile skin = Load(file);
            TIniFile ini{QString()};
            WriteSkin(ini, skin, QString(), {true, true});
            TIniFile again{QString()};
            again.LoadFromBytes(ini.ToBytes());
            QCOMPARE(again.ToBytes(), ReadFile(Folders().SkinFilePath(file)));
        }
    }
};

QTEST_MAIN(TestBuiltinSkins)
#include "test_builtin_skins.moc"
