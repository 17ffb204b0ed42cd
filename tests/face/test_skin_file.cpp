#include "face/skin_elements.h"
#include "face/skin_file.h"
#include "platform/ini_file.h"

#include <QTest>

Q_DECLARE_METATYPE(TSkinAlign)

namespace {

TIniFile IniOf(const QByteArray& text) {
    TIniFile ini{QString()};
    ini.LoadFromBytes(text);
    return ini;
}

} // namespace

class TestSkinFile : public QObject {
    Q_OBJECT

private slots:
    void image_descriptor_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("fields"); // left top width height spriteX spriteY code
        QTest::newRow("full") << "12 140 40 24:0 64:1" << QList<int>{12, 140, 40, 24, 0, 64, 1};
        QTest::newRow("extra blanks")
            << "  12   140 40\t24: 0  64: 600 trailing" << QList<int>{12, 140, 40, 24, 0, 64, 600};
        QTest::newRow("negative and plus") << "-5 +7 10 10:-3 2:-1" << QList<int>{-5, 7, 10, 10, -3, 2, -1};
        QTest::newRow("blank before colon stops") << "1 2 3 4 :5 6:7" << QList<int>{1, 2, 3, 4, 0, 0, 0};
        QTest::newRow("no code") << "1 2 3 4:5 6" << QList<int>{1, 2, 3, 4, 5, 6, 0};
        QTest::newRow("letters stop") << "1 2 x 4:5 6:7" << QList<int>{1, 2, 0, 0, 0, 0, 0};
        QTest::newRow("empty") << "" << QList<int>{0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("overflow saturates")
            << "99999999999 -99999999999 1 1:0 0:5" << QList<int>{2147483647, -2147483647 - 1, 1, 1, 0, 0, 5};
        QTest::newRow("sign alone") << "- 2 3 4:5 6:7" << QList<int>{0, 0, 0, 0, 0, 0, 0};
    }
    void image_descriptor() {
        QFETCH(QString, text);
        QFETCH(QList<int>, fields);
        const TImageDescriptor d = ParseImageDescriptor(text);
        QCOMPARE((QList<int>{d.left, d.top, d.width, d.height, d.spriteX, d.spriteY, d.code}), fields);
    }

