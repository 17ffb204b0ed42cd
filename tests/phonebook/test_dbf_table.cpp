// The table engine: file layout, values, damaged files, index flag, sharing.
#include "phonebook/dbf/dbf_table.h"
#include "support/test_home.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

QList<TDbfField> AllTypes() {
    return {TDbfField::Number("ID", 10), TDbfField::Float("RATE", 8, 2), TDbfField::Char("NAME", 12),
            TDbfField::Logical("OK"),    TDbfField::Date("DAY"),         TDbfField::Memo("MEMO")};
}

quint32 Le32(const QByteArray& b, int at) {
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 | quint32(uchar(b[at + 2])) << 16 |
           quint32(uchar(b[at + 3])) << 24;
}

int AppendRow(TDbfTable& t, int id, const QString& name, const QString& memo = QString()) {
    TDbfRecordBuffer b = t.BlankRecord();
    t.SetBufferValue(b, t.FieldIndex(u"ID"), id);
    t.SetBufferValue(b, t.FieldIndex(u"NAME"), name);
    if (t.FieldIndex(u"MEMO") >= 0) t.SetBufferValue(b, t.FieldIndex(u"MEMO"), memo);
    QString error;
    const int rec = t.Append(b, &error);
    if (rec < 0) qWarning() << error;
    return rec;
}

} // namespace

class TestDbfTable : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString Path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

private slots:
    void valuesRoundTripThroughTheFile();
    void headerLayout();
    void tableWithoutMemoHasNoMemoFile();
    void failedCreateLeavesNoMemoFile();
    void memoRewriteLeavesTheCommittedTextWhole();
    void hugeNextFreeBlockIsNotTrusted();
    void deleteFlagInPlace();
    void damagedFilesKeepReadableRecords_data();
    void damagedFilesKeepReadableRecords();
    void uncommittedRecordIsIgnoredAndOverwritten();
    void structuralIndexIsSetAsideBeforeTheFirstWrite();
    void changesOfAnotherWriterAreReadBeforeWriting();
    void appendOverAnUncommittedRecordIsSeenByTheOtherWriter();
    void replacedFileIsFollowed();
    void recordsOfAReplacedFileAreNotWritten_data();
    void recordsOfAReplacedFileAreNotWritten();
    void otherFieldListIsNotTakenOnReload();
    void writeWaitsForAnotherProcessLock();
};

void TestDbfTable::valuesRoundTripThroughTheFile() {
    const QString path = Path("values.dbf");
    QString error;
    QVERIFY2(TDbfTable::Create(path, AllTypes(), &error), qPrintable(error));
    {
        TDbfTable t;
        QVERIFY(t.Open(path, &error));
        TDbfRecordBuffer b = t.BlankRecord();
        QVERIFY(t.SetBufferValue(b, 0, 42));
        QVERIFY(t.SetBufferValue(b, 1, 3.14159));
        QVERIFY(t.SetBufferValue(b, 2, QString::fromUtf8("Žluťoučký kůň")));
        QVERIFY(t.SetBufferValue(b, 3, true));
        QVERIFY(t.SetBufferValue(b, 4, QDate(1999, 12, 31)));
        QVERIFY(t.SetBufferValue(b, 5, QStringLiteral("line 1\r\nline 2")));
        QVERIFY(!t.SetBufferValue(b, 0, 1e12)); // does not fit N(10)
        QCOMPARE(t.Append(b, &error), 0);
        QCOMPARE(t.Append(t.BlankRecord(), &error), 1);
    }
    TDbfTable t;
    QVERIFY(t.Open(path, &error));
    QCOMPARE(t.Count(), 2);
    QCOMPARE(t.Value(0, 0).toDouble(), 42.0);
    QCOMPARE(t.Value(0, 1).toDouble(), 3.14);
    QCOMPARE(t.Value(0, 2).toString(), QString::fromUtf8("Žluťoučký ků")); // cut to 12 characters
    QCOMPARE(t.Value(0, 3).toBool(), true);
    QCOMPARE(t.Value(0, 4).toDate(), QDate(1999, 12, 31));
    QCOMPARE(t.Value(0, 5).toString(), QStringLiteral("line 1\r\nline 2"));
    QCOMPARE(t.Raw(0, 0), QByteArrayView("        42"));
    QCOMPARE(t.Raw(0, 4), QByteArrayView("19991231"));
    for (int f = 0; f < 5; ++f)
        QVERIFY2(!t.Value(1, f).isValid() || t.Value(1, f).toString().isEmpty(), "blank");
    QVERIFY(!t.Value(1, 0).isValid());
    QVERIFY(!t.Value(1, 3).isValid());
}

