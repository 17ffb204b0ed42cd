#include "face/skin_choice.h"
#include "print/block_table.h"
#include "print/library/page_layout.h"

#include <QSet>
#include <QTest>

using namespace PageLayout;

namespace {

TPrintKey Strip(int first, int count, int width, int pitch = 34, int split = 0, bool fold = false,
                bool print = true) {
    TPrintKey b;
    b.Print = print ? 1 : 0;
    b.First = first;
    b.Count = count;
    b.Height = 500;
    b.Width = width;
    b.Pitch = pitch;
    b.Split = split;
    b.Fold = fold ? 1 : 0;
    return b;
}

std::vector<TLabelText> Labels(int from, int to) {
    std::vector<TLabelText> out;
    for (int k = from; k <= to; ++k)
        out.push_back({QStringLiteral("K%1").arg(k), k});
    return out;
}

// (first, count, height, width, pitch, split, fold, box left, box top) of every strip.
QList<QList<int>> Rows(const std::vector<TPrintKey>& t) {
    QList<QList<int>> out;
    for (const TPrintKey& b : t)
        out << QList<int>{b.First, b.Count, b.Height, b.Width, b.Pitch, b.Split, b.Fold, b.BoxLeft, b.BoxTop};
    return out;
}

} // namespace

class TestPrintLayout : public QObject {
    Q_OBJECT

private slots:
    // The strips of the telephones and modules, with the module pictures at
    // lefts 1000, 2000, 3000, 4000.
    void block_table_data() {
        QTest::addColumn<int>("terminal");
        QTest::addColumn<QList<int>>("modules");
        QTest::addColumn<QList<QList<int>>>("blocks");
        using R = QList<QList<int>>;
        QTest::newRow("H series") << 0 << QList<int>{0, 0, 0, 0} << R{{0, 16, 461, 115, 56, 8, 0, 410, 504}};
        QTest::newRow("H series with two Lh20") << 0 << QList<int>{3, 3, 0, 0}
                                                << R{{0, 16, 461, 115, 56, 8, 0, 410, 504},
                                                     {16, 20, 572, 115, 56, 10, 0, 1060, 504},
                                                     {36, 20, 572, 115, 56, 10, 0, 2060, 504}};
        QTest::newRow("FCI has none") << 3 << QList<int>{0, 0, 0, 0} << R{};
        QTest::newRow("unknown has none") << 255 << QList<int>{0, 0, 0, 0} << R{};
        QTest::newRow("Entry with DSS")
            << 4 << QList<int>{1, 0, 0, 0}
            << R{{0, 8, 270, 200, 34, 0, 1, 188, 466}, {23, 16, 550, 202, 34, 0, 0, 1040, 466}};
        QTest::newRow("Economy") << 6 << QList<int>{0, 0, 0, 0}
                                 << R{{0, 4, 233, 108, 68, 0, 1, 200, 466},
                                      {8, 8, 513, 108, 68, 0, 1, 330, 466}};
        QTest::newRow("Advance with a 90-key module")
            << 8 << QList<int>{2, 0, 0, 0}
            << R{{0, 4, 233, 108, 68, 0, 1, 200, 466},   {8, 15, 513, 108, 34, 0, 1, 330, 466},
                 {23, 18, 610, 78, 34, 0, 0, 1024, 466}, {41, 18, 610, 78, 34, 0, 0, 1144, 466},
                 {59, 18, 610, 78, 34, 0, 0, 1260, 466}, {77, 18, 630, 78, 34, 0, 0, 1381, 466},
                 {95, 18, 610, 78, 34, 0, 0, 1510, 466}};
        QTest::newRow("second 90-key module: all 610 high")
            << 8 << QList<int>{1, 2, 0, 0}
            << R{{0, 4, 233, 108, 68, 0, 1, 200, 466},    {8, 15, 513, 108, 34, 0, 1, 330, 466},
                 {23, 16, 550, 202, 34, 0, 0, 1040, 466}, {39, 18, 610, 78, 34, 0, 0, 2024, 466},
                 {57, 18, 610, 78, 34, 0, 0, 2144, 466},  {75, 18, 610, 78, 34, 0, 0, 2260, 466},
                 {93, 18, 610, 78, 34, 0, 0, 2381, 466},  {111, 18, 610, 78, 34, 0, 0, 2510, 466}};
        // The module's strips start where the face puts its keys: 16 after an H series telephone.
        QTest::newRow("DSS after an H series telephone")
            << 0 << QList<int>{1, 0, 0, 0}
            << R{{0, 16, 461, 115, 56, 8, 0, 410, 504}, {16, 16, 550, 202, 34, 0, 0, 1040, 466}};
        // An empty first slot: the second module's keys still follow the telephone's 23.
        QTest::newRow("gap before the module") << 5 << QList<int>{0, 1, 0, 0}
                                               << R{{0, 4, 233, 108, 68, 0, 1, 200, 466},
                                                    {8, 8, 513, 108, 68, 0, 1, 330, 466},
                                                    {23, 16, 550, 202, 34, 0, 0, 2040, 466}};
        QTest::newRow("Lh20 only as module 1 or 2")
            << 0 << QList<int>{0, 0, 3, 9} << R{{0, 16, 461, 115, 56, 8, 0, 410, 504}};
    }
    void block_table() {
        QFETCH(int, terminal);
        QFETCH(QList<int>, modules);
        QFETCH(QList<QList<int>>, blocks);
        const auto t = BuildBlockTable(terminal, {modules[0], modules[1], modules[2], modules[3]},
                                       {1000, 2000, 3000, 4000});
        QCOMPARE(Rows(t), blocks);
        if (!t.empty()) QCOMPARE(t.front().BlockCount, int(t.size()));
    }

