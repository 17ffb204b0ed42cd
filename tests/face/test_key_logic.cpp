// The key functions as data: the assignment records, the key function menu
// and its check marks, the label texts and the terminal key chooser.
#include "face/key_assignment.h"
#include "face/key_chooser.h"
#include "face/key_menu.h"
#include "platform/ini_file.h"

#include <QtTest>

namespace {

QString Language(int n) {
    return QStringLiteral("#%1").arg(n);
}

// The names of the items that carry a check mark, depth first.
QStringList CheckedNames(const TKeyMenuItem& menu, int code) {
    QStringList out;
    for (const TKeyMenuItem& item : menu.items) {
        if (item.Checked(code)) out << QLatin1String(item.name);
        out += CheckedNames(item, code);
    }
    return out;
}

TCodeList Catalogue(bool ports, bool personals, bool commons) {
    TCodeList c;
    if (ports) c << TNamedCode{"21", 256} << TNamedCode{"CO1", 256 + 0x80};
    c << TNamedCode{"Hands-free", 512} << TNamedCode{"Tr|Trunk 1", 512 + 4};
    c << TNamedCode{"Pick|up|Group pick-up", 1280 + 3};
    if (personals) c << TNamedCode{"Mum", 768 + 5};
    if (commons) c << TNamedCode{"Taxi", 1024 + 17};
    return c;
}

} // namespace