void TestDbfTable::headerLayout() {
    const QString path = Path("layout.dbf");
    QVERIFY(TDbfTable::Create(path, AllTypes(), nullptr));
    {
        TDbfTable t;
        QVERIFY(t.Open(path, nullptr));
        AppendRow(t, 1, QStringLiteral("a"), QStringLiteral("memo"));
        AppendRow(t, 2, QStringLiteral("b"));
    }
    const QByteArray b = ReadFile(path);
    QCOMPARE(quint8(b[0]), quint8(0xF5));
    QCOMPARE(quint8(b[29]), quint8(0xC8)); // windows-1250
    QCOMPARE(Le32(b, 4), 2u);
    const int headerLength = uchar(b[8]) | uchar(b[9]) << 8;
    const int recordLength = uchar(b[10]) | uchar(b[11]) << 8;
    QCOMPARE(headerLength, 32 + 6 * 32 + 1);
    QCOMPARE(recordLength, 1 + 10 + 8 + 12 + 1 + 8 + 10);
    QCOMPARE(b[headerLength - 1], char(0x0D));
    QCOMPARE(b.size(), headerLength + 2 * recordLength + 1);
    QCOMPARE(b.back(), char(0x1A));
    QCOMPARE(b.mid(32, 3), QByteArray("ID\0", 3));
    QCOMPARE(b[32 + 11], 'N');
    // The memo field holds the block number, right-aligned.
    QCOMPARE(b.mid(headerLength + 1 + 10 + 8 + 12 + 1 + 8, 10), QByteArray("         8"));
    const QByteArray memo = ReadFile(Path("layout.fpt"));
    QCOMPARE(memo.size(), 512 + 64);
    QCOMPARE(memo.mid(0, 8), QByteArray("\0\0\0\x09\0\0\0\x40", 8)); // next free 9, block size 64
    QCOMPARE(memo.mid(512, 12), QByteArray("\0\0\0\x01\0\0\0\x04memo", 12));
}

void TestDbfTable::tableWithoutMemoHasNoMemoFile() {
    const QString path = Path("plain.dbf");
    QVERIFY(TDbfTable::Create(path, {TDbfField::Char("NUM", 20)}, nullptr));
    QCOMPARE(quint8(ReadFile(path)[0]), quint8(0x03));
    QVERIFY(!QFile::exists(Path("plain.fpt")));
}