    // Every terminal with every module combination: the table holds every
    // strip (more than ten with big modules), and the strips of each module
    // cover exactly the keys the face gives that module.
    void block_table_every_combination() {
        const int terminals[] = {0, 3, 4, 5, 6, 7, 8, 255};
        int most = 0;
        for (int terminal : terminals)
            for (int code = 0; code < 256; ++code) {
                const std::array<int, 4> modules{code & 3, (code >> 2) & 3, (code >> 4) & 3, (code >> 6) & 3};
                const auto t = BuildBlockTable(terminal, modules, {1000, 2000, 3000, 4000});
                const QByteArray where = QByteArray::number(terminal) + " / " + QByteArray::number(code);
                most = std::max(most, int(t.size()));
                if (!t.empty()) QVERIFY2(t.front().BlockCount == int(t.size()), where.constData());
                const TSkinChoice choice = ChooseSkinFiles(terminal, modules, false);
                QSet<int> moduleKeys, expected;
                for (size_t n = 0; n < 4; ++n) {
                    const TSkinSlotChoice& slot = choice.skins[n + 1];
                    const int keys = slot.file.isEmpty() ? 0
                                     : modules[n] == 1   ? 16
                                     : modules[n] == 2   ? 90
                                                         : 20;
                    for (int k = 0; k < keys; ++k)
                        expected.insert(slot.codeOffset + k);
                }
                const int moduleLeftMin = 1000;
                for (const TPrintKey& b : t) {
                    QVERIFY2(b.Count > 0 && b.Width > 0 && b.Height > 0, where.constData());
                    if (b.BoxLeft < moduleLeftMin) continue; // the telephone's
                    for (int k = 0; k < b.Count; ++k)
                        moduleKeys.insert(b.First + k);
                }
                QVERIFY2(moduleKeys == expected, where.constData());
            }
        QCOMPARE(most, 22); // four 90-key modules after the Advance
    }

    // The library reads no record beyond the table it was given, whatever
    // the first record's count says, and brings bad values into range.
    void read_blocks_data() {
        QTest::addColumn<int>("claimed");
        QTest::addColumn<int>("tableSize");
        QTest::addColumn<int>("read");
        QTest::newRow("as claimed") << 3 << 5 << 3;
        QTest::newRow("more than the table") << 1000 << 4 << 4;
        QTest::newRow("negative") << -5 << 4 << 0;
        QTest::newRow("empty table") << 3 << 0 << 0;
    }
    void read_blocks() {
        QFETCH(int, claimed);
        QFETCH(int, tableSize);
        QFETCH(int, read);
        std::vector<TPrintKey> table(size_t(std::max(tableSize, 1)), Strip(0, 4, 100));
        table[0].BlockCount = claimed;
        QCOMPARE(int(ReadBlocks(table.data(), tableSize).size()), read);
    }
    void read_blocks_clamps_values() {
        TPrintKey b = Strip(-7, 1 << 30, -3, 1 << 30, 1 << 30);
        b.BlockCount = 1;
        b.Print = 7;
        const auto out = ReadBlocks(&b, 1);
        QCOMPARE(int(out.size()), 1);
        QCOMPARE(out[0].First, 0);
        QCOMPARE(out[0].Count, MaxPositions);
        QCOMPARE(out[0].Width, 0);
        QCOMPARE(out[0].Pitch, MaxExtent);
        QCOMPARE(out[0].Split, MaxPositions);
        QCOMPARE(int(out[0].Print), 1);
        QVERIFY(ReadBlocks(nullptr, 5).empty());
        // Laid out, the absurd strip stays bounded.
        const auto pages = LayOut(out, Labels(0, 300), 559);
        QCOMPARE(int(pages.size()), 1);
        QCOMPARE(int(pages[0].strips[0].labels.size()), MaxPositions);
    }