class TestKeyLogic : public QObject {
    Q_OBJECT
private slots:
    // Records read as the old plain form did; captions that hold a "," or
    // quotes or blanks at the ends are quoted and come back whole.
    void records_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("written"); // "" when the value is written back as read
        QTest::newRow("plain") << "10,0,x" << 10 << "0"
                               << "x"
                               << "";
        QTest::newRow("no comma") << "602" << 899 << ""
                                  << ""
                                  << "899,,";
        QTest::newRow("one comma") << "5,Five" << 5 << "Five"
                                   << ""
                                   << "5,Five,";
        QTest::newRow("code not a number") << "x5,A,B" << 899 << "A"
                                           << "B"
                                           << "899,A,B";
        QTest::newRow("old third part with commas") << "7,A,b,c" << 7 << "A"
                                                    << "b,c"
                                                    << "7,A,\"b,c\"";
        QTest::newRow("quoted caption") << "602,\"DSS, 3\",x" << 602 << "DSS, 3"
                                        << "x"
                                        << "";
        QTest::newRow("doubled quotes") << "1,\"say \"\"hi\"\"\"," << 1 << "say \"hi\""
                                        << ""
                                        << "1,say \"hi\",";
        QTest::newRow("blanks kept") << "1,\" a \",\"S21, \"" << 1 << " a "
                                     << "S21, "
                                     << "";
        QTest::newRow("stray quote reads plain") << "1,\"a\"b,c" << 1 << "\"a\"b"
                                                 << "c"
                                                 << "1,\"\"\"a\"\"b\",c";
        QTest::newRow("unclosed quote") << "1,\"ab" << 1 << "\"ab"
                                        << ""
                                        << "1,\"\"\"ab\",";
        QTest::newRow("empty") << "" << 899 << ""
                               << ""
                               << "899,,";
        QTest::newRow("a code no key has") << "4711,A,B" << 4711 << "A"
                                           << "B"
                                           << "";
        QTest::newRow("huge code") << "99999999999,a,b" << 899 << "a"
                                   << "b"
                                   << "899,a,b";
    }
    void records() {
        QFETCH(QString, value);
        QFETCH(int, code);
        QFETCH(QString, caption);
        QFETCH(QString, extra);
        QFETCH(QString, written);
        const TKeyRecord r = ParseKeyRecord(value);
        QCOMPARE(r.code, code);
        QCOMPARE(r.caption, caption);
        QCOMPARE(r.extra, extra);
        QCOMPARE(FormatKeyRecord(r), written.isEmpty() ? value : written);
        QCOMPARE(ParseKeyRecord(FormatKeyRecord(r)), r);
    }

    // Any caption a key can get comes back from the file unchanged.
    void captions_round_trip_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("comma") << "Vol +, Vol -";
        QTest::newRow("leading comma") << ",";
        QTest::newRow("quotes") << "\"\"";
        QTest::newRow("equals sign") << "a=b";
        QTest::newRow("the old keep character") << QString(QChar(0x02D9));
        QTest::newRow("diacritics") << "Zavěšení, linky";
    }
    void captions_round_trip() {
        QFETCH(QString, caption);
        TKeyAssignments records;
        records.Update("ImageD1", 5, caption, QString("S21,5"));
        TIniFile ini(QString{});
        records.Save(ini);
        TIniFile again(QString{});
        again.LoadFromBytes(ini.ToBytes());
        TKeyAssignments read;
        read.Load(again);
        QCOMPARE(read.Record("ImageD1"), (TKeyRecord{5, caption, "S21,5"}));
    }

    // An update replaces the parts given and keeps the others; no caption
    // text stands for "keep". Only "ImageD" keys are recorded, unless forced.
    void record_updates() {
        TKeyAssignments r;
        r.Update("ImageD7", 3, QString("3"), QString("kept"));
        r.Update("ImageD7", 10, std::nullopt, std::nullopt);
        QCOMPARE(r.Record("ImageD7"), (TKeyRecord{10, "3", "kept"}));
        r.Update("ImageD7", std::nullopt, QString(QChar(0x02D9)), std::nullopt);
        QCOMPARE(r.Record("ImageD7"), (TKeyRecord{10, QString(QChar(0x02D9)), "kept"}));
        r.Update("ImageD7", std::nullopt, QString(QChar(0xFF)), QString());
        QCOMPARE(r.Record("ImageD7"), (TKeyRecord{10, QString(QChar(0xFF)), ""}));
        r.Update("ImageD8", std::nullopt, std::nullopt, QString("x"));
        QCOMPARE(r.Record("ImageD8"), (TKeyRecord{899, "", "x"}));
        r.Update("ImageKey1", 5, QString("5"), std::nullopt);
        r.Update("imageD9", 5, QString("5"), std::nullopt); // the prefix is case-sensitive
        QVERIFY(!r.Record("ImageKey1"));
        QVERIFY(!r.Record("imageD9"));
        r.Update("ImageKey1", 150, std::nullopt, QString("21"), true);
        QCOMPARE(r.Record("ImageKey1"), (TKeyRecord{150, "", "21"}));
        r.Update("Image=D", 150, std::nullopt, QString("21"), true); // cannot be a key of the file
        QCOMPARE(r.Names(), (QStringList{"ImageD7", "ImageD8", "ImageKey1"}));
    }

    // The section is read as far as it is readable and written whole again:
    // lines without a name, repeated names and records of any shape.
    void bad_sections() {
        TIniFile ini(QString{});
        ini.LoadFromBytes("[Other]\na=1\n[Skin-List]\nImageD1=5,A,B,C,D\n=7,x,y\nImageD2\nImageD1=6,Z,Z\n"
                          "ImageD3=,,\nImageD4=\"\"\"\n[Tail]\nb=2\n");
        TKeyAssignments r;
        r.Load(ini);
        QCOMPARE(r.Names(), (QStringList{"ImageD1", "ImageD3", "ImageD4"}));
        QCOMPARE(r.Record("ImageD1"), (TKeyRecord{5, "A", "B,C,D"}));
        QCOMPARE(r.Record("ImageD3"), (TKeyRecord{899, "", ""}));
        QCOMPARE(r.Record("ImageD4"), (TKeyRecord{899, "", ""}));
        r.Save(ini);
        QCOMPARE(ini.ReadSectionValues("Skin-List"),
                 (QStringList{"ImageD1=5,A,\"B,C,D\"", "ImageD3=899,,", "ImageD4=899,,"}));
        QCOMPARE(ini.ReadString("Tail", "b", ""), QString("2"));
        QCOMPARE(ini.ReadString("Other", "a", ""), QString("1"));
    }

    void label_texts_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "1";
        QTest::newRow("9") << 9 << "9";
        QTest::newRow("10 is 0") << 10 << "0";
        QTest::newRow("11 is *") << 11 << "*";
        QTest::newRow("12 is #") << 12 << "#";
        QTest::newRow("no function") << 899 << "#5899";
        QTest::newRow("DSS 3") << 602 << "#5602";
        QTest::newRow("0") << 0 << "";
    }
    void label_texts() {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(KeyLabelText(code, Language), text);
    }

    // The menu's items with their Tags and what they assign.
    void menu_items_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("code");
        QTest::newRow("keypad") << "PopupNum" << 2020 << -1;
        QTest::newRow("digit 0") << "PopupNum0" << 2010 << 10;
        QTest::newRow("hash") << "PopupNumHash" << 2012 << 12;
        QTest::newRow("dial") << "PopupImgDial" << 2150 << 150;
        QTest::newRow("DSS submenu") << "PopupDSS" << 0 << -1;
        QTest::newRow("DSS 3") << "PopupDSS3" << 2602 << 602;
        QTest::newRow("DSS 56") << "PopupDSS56" << 2655 << 655;
        QTest::newRow("lift or hang up") << "Zvedbutzavenlinky1" << 2202 << 202;
        QTest::newRow("DND") << "DND1" << 2307 << 307;
        QTest::newRow("settings") << "Nastaven1" << 2504 << 504;
        QTest::newRow("no function") << "dnfunkce1" << 2899 << 899;
    }
    void menu_items() {
        QFETCH(QString, name);
        QFETCH(int, tag);
        QFETCH(int, code);
        const TKeyMenuItem* item = FindKeyMenuItem(KeyFunctionMenu(), name);
        QVERIFY(item);
        QCOMPARE(item->tag, tag);
        QCOMPARE(item->code, code);
        QCOMPARE(KeyFunctionMenu().tag, 2000);
    }

    // The keypad lies in three columns: 1 4 7 *, 2 5 8 0, 3 6 9 #.
    void keypad_layout() {
        const TKeyMenuItem* pad = FindKeyMenuItem(KeyFunctionMenu(), "PopupNum");
        QVERIFY(pad);
        QStringList grid(4, QString());
        for (const TKeyMenuItem& item : pad->items) {
            QVERIFY(item.row >= 0 && item.row < 4 && item.column >= 0 && item.column < 3);
            grid[item.row] += item.caption;
        }
        QCOMPARE(grid, (QStringList{"123", "456", "789", "*0#"}));
    }

    // Check marks for a key: the item of its code, and the submenu holding it.
    void menu_checks_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("digit 5") << 5 << QStringList{"PopupNum", "PopupNum5"};
        QTest::newRow("star") << 11 << QStringList{"PopupNum", "PopupNumStar"};
        QTest::newRow("terminal key 2") << 602 << QStringList{"PopupDSS", "PopupDSS3"};
        QTest::newRow("dial key") << 150 << QStringList{"PopupImgDial"};
        QTest::newRow("mute") << 100 << QStringList{"MUTE1"};
        QTest::newRow("no function") << 899 << QStringList{"dnfunkce1"};
        QTest::newRow("a code no item has") << 203 << QStringList{};
        QTest::newRow("terminal key 60") << 660 << QStringList{};
        QTest::newRow("code 20 is not the keypad's Tag") << 20 << QStringList{};
    }
    void menu_checks() {
        QFETCH(int, code);
        QFETCH(QStringList, checked);
        QCOMPARE(CheckedNames(KeyFunctionMenu(), code), checked);
    }

    void dial_caption_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dial key") << "Dial a number" << 150 << "S21"
                                  << "Dial a number \"S21\"";
        QTest::newRow("last key's number goes") << "Dial a number \"22\"" << 150 << "S21"
                                                << "Dial a number \"S21\"";
        QTest::newRow("another key") << "Dial a number \"22\"" << 5 << "S21"
                                     << "Dial a number";
        QTest::newRow("dial key without number") << "Dial a number" << 150 << ""
                                                 << "Dial a number";
    }
    void dial_caption() {
        QFETCH(QString, caption);
        QFETCH(int, code);
        QFETCH(QString, number);
        QFETCH(QString, shown);
        QCOMPARE(DialItemCaption(caption, code, number), shown);
    }

    void dial_numbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::newRow("digits") << "21"
                                << "21";
        QTest::newRow("blanks go") << " 0601 234 "
                                   << "0601234";
        QTest::newRow("small s") << "s21"
                                 << "S21";
        QTest::newRow("star and hash") << "*21#"
                                       << "*21#";
        QTest::newRow("brackets") << "(0)21"
                                  << "(0)21";
        QTest::newRow("only brackets") << "()"
                                       << "";
        QTest::newRow("quote") << "21\""
                               << "";
        QTest::newRow("markup") << "21\"/><req"
                                << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void dial_numbers() {
        QFETCH(QString, text);
        QFETCH(QString, number);
        QCOMPARE(DialKeyNumber(text), number);
    }

    // The Type list offers the ports and the short numbers only when the
    // catalogue holds some; the Id list shows long texts of one kind.
    void chooser_types_data() {
        QTest::addColumn<bool>("ports");
        QTest::addColumn<bool>("personals");
        QTest::addColumn<bool>("commons");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("neither short number window")
            << true << false << false << QStringList{"---", "#1050", "#1051", "#1054"};
        QTest::newRow("both windows")
            << true << true << true << QStringList{"---", "#1050", "#1051", "#1054", "#1052", "#1053"};
        QTest::newRow("common only, no ports")
            << false << false << true << QStringList{"---", "#1051", "#1054", "#1053"};
    }
    void chooser_types() {
        QFETCH(bool, ports);
        QFETCH(bool, personals);
        QFETCH(bool, commons);
        QFETCH(QStringList, types);
        const TCodeList catalogue = Catalogue(ports, personals, commons);
        const TKeyChooser c(catalogue, 0, Language);
        QStringList texts;
        for (const TKeyChooser::TType& t : c.Types())
            texts << t.text;
        QCOMPARE(texts, types);
        QCOMPARE(c.TypeIndex(), 0);
        QVERIFY(!c.IdsShown());
        QCOMPARE(c.Result(), std::optional<int>(0)); // "---" clears the key
    }

    void chooser_ids_data() {
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("selected");
        QTest::newRow("a port") << 256 + 0x80 << 1 << QStringList{"21", "CO1"} << 1;
        QTest::newRow("functions, long texts") << 512 + 4 << 2 << QStringList{"Hands-free", "Trunk 1"} << 1;
        QTest::newRow("after the second bar") << 1280 + 3 << 5 << QStringList{"Group pick-up"} << 0;
        QTest::newRow("code not held: the first")
            << 512 + 9 << 2 << QStringList{"Hands-free", "Trunk 1"} << 0;
        QTest::newRow("kind not offered: ---") << 768 + 5 << 0 << QStringList{} << -1;
    }
    void chooser_ids() {
        QFETCH(int, initial);
        QFETCH(int, kind);
        QFETCH(QStringList, ids);
        QFETCH(int, selected);
        const TCodeList catalogue = Catalogue(true, false, false);
        const TKeyChooser c(catalogue, initial, Language);
        QCOMPARE(c.Kind(), kind);
        QStringList texts;
        for (const TNamedCode& e : c.Ids())
            texts << e.Text;
        QCOMPARE(texts, ids);
        QCOMPARE(c.IdIndex(), selected);
        QCOMPARE(c.IdsShown(), kind != 0);
        QCOMPARE(c.Result(), kind == 0 ? std::optional<int>(0) : std::optional<int>(c.Ids()[selected].Code));
    }

    // Choosing a type fills its entries and selects the first; a type without
    // entries gives OK nothing to assign, so the key is left as it was.
    void chooser_selection() {
        TCodeList catalogue = Catalogue(true, false, false);
        catalogue.removeIf([](const TNamedCode& e) { return e.Code >= 1280; }); // no features
        TKeyChooser c(catalogue, 0, Language);
        c.SelectType(2);
        QCOMPARE(c.Kind(), 2);
        QCOMPARE(c.Result(), std::optional<int>(512));
        c.SelectId(1);
        QCOMPARE(c.Result(), std::optional<int>(516));
        c.SelectId(5); // outside the list: the selection stays
        QCOMPARE(c.Result(), std::optional<int>(516));
        c.SelectType(3);
        QCOMPARE(c.Kind(), 5);
        QVERIFY(c.Ids().isEmpty());
        QVERIFY(c.IdsShown());
        QCOMPARE(c.Result(), std::nullopt);
        c.SelectType(0);
        QCOMPARE(c.Result(), std::optional<int>(0));
    }

    // LongText: after the second "|", after the only one, or the whole text.
    void long_texts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("longText");
        QTest::newRow("none") << "Hands-free"
                              << "Hands-free";
        QTest::newRow("one") << "Tr|Trunk 1"
                             << "Trunk 1";
        QTest::newRow("two") << "a|b|c"
                             << "c";
        QTest::newRow("three") << "a|b|c|d"
                               << "c|d";
        QTest::newRow("empty long part") << "a|"
                                         << "";
    }
    void long_texts() {
        QFETCH(QString, text);
        QFETCH(QString, longText);
        QCOMPARE(TKeyChooser::LongText(text), longText);
    }
};

QTEST_MAIN(TestKeyLogic)
#include "test_key_logic.moc"
