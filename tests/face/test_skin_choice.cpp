#include "face/label_text.h"
#include "face/lamp_frame_cache.h"
#include "face/skin_choice.h"

#include <QTest>

class TestSkinChoice : public QObject {
    Q_OBJECT

private slots:
    void choice_data() {
        QTest::addColumn<int>("terminal");
        QTest::addColumn<QList<int>>("modules");
        QTest::addColumn<bool>("onlyDisplay");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<bool>("displayOnly");
        const QStringList none = {"", "", "", ""};
        QTest::newRow("H16 with two Lh20")
            << 0 << QList<int>{3, 3, 0, 0} << false << QStringList{"Lh.skn", "Lh20.skx", "Lh20.skx", "", ""}
            << QList<int>{0, 16, 36, 0, 0} << QList<int>{0, 528, 713, 0, 0} << false;
        QTest::newRow("Entry with two DSS")
            << 4 << QList<int>{1, 1, 0, 0} << false << QStringList{"Entry.skn", "Dss.skx", "Dss.skx", "", ""}
            << QList<int>{0, 23, 39, 0, 0} << QList<int>{0, 337, 510, 0, 0} << false;
        QTest::newRow("Advance with BLF and DSS")
            << 8 << QList<int>{2, 1, 0, 0} << false
            << QStringList{"Advance.skn", "Blf.skx", "Dss.skx", "", ""} << QList<int>{0, 23, 113, 0, 0}
            << QList<int>{0, 457, 1081, 0, 0} << false;
        QTest::newRow("Economy types")
            << 6 << QList<int>{0, 0, 0, 0} << false << QStringList{"Economy.skn", "", "", "", ""}
            << QList<int>{0, 0, 0, 0, 0} << QList<int>{0, 0, 0, 0, 0} << false;
        QTest::newRow("Lh20 first on an Entry keeps offset 16")
            << 4 << QList<int>{3, 0, 0, 0} << false << QStringList{"Entry.skn", "Lh20.skx", "", "", ""}
            << QList<int>{0, 16, 0, 0, 0} << QList<int>{0, 337, 0, 0, 0} << false;
        QTest::newRow("Lh20 not as module 3")
            << 0 << QList<int>{1, 1, 3, 2} << false
            << QStringList{"Lh.skn", "Dss.skx", "Dss.skx", "", "Blf.skx"} << QList<int>{0, 16, 32, 0, 48}
            << QList<int>{0, 528, 701, 0, 874} << false;
        QTest::newRow("a gap keeps the edge")
            << 3 << QList<int>{0, 2, 7, 1} << false << QStringList{"Fci.skn", "", "Blf.skx", "", "Dss.skx"}
            << QList<int>{0, 0, 0, 0, 90} << QList<int>{0, 0, 405, 0, 1029} << false;
        QTest::newRow("unknown terminal")
            << 255 << QList<int>{1, 0, 0, 0} << false << QStringList{"Analog.skn", "Dss.skx", "", "", ""}
            << QList<int>{0, 0, 0, 0, 0} << QList<int>{0, -15, 0, 0, 0} << true;
        QTest::newRow("only the display")
            << 8 << QList<int>{2, 0, 0, 0} << true << QStringList{"Analog.skn", "", "", "", ""}
            << QList<int>{0, 0, 0, 0, 0} << QList<int>{0, 0, 0, 0, 0} << true;
    }
    void choice() {
        QFETCH(int, terminal);
        QFETCH(QList<int>, modules);
        QFETCH(bool, onlyDisplay);
        QFETCH(QStringList, files);
        QFETCH(QList<int>, offsets);
        QFETCH(QList<int>, lefts);
        QFETCH(bool, displayOnly);
        const TSkinChoice c =
            ChooseSkinFiles(terminal, {modules[0], modules[1], modules[2], modules[3]}, onlyDisplay);
        QStringList gotFiles;
        QList<int> gotOffsets, gotLefts;
        for (const TSkinSlotChoice& slot : c.skins) {
            gotFiles << slot.file;
            gotOffsets << slot.codeOffset;
            gotLefts << slot.left;
        }
        QCOMPARE(gotFiles, files);
        QCOMPARE(gotOffsets, offsets);
        QCOMPARE(gotLefts, lefts);
        QCOMPARE(c.displayOnly, displayOnly);
    }

    void label_modes_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("keepOne");
        QTest::addColumn<QString>("after");
        QTest::newRow("append") << "12"
                                << "3" << 1000 << false << "123";
        QTest::newRow("replace") << "12"
                                 << "ab" << 1001 << false << "ab";
        QTest::newRow("delete last") << "12"
                                     << "x" << 1002 << false << "1";
        QTest::newRow("delete the only one") << "1"
                                             << "" << 1002 << false << "";
        QTest::newRow("delete from empty") << ""
                                           << "" << 1002 << false << "";
        QTest::newRow("by code keeps one") << "1"
                                           << "" << 1002 << true << "1";
        QTest::newRow("by code deletes from two") << "12"
                                                  << "" << 1002 << true << "1";
        QTest::newRow("keep last 3") << "012345"
                                     << "x" << 3 << false << "345";
        QTest::newRow("keep last 3 of 2") << "12"
                                          << "x" << 3 << false << "12";
        QTest::newRow("keep none") << "12"
                                   << "x" << 0 << false << "";
        QTest::newRow("negative keeps all") << "12"
                                            << "x" << -5 << false << "12";
    }
    void label_modes() {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(bool, keepOne);
        QFETCH(QString, after);
        QCOMPARE(LabelTextAfter(caption, text, mode, keepOne), after);
    }

    void lamp_frame_cache() {
        TLampFrameCache cache;
        QVERIFY(cache.Update(1003, 0)); // nothing drawn yet: even frame 0 is drawn
        QVERIFY(!cache.Update(1003, 0));
        QVERIFY(cache.Update(1003, 2));
        QVERIFY(!cache.Update(1003, 2));
        QVERIFY(cache.Update(1004, 2)); // codes are independent
        QVERIFY(cache.Update(4999, 1));
        QVERIFY(!cache.Update(4999, 1));
        QVERIFY(cache.Update(5000, 1)); // outside the cache: always drawn
        QVERIFY(cache.Update(5000, 1));
        QVERIFY(cache.Update(-1, 1));
        cache.Clear();
        QVERIFY(cache.Update(1003, 2));
    }
};

QTEST_GUILESS_MAIN(TestSkinChoice)
#include "test_skin_choice.moc"