    void page_width_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("width");
        QTest::newRow("A4 landscape") << 1 << 1122;
        QTest::newRow("A5 portrait") << 2 << 559;
        QTest::newRow("paper 3 is measured") << 3 << 1122;
        QTest::newRow("any other paper") << 42 << 1122;
    }
    void page_width() {
        QFETCH(int, paper);
        QFETCH(int, width);
        QCOMPARE(PageWidth(paper), width);
    }

    // Strips go side by side until the next would reach the margin.
    void page_breaks_data() {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QList<bool>>("ticked");
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<QList<QList<int>>>("frameLefts"); // per page
        using P = QList<QList<int>>;
        QTest::newRow("A5: three fit, the fourth starts a page")
            << QList<int>{115, 115, 202, 202} << QList<bool>{true, true, true, true} << 559
            << P{{20, 141, 262}, {20}};
        QTest::newRow("unticked strips leave no gap")
            << QList<int>{115, 115, 202, 202} << QList<bool>{false, true, false, true} << 559 << P{{20, 141}};
        QTest::newRow("nothing ticked, nothing made")
            << QList<int>{115, 115} << QList<bool>{false, false} << 559 << P{};
        QTest::newRow("a strip wider than the page is placed once")
            << QList<int>{115, 700, 115} << QList<bool>{true, true, true} << 559 << P{{20}, {20}, {20}};
        QTest::newRow("the wide one first makes no blank page")
            << QList<int>{700, 115} << QList<bool>{true, true} << 559 << P{{20}, {20}};
        QTest::newRow("exactly at the margin breaks")
            << QList<int>{100, 407} << QList<bool>{true, true} << 539 << P{{20}, {20}};
        QTest::newRow("one pixel inside does not")
            << QList<int>{100, 406} << QList<bool>{true, true} << 539 << P{{20, 126}};
    }
    void page_breaks() {
        QFETCH(QList<int>, widths);
        QFETCH(QList<bool>, ticked);
        QFETCH(int, pageWidth);
        QFETCH(QList<QList<int>>, frameLefts);
        std::vector<TPrintKey> blocks;
        for (qsizetype i = 0; i < widths.size(); ++i)
            blocks.push_back(Strip(int(i) * 10, 4, widths[i], 34, 0, false, ticked[i]));
        QList<QList<int>> got;
        for (const TPage& page : LayOut(blocks, Labels(0, 40), pageWidth)) {
            QList<int> lefts;
            for (const TPlacedStrip& s : page.strips) {
                lefts << s.frame.left();
                QCOMPARE(s.frame.top(), FrameTop);
                QCOMPARE(s.frame.width(), widths[s.block]);
            }
            got << lefts;
        }
        QCOMPARE(got, frameLefts);
    }

    // Which key each position shows, top to bottom.
    void fold_orders_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("fold");
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("4 folded") << 4 << true << QList<int>{10, 12, 13, 11};
        QTest::newRow("8 folded") << 8 << true << QList<int>{10, 12, 14, 16, 17, 15, 13, 11};
        QTest::newRow("15 folded") << 15 << true
                                   << QList<int>{10, 12, 14, 16, 18, 20, 22, 24, 23, 21, 19, 17, 15, 13, 11};
        QTest::newRow("8 not folded") << 8 << false << QList<int>{10, 11, 12, 13, 14, 15, 16, 17};
        QTest::newRow("5 has no fold order") << 5 << true << QList<int>{10, 11, 12, 13, 14};
    }
    void fold_orders() {
        QFETCH(int, count);
        QFETCH(bool, fold);
        QFETCH(QList<int>, keys);
        const auto pages = LayOut({Strip(10, count, 108, 34, 0, fold)}, Labels(0, 40), 1122);
        QList<int> got;
        int top = 0;
        for (const TPlacedLabel& l : pages.at(0).strips.at(0).labels) {
            QVERIFY(l.rect.top() > top);
            top = l.rect.top();
            got << l.key;
            QCOMPARE(l.text, QStringLiteral("K%1").arg(l.key));
        }
        QCOMPARE(got, keys);
    }

    // Label rows, indents and widths of plain and split strips.
    void label_places_data() {
        QTest::addColumn<int>("split");
        QTest::addColumn<int>("pitch");
        QTest::addColumn<int>("position");
        QTest::addColumn<QRect>("rect");
        // The second strip of a page starts at x = 121 (a = 141).
        QTest::newRow("plain first") << 0 << 34 << 0 << QRect(146, 64, 105, 17);
        QTest::newRow("plain third") << 0 << 34 << 2 << QRect(146, 132, 105, 17);
        QTest::newRow("split first group") << 8 << 56 << 0 << QRect(151, 64, 100, 17);
        QTest::newRow("split last of first group") << 8 << 56 << 7 << QRect(151, 456, 100, 17);
        QTest::newRow("split second group") << 8 << 56 << 8 << QRect(146, 93, 100, 17);
        QTest::newRow("split second group, next") << 8 << 56 << 9 << QRect(146, 149, 100, 17);
    }
    void label_places() {
        QFETCH(int, split);
        QFETCH(int, pitch);
        QFETCH(int, position);
        QFETCH(QRect, rect);
        const std::vector<TPrintKey> blocks{Strip(0, 4, 115), Strip(20, 16, 115, pitch, split)};
        const auto pages = LayOut(blocks, Labels(20, 35), 1122);
        const TPlacedStrip& s = pages.at(0).strips.at(1);
        QCOMPARE(s.frame, QRect(141, 53, 115, 500));
        QCOMPARE(s.labels.at(size_t(position)).key, 20 + position);
        QCOMPARE(s.labels.at(size_t(position)).rect, rect);
    }

    // The emblem keeps its place unless a long strip reaches it; then it goes below.
    void emblem_place_data() {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QList<int>>("heights");
        QTest::addColumn<QRect>("emblem");
        QTest::newRow("short strips")
            << QList<int>{108, 108} << QList<int>{233, 513} << QRect(56, 632, 89, 41);
        QTest::newRow("a long strip over it")
            << QList<int>{78, 78} << QList<int>{630, 610} << QRect(56, 689, 89, 41);
        QTest::newRow("long strips beside it")
            << QList<int>{108, 108, 78} << QList<int>{233, 513, 630} << QRect(56, 632, 89, 41);
    }
    void emblem_place() {
        QFETCH(QList<int>, widths);
        QFETCH(QList<int>, heights);
        QFETCH(QRect, emblem);
        std::vector<TPrintKey> blocks;
        for (qsizetype i = 0; i < widths.size(); ++i) {
            blocks.push_back(Strip(int(i) * 20, 4, widths[i]));
            blocks.back().Height = heights[i];
        }
        const auto pages = LayOut(blocks, {}, 1122);
        QCOMPARE(pages.at(0).emblem, emblem);
        for (const TPlacedStrip& s : pages[0].strips)
            QVERIFY(!s.frame.intersects(pages[0].emblem));
    }

    // Keys without a text stay empty; the first text of a key wins; key 112,
    // the last of a 90-key module after an Advance, is printed.
    void label_texts() {
        std::vector<TLabelText> labels{{"first", 112}, {"second", 112}, {"x", 300}, {"Příjem", 95}};
        const auto pages = LayOut({Strip(95, 18, 78)}, labels, 1122);
        const auto& placed = pages.at(0).strips.at(0).labels;
        QCOMPARE(int(placed.size()), 2);
        QCOMPARE(placed[0].text, QStringLiteral("Příjem"));
        QCOMPARE(placed[1].key, 112);
        QCOMPARE(placed[1].text, QStringLiteral("first"));
        QCOMPARE(placed[1].rect.top(), 64 + 17 * 34);
        // An empty label list gives the frames alone.
        const auto bare = LayOut({Strip(95, 18, 78)}, {}, 1122);
        QCOMPARE(int(bare.at(0).strips.size()), 1);
        QVERIFY(bare[0].strips[0].labels.empty());
    }
};

QTEST_APPLESS_MAIN(TestPrintLayout)
#include "test_print_layout.moc"