    void label_descriptor_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("bounds");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<TSkinAlign>("align");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("written"); // the descriptor written back
        QTest::newRow("transparent centred")
            << "10 20 30 12:TC" << QList<int>{10, 20, 30, 12} << true << TSkinAlign::Center << ""
            << "10 20 30 12:TC";
        QTest::newRow("linked right")
            << "1 2 3 4:FR:ImageDSS00" << QList<int>{1, 2, 3, 4} << false << TSkinAlign::Right << "ImageDSS00"
            << "1 2 3 4:FR:ImageDSS00";
        QTest::newRow("other letters")
            << "1 2 3 4:xy" << QList<int>{1, 2, 3, 4} << false << TSkinAlign::Left << ""
            << "1 2 3 4:FL";
        QTest::newRow("lower case is not T")
            << "1 2 3 4:tc" << QList<int>{1, 2, 3, 4} << false << TSkinAlign::Left << ""
            << "1 2 3 4:FL";
        QTest::newRow("one letter") << "1 2 3 4:T" << QList<int>{1, 2, 3, 4} << true << TSkinAlign::Left << ""
                                    << "1 2 3 4:TL";
        QTest::newRow("blank is a letter")
            << "1 2 3 4: TC" << QList<int>{1, 2, 3, 4} << false << TSkinAlign::Left << ""
            << "1 2 3 4:FL";
        QTest::newRow("link is one word")
            << "1 2 3 4:TL: Image1 more" << QList<int>{1, 2, 3, 4} << true << TSkinAlign::Left << "Image1"
            << "1 2 3 4:TL:Image1";
        QTest::newRow("empty link") << "1 2 3 4:TR:" << QList<int>{1, 2, 3, 4} << true << TSkinAlign::Right
                                    << ""
                                    << "1 2 3 4:TR";
        QTest::newRow("long link cut")
            << "1 2 3 4:TL:" + QString(150, u'x') << QList<int>{1, 2, 3, 4} << true << TSkinAlign::Left
            << QString(100, u'x') << "1 2 3 4:TL:" + QString(100, u'x');
        QTest::newRow("no letters") << "1 2 3" << QList<int>{1, 2, 3, 0} << false << TSkinAlign::Left << ""
                                    << "1 2 3 0:FL";
    }
    void label_descriptor() {
        QFETCH(QString, text);
        QFETCH(QList<int>, bounds);
        QFETCH(bool, transparent);
        QFETCH(TSkinAlign, align);
        QFETCH(QString, link);
        QFETCH(QString, written);
        const TLabelDescriptor d = ParseLabelDescriptor(text);
        QCOMPARE((QList<int>{d.left, d.top, d.width, d.height}), bounds);
        QCOMPARE(d.transparent, transparent);
        QCOMPARE(d.align, align);
        QCOMPARE(d.link, link);
        QCOMPARE(LabelDescriptorText(d), written);
    }

    void image_descriptor_written() {
        const QString text = "12 140 40 24:0 64:1";
        QCOMPARE(ImageDescriptorText(ParseImageDescriptor(text)), text);
    }

    void read_missing_gives_defaults() {
        const TSkinFile skin = ReadSkin(IniOf(""), QString());
        QCOMPARE(skin.width, 0);
        QCOMPARE(skin.height, 0);
        QCOMPARE(skin.type, 2);
        QCOMPARE(skin.alpha, 50);
        QCOMPARE(skin.colorKey, -16777201);
        QVERIFY(skin.background.isEmpty());
        QVERIFY(!skin.title && !skin.firstName && !skin.titleAfter);
        QVERIFY(skin.controls.empty());
    }

    void read_sections() {
        const TSkinFile skin =
            ReadSkin(IniOf("[Set]\nWidth=543\nHeight=560\nBackground=Lh.png\nForeground=LhKeys.bmp\n"
                           "Type=3\nAlpha=200\nColorKey=16711935\nKeys=4\n"
                           "[Show]\nTitle=1\nFirstName=0\nTitleAfter=7\n"
                           "[Controls]\nImageKey1=1 2 3 4:5 6:1\n;comment\nXSkip=1 2 3 4\n"
                           "LabelDISP=10 20 30 12:TL\nimageLower=1 1 1 1:0 0:9\n"
                           "ImageKey1=9 9 9 9:9 9:9\n"),
                     QString());
        QCOMPARE(skin.width, 543);
        QCOMPARE(skin.height, 560);
        QCOMPARE(skin.background, "Lh.png");
        QCOMPARE(skin.foreground, "LhKeys.bmp");
        QCOMPARE(skin.type, 3);
        QCOMPARE(skin.alpha, 200);
        QCOMPARE(skin.colorKey, 0xFF00FF);
        QCOMPARE(skin.keys, 4);
        QVERIFY(skin.title && !skin.firstName && skin.titleAfter);
        // File order; other first letters (lower case too) are skipped; a repeated name is a line of its own.
        QCOMPARE(skin.controls.size(), size_t(3));
        QCOMPARE(skin.controls[0].name, "ImageKey1");
        QCOMPARE(skin.controls[0].image.code, 1);
        QCOMPARE(skin.controls[1].name, "LabelDISP");
        QVERIFY(skin.controls[1].label.transparent);
        QCOMPARE(skin.controls[2].image.left, 9);
    }

    void fonts_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("fonts");
        QTest::addColumn<int>("color");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("style");
        QTest::newRow("defaults") << "" << QByteArray() << int(0xFF000008u) << 8 << -11 << "MS Sans Serif"
                                  << 0;
        QTest::newRow("set") << ""
                             << QByteArray("LabelA-Color=00FF0000\nLabelA-Size=12\nLabelA-Name=Arial\n"
                                           "LabelA-Style=UB\n")
                             << 0x00FF0000 << 12 << -16 << "Arial" << (TFont::Bold | TFont::Underline);
        QTest::newRow("lower-case colour ignored") << "" << QByteArray("LabelA-Color=00ff0000\n")
                                                   << int(0xFF000008u) << 8 << -11 << "MS Sans Serif" << 0;
        QTest::newRow("size wins over height") << "" << QByteArray("LabelA-Height=-30\nLabelA-Size=10\n")
                                               << int(0xFF000008u) << 10 << -13 << "MS Sans Serif" << 0;
        QTest::newRow("keys carry the slot suffix")
            << "E2" << QByteArray("LabelAE2-Size=14\nLabelA-Size=20\n") << int(0xFF000008u) << 14 << -19
            << "MS Sans Serif" << 0;
    }
    void fonts() {
        QFETCH(QString, suffix);
        QFETCH(QByteArray, fonts);
        QFETCH(int, color);
        QFETCH(int, size);
        QFETCH(int, height);
        QFETCH(QString, name);
        QFETCH(int, style);
        const TSkinFile skin = ReadSkin(IniOf("[Controls]\nLabelA=1 2 3 4:TL\n[Fonts]\n" + fonts), suffix);
        QCOMPARE(skin.controls.size(), size_t(1));
        const TFont& font = skin.controls[0].font;
        QCOMPARE(font.color, color);
        QCOMPARE(font.size, size);
        QCOMPARE(font.height, height);
        QCOMPARE(font.name, name);
        QCOMPARE(font.style, style);
    }

    // -Pitch: 0 the face's own, 1 variable, 2 fixed.
    void font_pitch_data() {
        QTest::addColumn<int>("pitch");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("default") << 0 << false;
        QTest::newRow("variable") << 1 << false;
        QTest::newRow("fixed") << 2 << true;
    }
    void font_pitch() {
        QFETCH(int, pitch);
        QFETCH(bool, fixed);
        const TSkinFile skin = ReadSkin(
            IniOf("[Controls]\nLabelA=1 2 3 4:TL\n[Fonts]\nLabelA-Pitch=" + QByteArray::number(pitch) + "\n"),
            QString());
        QCOMPARE(skin.controls.at(0).font.pitch, pitch);
        QCOMPARE(ToQFont(skin.controls.at(0).font).fixedPitch(), fixed);
    }

    void write_parts_data() {
        QTest::addColumn<bool>("descriptors");
        QTest::addColumn<bool>("fonts");
        QTest::newRow("set and show only") << false << false;
        QTest::newRow("descriptors") << true << false;
        QTest::newRow("fonts") << false << true;
        QTest::newRow("all") << true << true;
    }
    void write_parts() {
        QFETCH(bool, descriptors);
        QFETCH(bool, fonts);
        TSkinFile skin;
        skin.width = 100;
        skin.titleAfter = true;
        TSkinControl key;
        key.name = "ImageKey1";
        key.image = ParseImageDescriptor(u"1 2 3 4:5 6:7");
        TSkinControl label;
        label.name = "LabelN00";
        label.label = ParseLabelDescriptor(u"8 9 10 11:TR:ImageKey1");
        label.font.size = 12;
        label.font.style = TFont::Italic | TFont::Bold;
        skin.controls = {key, label};
        TIniFile ini{QString()};
        WriteSkin(ini, skin, "E1", {descriptors, fonts});
        QCOMPARE(ini.ReadString("Set", "Width", ""), "100");
        QCOMPARE(ini.ReadString("Show", "TitleAfter", ""), "1");
        QCOMPARE(ini.ReadString("Show", "Title", ""), "0");
        QCOMPARE(ini.ReadString("Controls", "ImageKey1", ""), descriptors ? "1 2 3 4:5 6:7" : "");
        QCOMPARE(ini.ReadString("Controls", "LabelN00", ""), descriptors ? "8 9 10 11:TR:ImageKey1" : "");
        QCOMPARE(ini.ReadString("Fonts", "LabelN00E1-Size", ""), fonts ? "12" : "");
        QCOMPARE(ini.ReadString("Fonts", "LabelN00E1-Height", ""), fonts ? "-16" : "");
        QCOMPARE(ini.ReadString("Fonts", "LabelN00E1-Style", ""), fonts ? "BI" : "");
        // Properties at their defaults are not written.
        QVERIFY(!ini.ValueExists("Fonts", "LabelN00E1-Color"));
        QVERIFY(!ini.ValueExists("Fonts", "LabelN00E1-Name"));
    }

    void write_deletes_default_font_keys() {
        TIniFile ini = IniOf("[Controls]\nLabelA=1 2 3 4:TL\n[Fonts]\nLabelA-Size=12\nLabelA-Color=000000FF\n"
                             "LabelA-Style=B\nLabelA-Name=Arial\n");
        TSkinFile skin = ReadSkin(ini, QString());
        skin.controls[0].font = TFont();
        WriteSkin(ini, skin, QString(), {false, true});
        QCOMPARE(ini.ReadSection("Fonts"), QStringList());
    }

    void round_trip() {
        const QByteArray text =
            "[Set]\nWidth=188\nHeight=500\nBackground=Dss.png\nForeground=DssKeys.bmp\nType=2\n"
            "[Controls]\nImageDSS00=10 20 30 18:0 0:600\nImageLamp00=44 24 10 6:60 0:1000\n"
            "LabelN00=50 20 100 14:TL:ImageDSS00\n[Fonts]\nLabelN00E1-Size=7\n"
            "LabelN00E1-Name=Arial\nLabelN00E1-Color=00203040\n";
        const TSkinFile first = ReadSkin(IniOf(text), "E1");
        TIniFile written{QString()};
        WriteSkin(written, first, "E1", {true, true});
        const TSkinFile second = ReadSkin(IniOf(written.ToBytes()), "E1");
        QCOMPARE(second.controls.size(), first.controls.size());
        for (size_t i = 0; i < first.controls.size(); ++i) {
            QCOMPARE(second.controls[i].name, first.controls[i].name);
            QCOMPARE(ImageDescriptorText(second.controls[i].image),
                     ImageDescriptorText(first.controls[i].image));
            QCOMPARE(LabelDescriptorText(second.controls[i].label),
                     LabelDescriptorText(first.controls[i].label));
            QVERIFY(second.controls[i].font == first.controls[i].font);
        }
        QCOMPARE(second.controls[2].font.color, 0x00203040);
        QCOMPARE(second.background, "Dss.png");
    }

    void element_codes_data() {
        QTest::addColumn<QByteArray>("controls");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("label"); // name of the label looked at, with suffix
        QTest::addColumn<int>("code");      // its action code
        QTest::addColumn<QString>("linkName");
        QTest::newRow("no link") << QByteArray("LabelA=10 20 30 12:TC\n") << 0 << ""
                                 << "LabelA" << 900 << "";
        QTest::newRow("linked to an earlier key")
            << QByteArray("ImageDSS00=1 1 1 1:0 0:600\nLabelN00=1 1 1 1:TL:ImageDSS00\n") << 0 << ""
            << "LabelN00" << 600 << "ImageDSS00";
        QTest::newRow("linked in a module")
            << QByteArray("ImageDSS03=1 1 1 1:0 0:603\nLabelN03=1 1 1 1:TL:ImageDSS03\n") << 23 << "E1"
            << "LabelN03E1" << 626 << "ImageDSS03E1";
        QTest::newRow("key comes later")
            << QByteArray("LabelN00=1 1 1 1:TL:ImageDSS00\nImageDSS00=1 1 1 1:0 0:600\n") << 0 << ""
            << "LabelN00" << 901 << "ImageDSS00";
        QTest::newRow("link names no key") << QByteArray("LabelN00=1 1 1 1:TL:ImageNone\n") << 0 << ""
                                           << "LabelN00" << 901 << "ImageNone";
        QTest::newRow("link with the suffix written")
            << QByteArray("ImageK=1 1 1 1:0 0:5\nLabelK=1 1 1 1:TL:ImageKE1\n") << 0 << "E1"
            << "LabelKE1" << 901 << "ImageKE1E1";
    }
    void element_codes() {
        QFETCH(QByteArray, controls);
        QFETCH(int, offset);
        QFETCH(QString, suffix);
        QFETCH(QString, label);
        QFETCH(int, code);
        QFETCH(QString, linkName);
        TSkinElements table;
        table.Build(ReadSkin(IniOf("[Controls]\n" + controls), suffix), offset, suffix);
        const TSkinElement* row = table.FindByName(label);
        QVERIFY(row);
        QVERIFY(row->IsLabel());
        QCOMPARE(row->code, code);
        QCOMPARE(row->linkName, linkName);
    }

    void element_lookups() {
        TSkinElements table;
        table.Build(ReadSkin(IniOf("[Controls]\nImageDSS00=1 1 1 1:0 0:600\nImageLamp00=1 1 1 1:0 0:1000\n"
                                   "LabelX=1 1 1 1:TL\nLabelN00=1 1 1 1:TL:ImageDSS00\n"
                                   "LabelM00=1 1 1 1:TL:ImageDSS00\n"),
                             "E1"),
                    16, "E1");
        QCOMPARE(table.FindByCode(616, u'I')->name, "ImageDSS00E1");
        QCOMPARE(table.FindByCode(616, u'L')->name, "LabelN00E1");
        QCOMPARE(table.FindByCode(1016, u'I')->name, "ImageLamp00E1");
        QVERIFY(!table.FindByCode(600, u'I'));
        QCOMPARE(table.FindLinkedLabel("ImageDSS00E1")->name, "LabelN00E1");
        QVERIFY(!table.FindLinkedLabel("ImageDSS00"));
        QVERIFY(!table.FindByName("imagedss00E1")); // case-sensitive
        QVERIFY(!table.FindByName("ImageDSS00"));   // the suffix belongs to the name
    }

    void element_table_holds_700_rows() {
        QByteArray controls = "[Controls]\n";
        for (int i = 0; i < 705; ++i)
            controls += "ImageK" + QByteArray::number(i) + "=1 1 1 1:0 0:" + QByteArray::number(i) + "\n";
        const TSkinFile skin = ReadSkin(IniOf(controls), QString());
        QCOMPARE(skin.controls.size(), size_t(705));
        TSkinElements table;
        table.Build(skin, 0, QString());
        QCOMPARE(table.Rows().size(), size_t(TSkinElements::MaxRows));
        QVERIFY(table.FindByName("ImageK699"));
        QVERIFY(!table.FindByName("ImageK700"));
    }

    void file_codes_keep_the_offset_out() {
        TSkinElements table;
        table.Build(ReadSkin(IniOf("[Controls]\nImageDSS05=1 1 1 1:0 0:605\nImageKey1=1 1 1 1:0 0:1\n"
                                   "LabelN05=1 1 1 1:TL:ImageDSS05\n"),
                             "E2"),
                    39, "E2");
        QCOMPARE(table.Rows()[0].code, 644);
        table.Rows()[1].code = 302; // the user gave the local key another function
        const std::vector<TSkinControl> controls = table.FileControls(39);
        QCOMPARE(controls[0].image.code, 605);
        QCOMPARE(controls[1].image.code, 302 - 39);
        QCOMPARE(controls[2].label.link, "ImageDSS05");
        // Built again from what was saved, the codes come back unchanged.
        TSkinFile again;
        again.controls = controls;
        TSkinElements rebuilt;
        rebuilt.Build(again, 39, "E2");
        QCOMPARE(rebuilt.Rows()[0].code, 644);
        QCOMPARE(rebuilt.Rows()[2].code, 644);
    }

    void code_offset_does_not_overflow() {
        TSkinElements table;
        table.Build(ReadSkin(IniOf("[Controls]\nImageK=1 1 1 1:0 0:2147483647\n"), QString()), 16, QString());
        QCOMPARE(table.Rows()[0].code, 2147483647);
    }

    void save_rules_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("destroy");
        QTest::addColumn<QList<bool>>("flags"); // modify, modifyFont, modifyFce
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("needed");
        QTest::addColumn<bool>("descriptors");
        QTest::addColumn<bool>("fonts");
        QTest::newRow("empty slot") << "" << true << QList<bool>{true, true, true} << true << false << true
                                    << true;
        QTest::newRow("switching, no flags")
            << "Lh.skn" << true << QList<bool>{false, false, false} << false << true << false << false;
        QTest::newRow("kept, no flags")
            << "Lh.skn" << false << QList<bool>{false, false, false} << false << false << false << false;
        QTest::newRow("new file") << "Lh.skn" << true << QList<bool>{false, false, false} << true << true
                                  << true << true;
        QTest::newRow("positions") << "Lh.skn" << false << QList<bool>{true, false, false} << false << true
                                   << true << false;
        QTest::newRow("fonts") << "Lh.skn" << false << QList<bool>{false, true, false} << false << true
                               << false << true;
        QTest::newRow("functions") << "Lh.skn" << false << QList<bool>{false, false, true} << false << true
                                   << true << false;
    }
    void save_rules() {
        QFETCH(QString, name);
        QFETCH(bool, destroy);
        QFETCH(QList<bool>, flags);
        QFETCH(bool, isNew);
        QFETCH(bool, needed);
        QFETCH(bool, descriptors);
        QFETCH(bool, fonts);
        const TSkinEditFlags edit{flags[0], flags[1], flags[2]};
        QCOMPARE(SkinSaveNeeded(name, destroy, edit), needed);
        const TSkinSaveParts parts = SkinSaveParts(edit, isNew);
        QCOMPARE(parts.descriptors, descriptors);
        QCOMPARE(parts.fonts, fonts);
    }
};

QTEST_GUILESS_MAIN(TestSkinFile)
#include "test_skin_file.moc"
