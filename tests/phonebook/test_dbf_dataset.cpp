// Cursors over a table: filters, indexes, locate, bookmarks, editing.
#include "phonebook/dbf/dbf_dataset.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

class TestDbfDataSet : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    TDbfTable table_;
    TDbfDataSet ds_;

    QStringList Names() {
        QStringList names;
        for (int i = 0; i < ds_.RecordCount(); ++i)
            names << table_.Text(ds_.PhysicalAt(i), 2);
        return names;
    }

private slots:
    void init();
    void filterTexts_data();
    void filterTexts();
    void badFilterKeepsThePreviousOne_data();
    void badFilterKeepsThePreviousOne();
    void indexOrder();
    void integerFieldsSortAsNumbers();
    void navigationLocateAndBookmarks();
    void editingPostAndCancel();
    void deleteMovesToTheNextRecord();
    void postsKeepTheViewAsAFreshOne_data();
    void postsKeepTheViewAsAFreshOne();
    void longKeysSortByEveryByte();
    void bigTablesFilterInParts();
    void numbersAsOtherToolsWriteThem_data();
    void numbersAsOtherToolsWriteThem();
};

void TestDbfDataSet::init() {
    ds_.AfterScroll = nullptr; // a test's handler refers to that test's locals
    table_.Close();
    const QString path = dir_.filePath(QString::number(QRandomGenerator::global()->generate()) + ".dbf");
    QVERIFY(TDbfTable::Create(path,
                              {TDbfField::Number("IDF", 10), TDbfField::Number("IDR", 10),
                               TDbfField::Char("NAME", 10), TDbfField::Date("DATUM")},
                              nullptr));
    QVERIFY(table_.Open(path, nullptr));
    const struct {
        int idf, idr;
        const char* name;
    } rows[] = {{5, 0, "delta"}, {5, 3, "alpha"}, {6, 3, "charlie"}, {5, 3, "bravo"}, {12, 0, "echo"}};
    for (const auto& r : rows) {
        TDbfRecordBuffer b = table_.BlankRecord();
        table_.SetBufferValue(b, 0, r.idf);
        table_.SetBufferValue(b, 1, r.idr);
        table_.SetBufferValue(b, 2, QString::fromLatin1(r.name));
        QVERIFY(table_.Append(b, nullptr) >= 0);
    }
    ds_.Attach(&table_, {{"NAME", "NAME"}, {"IDF", "IDF"}});
}

void TestDbfDataSet::filterTexts_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("none") << "" << QStringList{"delta", "alpha", "charlie", "bravo", "echo"};
    QTest::newRow("firm") << "Idf=5" << QStringList{"delta", "alpha", "bravo"};
    QTest::newRow("representative of a firm") << "Idr=3 AND Idf=5" << QStringList{"alpha", "bravo"};
    QTest::newRow("case and blanks") << "  idr = 3  and  IDF=6 " << QStringList{"charlie"};
    QTest::newRow("or") << "Idf=6 OR Idf=12" << QStringList{"charlie", "echo"};
    QTest::newRow("numbers compare as numbers") << "Idf>6" << QStringList{"echo"};
    QTest::newRow("text") << "NAME='bravo'" << QStringList{"bravo"};
    QTest::newRow("not equal") << "Idf<>5" << QStringList{"charlie", "echo"};
}

void TestDbfDataSet::filterTexts() {
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    QVERIFY(ds_.SetFilter(filter));
    QCOMPARE(Names(), names);
    QCOMPARE(ds_.Filter(), filter);
}

void TestDbfDataSet::badFilterKeepsThePreviousOne_data() {
    QTest::addColumn<QString>("filter");
    QTest::newRow("unknown field") << "Idx=5";
    QTest::newRow("no value") << "Idf=";
    QTest::newRow("dangling AND") << "Idf=5 AND";
    QTest::newRow("text for a number") << "Idf='5'";
    QTest::newRow("code, not a value") << "Idf=5; DELETE ALL";
    QTest::newRow("unterminated text") << "NAME='x";
}