// The table cannot be written (a folder holds its name): its memo goes too.
void TestDbfTable::failedCreateLeavesNoMemoFile() {
    const QString path = Path("blocked.dbf");
    QVERIFY(QDir().mkpath(path));
    QString error;
    QVERIFY(!TDbfTable::Create(path, AllTypes(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(Path("blocked.fpt")));
}

// The record is what commits a write: a new memo text goes to new blocks,
// so a writer killed between the memo and the record leaves the committed
// record with its old text whole.
void TestDbfTable::memoRewriteLeavesTheCommittedTextWhole() {
    const QString path = Path("memo.dbf");
    QVERIFY(TDbfTable::Create(path, AllTypes(), nullptr));
    TDbfTable t;
    QVERIFY(t.Open(path, nullptr));
    const QString first(100, u'x');
    AppendRow(t, 1, QStringLiteral("a"), first); // blocks 8, 9
    const int memoField = t.FieldIndex(u"MEMO");
    QCOMPARE(t.Raw(0, memoField), QByteArrayView("         8"));
    const QByteArray committedRecord = ReadFile(path);
    TDbfRecordBuffer b = t.Record(0);
    t.SetBufferValue(b, memoField, QString(50, u'y')); // would fit the old blocks
    QVERIFY(t.Update(0, b, nullptr));
    QCOMPARE(t.Raw(0, memoField), QByteArrayView("        10"));

    // Killed after the memo, before the record: the old record comes back.
    QVERIFY(WriteFile(path, committedRecord));
    TDbfTable killed;
    QVERIFY(killed.Open(path, nullptr));
    QCOMPARE(killed.Value(0, memoField).toString(), first);

    b = killed.Record(0);
    killed.SetBufferValue(b, memoField, QString());
    QVERIFY(killed.Update(0, b, nullptr));
    TDbfTable again;
    QVERIFY(again.Open(path, nullptr));
    QCOMPARE(again.Value(0, memoField).toString(), QString());
    QCOMPARE(again.Count(), 1);
}

// A next free block far past the end of the memo file would make one write
// grow the file to a gigabyte: the end of the file is used instead.
void TestDbfTable::hugeNextFreeBlockIsNotTrusted() {
    const QString path = Path("hugefree.dbf");
    QVERIFY(TDbfTable::Create(path, AllTypes(), nullptr));
    QByteArray memo = ReadFile(Path("hugefree.fpt"));
    memo[0] = 0x00;
    memo[1] = char(0xFF);
    memo[2] = char(0xFF);
    memo[3] = char(0xF0);
    QVERIFY(WriteFile(Path("hugefree.fpt"), memo));
    TDbfTable t;
    QVERIFY(t.Open(path, nullptr));
    QCOMPARE(AppendRow(t, 1, QStringLiteral("a"), QStringLiteral("text")), 0);
    QVERIFY(QFileInfo(Path("hugefree.fpt")).size() <= 512 + 64);
    TDbfTable again;
    QVERIFY(again.Open(path, nullptr));
    QCOMPARE(again.Value(0, again.FieldIndex(u"MEMO")).toString(), QString("text"));
}

void TestDbfTable::deleteFlagInPlace() {
    const QString path = Path("delete.dbf");
    QVERIFY(TDbfTable::Create(path, AllTypes(), nullptr));
    TDbfTable t;
    QVERIFY(t.Open(path, nullptr));
    AppendRow(t, 1, QStringLiteral("a"));
    AppendRow(t, 2, QStringLiteral("b"));
    QVERIFY(t.SetDeleted(0, true, nullptr));
    const QByteArray b = ReadFile(path);
    QCOMPARE(b[32 + 6 * 32 + 1], '*');
    TDbfTable again;
    QVERIFY(again.Open(path, nullptr));
    QVERIFY(again.IsDeleted(0));
    QVERIFY(!again.IsDeleted(1));
    QCOMPARE(again.Value(1, 0).toInt(), 2);
}

void TestDbfTable::damagedFilesKeepReadableRecords_data() {
    // A good two-record table with a memo is damaged in one way each.
    QTest::addColumn<int>("damage");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("memo0");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("cut inside the second record") << 0 << true << 1 << "first" << true;
    QTest::newRow("count larger than the file") << 1 << true << 2 << "first" << true;
    QTest::newRow("memo pointer past the end") << 2 << true << 2 << "" << true;
    QTest::newRow("memo length past the end") << 3 << true << 2 << "first" << true;
    QTest::newRow("header length past the end") << 4 << false << 0 << "" << true;
    QTest::newRow("field running past the record") << 5 << false << 0 << "" << true;
    QTest::newRow("cut inside the header") << 6 << false << 0 << "" << true;
    QTest::newRow("memo file missing") << 7 << false << 0 << "" << true;
    QTest::newRow("memo file without block size") << 8 << false << 0 << "" << true;
    QTest::newRow("garbage number text") << 9 << true << 2 << "first" << false;
}

void TestDbfTable::damagedFilesKeepReadableRecords() {
    QFETCH(int, damage);
    QFETCH(bool, opens);
    QFETCH(int, records);
    QFETCH(QString, memo0);
    QFETCH(bool, damaged);
    QTemporaryDir dir;
    const QString path = dir.filePath("t.dbf");
    QVERIFY(TDbfTable::Create(path, AllTypes(), nullptr));
    {
        TDbfTable t;
        QVERIFY(t.Open(path, nullptr));
        AppendRow(t, 1, QStringLiteral("a"), QStringLiteral("first"));
        AppendRow(t, 2, QStringLiteral("b"), QStringLiteral("second"));
    }
    QByteArray b = ReadFile(path);
    QByteArray m = ReadFile(dir.filePath("t.fpt"));
    const int header = 32 + 6 * 32 + 1, length = 50, memoAt = 1 + 10 + 8 + 12 + 1 + 8;
    switch (damage) {
    case 0:
        b.truncate(header + length + 10);
        break;
    case 1:
        b[4] = 9;
        break;
    case 2:
        b.replace(header + memoAt, 10, "     99999");
        break;
    case 3:
        m[512 + 4] = 0x7F;
        break;
    case 4:
        b[9] = 0x7F;
        break;
    case 5:
        b[32 + 16] = char(200);
        break;
    case 6:
        b.truncate(20);
        break;
    case 7:
        QFile::remove(dir.filePath("t.fpt"));
        break;
    case 8:
        m[6] = m[7] = 0;
        break;
    case 9:
        b.replace(header + 1, 10, "  *****x  ");
        break;
    }
    WriteFile(path, b);
    if (damage != 7) WriteFile(dir.filePath("t.fpt"), m);
    TDbfTable t;
    QString error;
    QCOMPARE(t.Open(path, &error), opens);
    if (!opens) {
        QVERIFY(!error.isEmpty());
        QCOMPARE(ReadFile(path), b); // left untouched
        return;
    }
    QCOMPARE(t.Count(), records);
    QVERIFY2(t.Damage().isEmpty() != damaged, qPrintable(t.Damage()));
    const QString memo = t.Value(0, 5).toString();
    if (damage == 3)
        QVERIFY(memo.startsWith(memo0));
    else
        QCOMPARE(memo, memo0);
    if (damage == 9) QVERIFY(!t.Value(0, 0).isValid());
    for (int rec = 0; rec < t.Count(); ++rec)
        for (int f = 0; f < t.Fields().size(); ++f)
            t.Value(rec, f);
    // A cut table can still take a record; it goes where the cut one was.
    if (damage == 0) {
        QCOMPARE(AppendRow(t, 3, QStringLiteral("c")), 1);
        TDbfTable again;
        QVERIFY(again.Open(path, nullptr));
        QCOMPARE(again.Count(), 2);
        QCOMPARE(again.Value(1, 0).toInt(), 3);
    }
}

void TestDbfTable::uncommittedRecordIsIgnoredAndOverwritten() {
    const QString path = Path("crash.dbf");
    QVERIFY(TDbfTable::Create(path, {TDbfField::Number("ID", 10), TDbfField::Char("NAME", 12)}, nullptr));
    {
        TDbfTable t;
        QVERIFY(t.Open(path, nullptr));
        AppendRow(t, 1, QStringLiteral("a"));
    }
    // A writer stopped after the record, before the count.
    QByteArray b = ReadFile(path);
    b.chop(1);
    b += QByteArray(" ") + QByteArray("         9") + QByteArray("half        ") + '\x1A';
    WriteFile(path, b);
    TDbfTable t;
    QVERIFY(t.Open(path, nullptr));
    QCOMPARE(t.Count(), 1);
    QCOMPARE(AppendRow(t, 2, QStringLiteral("b")), 1);
    TDbfTable again;
    QVERIFY(again.Open(path, nullptr));
    QCOMPARE(again.Count(), 2);
    QCOMPARE(again.Value(1, 0).toInt(), 2);
}

void TestDbfTable::structuralIndexIsSetAsideBeforeTheFirstWrite() {
    const QString path = Path("FIRMS.DBF");
    QVERIFY(TDbfTable::Create(path, AllTypes(), nullptr));
    QByteArray b = ReadFile(path);
    b[28] = 0x01;
    WriteFile(path, b);
    WriteFile(Path("FIRMS.CDX"), "stale index");
    QCOMPARE(TDbfTable::MemoPathOf(path, false), Path("FIRMS.FPT"));
    QVERIFY(QFile::exists(Path("FIRMS.FPT")));
    TDbfTable t;
    QString error;
    QVERIFY2(t.Open(path, &error), qPrintable(error));
    QVERIFY(t.IndexFlag());
    QCOMPARE(ReadFile(path), b); // reading changes nothing
    QVERIFY(QFile::exists(Path("FIRMS.CDX")));
    QCOMPARE(AppendRow(t, 1, QStringLiteral("a")), 0);
    QVERIFY(!QFile::exists(Path("FIRMS.CDX")));
    QCOMPARE(ReadFile(Path("FIRMS.CDX.old")), QByteArray("stale index"));
    QCOMPARE(ReadFile(path)[28], char(0));
}

void TestDbfTable::changesOfAnotherWriterAreReadBeforeWriting() {
    const QString path = Path("shared.dbf");
    QVERIFY(TDbfTable::Create(path, AllTypes(), nullptr));
    TDbfTable a, b;
    QVERIFY(a.Open(path, nullptr));
    QVERIFY(b.Open(path, nullptr));
    QCOMPARE(AppendRow(a, 1, QStringLiteral("from a"), QStringLiteral("memo a")), 0);
    // b never saw a's record: its append must not overwrite it.
    QCOMPARE(AppendRow(b, 2, QStringLiteral("from b"), QStringLiteral("memo b")), 1);
    QCOMPARE(b.Value(0, 2).toString(), QStringLiteral("from a"));
    QVERIFY(a.ReloadIfChanged());
    QCOMPARE(a.Count(), 2);
    QCOMPARE(a.Value(1, 5).toString(), QStringLiteral("memo b"));
    QCOMPARE(a.Value(0, 5).toString(), QStringLiteral("memo a"));
    TDbfTable c;
    QVERIFY(c.Open(path, nullptr));
    QCOMPARE(c.Count(), 2);
    QCOMPARE(c.Value(1, 5).toString(), QStringLiteral("memo b"));
}

// A killed writer left a record past the count; one writer appends over it
// (the size stays) within the other's time stamp (as coarse file times
// give): the other must still see the new count and append after it.
void TestDbfTable::appendOverAnUncommittedRecordIsSeenByTheOtherWriter() {
    const QString path = Path("tail.dbf");
    QVERIFY(TDbfTable::Create(path, {TDbfField::Number("ID", 10), TDbfField::Char("NAME", 12)}, nullptr));
    QByteArray bytes = ReadFile(path);
    bytes.chop(1);
    WriteFile(path, bytes + ' ' + QByteArray("         9") + QByteArray("half        ") + '\x1A');
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    QCOMPARE(::stat(name.constData(), &before), 0);
    TDbfTable a, b;
    QVERIFY(a.Open(path, nullptr));
    QVERIFY(b.Open(path, nullptr));
    QCOMPARE(AppendRow(a, 1, QStringLiteral("from a")), 0);
    QCOMPARE(QFileInfo(path).size(), qint64(before.st_size));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
    QCOMPARE(AppendRow(b, 2, QStringLiteral("from b")), 1);
    TDbfTable again;
    QVERIFY(again.Open(path, nullptr));
    QCOMPARE(again.Count(), 2);
    QCOMPARE(again.Text(0, 1), QStringLiteral("from a"));
    QCOMPARE(again.Text(1, 1), QStringLiteral("from b"));
}

void TestDbfTable::replacedFileIsFollowed() {
    const QString path = Path("replaced.dbf");
    QVERIFY(TDbfTable::Create(path, AllTypes(), nullptr));
    TDbfTable t;
    QVERIFY(t.Open(path, nullptr));
    AppendRow(t, 1, QStringLiteral("old"));
    // Another process swaps in a new table (as an import does).
    const QString fresh = Path("fresh.dbf");
    QVERIFY(TDbfTable::Create(fresh, AllTypes(), nullptr));
    QVERIFY(QFile::remove(path) && QFile::rename(fresh, path));
    QFile::remove(Path("replaced.fpt"));
    QVERIFY(QFile::rename(Path("fresh.fpt"), Path("replaced.fpt")));
    QCOMPARE(AppendRow(t, 2, QStringLiteral("new")), 0);
    TDbfTable again;
    QVERIFY(again.Open(path, nullptr));
    QCOMPARE(again.Count(), 1);
    QCOMPARE(again.Value(0, 2).toString(), QStringLiteral("new"));
}

// An edit or a delete of a record read from a table that another program
// has since replaced (an import) must not land on whatever record has the
// same number in the new table.
void TestDbfTable::recordsOfAReplacedFileAreNotWritten_data() {
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("seenBefore"); // the replacement was read before the write
    QTest::newRow("edit") << true << false;
    QTest::newRow("edit after a reread") << true << true;
    QTest::newRow("delete") << false << false;
}

void TestDbfTable::recordsOfAReplacedFileAreNotWritten() {
    QFETCH(bool, edit);
    QFETCH(bool, seenBefore);
    const QString path = Path("imported.dbf");
    QFile::remove(path);
    QVERIFY(TDbfTable::Create(path, AllTypes(), nullptr));
    TDbfTable t;
    QVERIFY(t.Open(path, nullptr));
    AppendRow(t, 1, QStringLiteral("old one"));
    TDbfRecordBuffer b = t.Record(0);
    t.SetBufferValue(b, t.FieldIndex(u"NAME"), QStringLiteral("edited"));
    const QString fresh = Path("imported-new.dbf");
    QVERIFY(TDbfTable::Create(fresh, AllTypes(), nullptr));
    {
        TDbfTable other;
        QVERIFY(other.Open(fresh, nullptr));
        AppendRow(other, 7, QStringLiteral("new one"));
    }
    QVERIFY(QFile::remove(path) && QFile::rename(fresh, path));
    QFile::remove(Path("imported.fpt"));
    QVERIFY(QFile::rename(Path("imported-new.fpt"), Path("imported.fpt")));
    if (seenBefore) QVERIFY(t.ReloadIfChanged());
    QString error;
    QVERIFY(!(edit ? t.Update(0, b, &error) : t.SetDeleted(0, true, &error)));
    QVERIFY(!error.isEmpty());
    TDbfTable again;
    QVERIFY(again.Open(path, nullptr));
    QCOMPARE(again.Count(), 1);
    QCOMPARE(again.Text(0, again.FieldIndex(u"NAME")), QStringLiteral("new one"));
    QVERIFY(!again.IsDeleted(0));
    // What the table reads now is the new file, and it can be edited.
    QCOMPARE(t.Text(0, t.FieldIndex(u"NAME")), QStringLiteral("new one"));
    TDbfRecordBuffer now = t.Record(0);
    t.SetBufferValue(now, t.FieldIndex(u"NAME"), QStringLiteral("edited new"));
    QVERIFY(t.Update(0, now, nullptr));
}

// Another program rewrites the table with other fields: the open table keeps
// what it read (its readers hold field numbers), and a write is refused.
void TestDbfTable::otherFieldListIsNotTakenOnReload() {
    const QString path = Path("restructured.dbf");
    QVERIFY(TDbfTable::Create(path, {TDbfField::Char("NUM", 20), TDbfField::Char("NAME", 10)}, nullptr));
    TDbfTable t;
    QVERIFY(t.Open(path, nullptr));
    TDbfRecordBuffer b = t.BlankRecord();
    t.SetBufferValue(b, 1, QStringLiteral("kept"));
    QVERIFY(t.Append(b, nullptr) >= 0);
    QVERIFY(TDbfTable::Create(path, {TDbfField::Number("X", 5)}, nullptr));
    t.ReloadIfChanged();
    QCOMPARE(t.Fields().size(), 2);
    QCOMPARE(t.Text(0, 1), QStringLiteral("kept"));
    QString error;
    QVERIFY(t.Append(t.BlankRecord(), &error) < 0);
    QVERIFY(!error.isEmpty());
    TDbfTable other;
    QVERIFY(other.Open(path, nullptr));
    QCOMPARE(other.Fields().size(), 1);
    QCOMPARE(other.Count(), 0);
}

void TestDbfTable::writeWaitsForAnotherProcessLock() {
    const QString path = Path("locked.dbf");
    QVERIFY(TDbfTable::Create(path, AllTypes(), nullptr));
    TDbfTable t;
    QVERIFY(t.Open(path, nullptr));
    // Another process holds the header lock, writes a record and lets go.
    QProcess other;
    other.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import fcntl,os,sys\n"
                                "fd=os.open(sys.argv[1],os.O_RDWR)\n"
                                "fcntl.lockf(fd,fcntl.LOCK_EX,1,0x40000000)\n"
                                "print('locked',flush=True)\n"
                                "sys.stdin.readline()\n"),
                 path});
    QVERIFY(other.waitForStarted());
    QVERIFY(other.waitForReadyRead(10000));
    QCOMPARE(other.readLine().trimmed(), QByteArray("locked"));
    QString error;
    TDbfRecordBuffer b = t.BlankRecord();
    QCOMPARE(t.Append(b, &error), -1);
    QVERIFY(error.contains(QStringLiteral("locked")));
    QCOMPARE(t.Count(), 0);
    other.write("\n");
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(10000));
    QCOMPARE(t.Append(b, &error), 0);
}

QTEST_GUILESS_MAIN(TestDbfTable)
#include "test_dbf_table.moc"