void TestDbfDataSet::badFilterKeepsThePreviousOne() {
    QFETCH(QString, filter);
    QVERIFY(ds_.SetFilter("Idf=6"));
    QString error;
    QVERIFY(!ds_.SetFilter(filter, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(ds_.Filter(), QString("Idf=6"));
    QCOMPARE(Names(), QStringList{"charlie"});
}

void TestDbfDataSet::indexOrder() {
    QVERIFY(ds_.SetIndexName("name"));
    QCOMPARE(Names(), (QStringList{"alpha", "bravo", "charlie", "delta", "echo"}));
    QVERIFY(ds_.SetIndexName("IDF")); // 5, 5, 5 in record order, then 6, 12 (not "12" < "5")
    QCOMPARE(Names(), (QStringList{"delta", "alpha", "bravo", "charlie", "echo"}));
    QVERIFY(ds_.SetFilter("Idr=3"));
    QCOMPARE(Names(), (QStringList{"alpha", "bravo", "charlie"}));
    QVERIFY(!ds_.SetIndexName("Typ"));
    QCOMPARE(ds_.IndexName(), QString("IDF"));
    QVERIFY(ds_.SetIndexName(""));
    QCOMPARE(Names(), (QStringList{"alpha", "charlie", "bravo"}));
}

// A table of another program with a binary integer field: sorted by value,
// not by its little-endian bytes (which would put 256 before 1).
void TestDbfDataSet::integerFieldsSortAsNumbers() {
    const QString path = dir_.filePath("ints.dbf");
    QVERIFY(TDbfTable::Create(path, {TDbfField{"ID", 'I', 4, 0, 0}, TDbfField::Char("NAME", 10)}, nullptr));
    {
        TDbfTable t;
        QVERIFY(t.Open(path, nullptr));
        for (const char* name : {"c", "a", "b"}) {
            TDbfRecordBuffer b = t.BlankRecord();
            t.SetBufferValue(b, 1, QString::fromLatin1(name));
            QVERIFY(t.Append(b, nullptr) >= 0);
        }
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const int header = quint8(bytes[8]) | quint8(bytes[9]) << 8;
    const int record = quint8(bytes[10]) | quint8(bytes[11]) << 8;
    const qint32 ids[] = {256, 1, 2};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k)
            bytes[header + r * record + 1 + k] = char((ids[r] >> (8 * k)) & 0xFF);
    QVERIFY(f.seek(0) && f.write(bytes) == bytes.size());
    f.close();

    TDbfTable ints;
    QVERIFY(ints.Open(path, nullptr));
    QCOMPARE(ints.Number(0, 0), 256.0);
    TDbfDataSet ds;
    ds.Attach(&ints, {{"ID", "ID"}});
    QVERIFY(ds.SetIndexName("ID"));
    QStringList names;
    for (int i = 0; i < ds.RecordCount(); ++i)
        names << ints.Text(ds.PhysicalAt(i), 1);
    QCOMPARE(names, (QStringList{"a", "b", "c"}));
}

void TestDbfDataSet::navigationLocateAndBookmarks() {
    int scrolls = 0;
    ds_.AfterScroll = [&] { ++scrolls; };
    QVERIFY(ds_.SetIndexName("NAME"));
    ds_.First();
    QCOMPARE(ds_.Text(u"NAME"), QString("alpha"));
    ds_.Prior();
    QVERIFY(ds_.Bof());
    ds_.Last();
    QCOMPARE(ds_.Text(u"NAME"), QString("echo"));
    ds_.Next();
    QVERIFY(ds_.Eof());
    QCOMPARE(ds_.Text(u"NAME"), QString("echo"));
    QVERIFY(ds_.Locate({{"IDF", 5}, {"IDR", 3}}));
    QCOMPARE(ds_.Text(u"NAME"), QString("alpha"));
    const auto mark = ds_.Bookmark();
    QVERIFY(ds_.Locate({{"NAME", "delta"}}));
    QVERIFY(!ds_.Locate({{"NAME", "zulu"}}));
    QCOMPARE(ds_.Text(u"NAME"), QString("delta"));
    QVERIFY(ds_.GotoBookmark(mark));
    QCOMPARE(ds_.Text(u"NAME"), QString("alpha"));
    QCOMPARE(scrolls, 5); // moves at the ends do not scroll
    // A bookmark outside the filtered view cannot be reached.
    QVERIFY(ds_.SetFilter("Idf=6"));
    QVERIFY(!ds_.GotoBookmark(mark));
    QCOMPARE(ds_.Text(u"NAME"), QString("charlie"));
}

void TestDbfDataSet::editingPostAndCancel() {
    QVERIFY(ds_.SetIndexName("NAME"));
    ds_.First();
    QVERIFY(ds_.Edit());
    QVERIFY(ds_.SetValue(u"NAME", "zulu"));
    QCOMPARE(ds_.Text(u"NAME"), QString("zulu"));
    ds_.Cancel();
    QCOMPARE(ds_.Text(u"NAME"), QString("alpha"));
    QCOMPARE(table_.Text(1, 2), QString("alpha"));
    QVERIFY(ds_.SetValue(u"NAME", "zulu")); // enters edit mode by itself
    QVERIFY(ds_.Post());
    QCOMPARE(ds_.State(), TDbfDataSet::TState::Browse);
    QCOMPARE(ds_.Text(u"NAME"), QString("zulu")); // followed to its new place
    QCOMPARE(ds_.RecNo(), 4);
    ds_.Append();
    ds_.SetValue(u"NAME", "aardvark");
    ds_.SetValue(u"IDF", 7);
    QVERIFY(ds_.Post());
    QCOMPARE(ds_.RecNo(), 0);
    QCOMPARE(ds_.Int(u"IDF"), 7);
    QCOMPARE(table_.Count(), 6);
}

void TestDbfDataSet::deleteMovesToTheNextRecord() {
    QVERIFY(ds_.SetIndexName("NAME"));
    QVERIFY(ds_.Locate({{"NAME", "bravo"}}));
    QVERIFY(ds_.Delete());
    QCOMPARE(ds_.Text(u"NAME"), QString("charlie"));
    QCOMPARE(ds_.RecordCount(), 4);
    QVERIFY(table_.IsDeleted(3));
    ds_.Last();
    QVERIFY(ds_.Delete());
    QCOMPARE(ds_.Text(u"NAME"), QString("delta"));
}

void TestDbfDataSet::postsKeepTheViewAsAFreshOne_data() {
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("filter");
    QTest::newRow("physical order") << ""
                                    << "";
    QTest::newRow("by name") << "NAME"
                             << "";
    QTest::newRow("by number, filtered") << "IDF"
                                         << "Idr=3";
}

// A post moves only the record written; the view must stay what a freshly
// built one would be, current record included.
void TestDbfDataSet::postsKeepTheViewAsAFreshOne() {
    QFETCH(QString, index);
    QFETCH(QString, filter);
    QVERIFY(ds_.SetIndexName(index));
    QVERIFY(ds_.SetFilter(filter));
    QRandomGenerator rng(3);
    for (int step = 0; step < 200; ++step) {
        const int what = rng.bounded(3);
        if (what == 0 || ds_.IsEmpty()) {
            ds_.Append();
        } else {
            ds_.SetRecNo(rng.bounded(ds_.RecordCount()));
            if (what == 2) {
                const int rec = ds_.PhysicalRecord();
                QVERIFY(ds_.Delete());
                QVERIFY(table_.IsDeleted(rec));
                continue;
            }
        }
        ds_.SetValue(u"NAME", QString(QChar(u'a' + rng.bounded(5))));
        ds_.SetValue(u"IDF", rng.bounded(4));
        ds_.SetValue(u"IDR", rng.bounded(2) ? 3 : 0);
        const int rec = ds_.State() == TDbfDataSet::TState::Insert ? table_.Count() : ds_.PhysicalRecord();
        QVERIFY(ds_.Post());
        TDbfDataSet fresh;
        fresh.Attach(&table_, {{"NAME", "NAME"}, {"IDF", "IDF"}});
        QVERIFY(fresh.SetIndexName(index));
        QVERIFY(fresh.SetFilter(filter));
        QList<int> view, expected;
        for (int i = 0; i < fresh.RecordCount(); ++i) {
            view << ds_.PhysicalAt(i);
            expected << fresh.PhysicalAt(i);
        }
        QCOMPARE(ds_.RecordCount(), fresh.RecordCount());
        QCOMPARE(view, expected);
        if (expected.contains(rec)) QCOMPARE(ds_.PhysicalRecord(), rec);
    }
}

QTEST_GUILESS_MAIN(TestDbfDataSet)
#include "test_dbf_dataset.moc"

// Keys that agree in their first sixteen bytes sort by the rest; equal keys
// keep the order of their records.
void TestDbfDataSet::longKeysSortByEveryByte() {
    const QString path = dir_.filePath("long.dbf");
    QVERIFY(TDbfTable::Create(path, {TDbfField::Char("KEY", 40), TDbfField::Number("N", 4)}, nullptr));
    TDbfTable t;
    QVERIFY(t.Open(path, nullptr));
    const QStringList keys = {"ABCDEFGHIJKLMNOPb", "ABCDEFGHIJKLMNOPa", "ABCDEFGHIJKLMNOP",
                              "ABCDEFGHIJKLMNOPa", "ABCDEFGHIJKLMNO",   "B"};
    for (int i = 0; i < keys.size(); ++i) {
        TDbfRecordBuffer b = t.BlankRecord();
        t.SetBufferValue(b, 0, keys[i]);
        t.SetBufferValue(b, 1, i);
        QVERIFY(t.Append(b, nullptr) >= 0);
    }
    TDbfDataSet ds;
    ds.Attach(&t, {{"KEY", "KEY"}});
    QVERIFY(ds.SetIndexName("KEY"));
    QList<int> order;
    for (int i = 0; i < ds.RecordCount(); ++i)
        order << ds.PhysicalAt(i);
    QCOMPARE(order, (QList<int>{4, 2, 1, 3, 0, 5}));
}

void TestDbfDataSet::numbersAsOtherToolsWriteThem_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<double>("value");
    QTest::newRow("right aligned") << QByteArray("         5") << 5.0;
    QTest::newRow("left aligned") << QByteArray("5         ") << 5.0;
    QTest::newRow("negative") << QByteArray("       -12") << -12.0;
    QTest::newRow("decimals") << QByteArray("       5.0") << 5.0;
    QTest::newRow("fraction") << QByteArray("      2.25") << 2.25;
    QTest::newRow("blank") << QByteArray("          ") << 0.0;
    QTest::newRow("a lone minus") << QByteArray("         -") << 0.0;
    QTest::newRow("garbage") << QByteArray("     12abc") << 0.0;
    QTest::newRow("inner blank") << QByteArray("     1 2  ") << 0.0;
}
// Filters and orders read numbers as written by any tool.
void TestDbfDataSet::numbersAsOtherToolsWriteThem() {
    QFETCH(QByteArray, raw);
    QFETCH(double, value);
    TDbfRecordBuffer b = table_.BlankRecord();
    b.bytes.replace(table_.Fields()[0].offset, 10, raw);
    const int rec = table_.Append(b, nullptr);
    QVERIFY(rec >= 0);
    QCOMPARE(table_.Number(rec, 0), value);
    const QVariant decoded = table_.Value(rec, 0);
    QCOMPARE(decoded.isValid() ? decoded.toDouble() : 0.0, value);
}

// A big table is filtered in parts on several threads: the same records in
// the same order as one scan gives.
void TestDbfDataSet::bigTablesFilterInParts() {
    const QString path = dir_.filePath("big.dbf");
    QVERIFY(TDbfTable::Create(path, {TDbfField::Number("IDF", 10), TDbfField::Number("IDR", 10)}, nullptr));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    bytes.chop(1); // the end mark
    const int records = 250000;
    for (int i = 0; i < records; ++i)
        bytes += ' ' + QByteArray::number(i % 7).rightJustified(10, ' ') +
                 QByteArray::number(i % 5).rightJustified(10, ' ');
    bytes += char(0x1A);
    for (int k = 0; k < 4; ++k)
        bytes[4 + k] = char((quint32(records) >> (8 * k)) & 0xFF);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    TDbfTable t;
    QVERIFY(t.Open(path, nullptr));
    TDbfDataSet ds;
    ds.Attach(&t, {});
    QVERIFY(ds.SetFilter("Idf=3 AND Idr<>1"));
    QList<int> expected;
    for (int i = 0; i < records; ++i)
        if (i % 7 == 3 && i % 5 != 1) expected << i;
    QCOMPARE(ds.RecordCount(), int(expected.size()));
    for (int pos = 0; pos < ds.RecordCount(); ++pos)
        QCOMPARE(ds.PhysicalAt(pos), expected[pos]);
}
