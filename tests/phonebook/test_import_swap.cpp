// The import's swap of the old tables for the new, against a process killed
// or stopped at each of its steps, and against another process opening.
#include "phonebook/phone_book.h"
#include "phonebook/text_transfer.h"
#include "phonebook_fixture.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

using namespace Fixture;

namespace {

const QString kHelper = QStringLiteral(LINDAR_SWAP_HELPER);

// The old phone book in folder, and the text files of another one beside it.
void MakeBooks(const QString& folder, QStringList* oldContent, QStringList* newContent) {
    {
        TPhoneBook book;
        QVERIFY(book.OpenTables(folder));
        for (int i = 1; i <= 3; ++i) {
            const int firm = AddFirm(book, QString("Old %1").arg(i), true, false, "old memo");
            const int person = AddRepre(book, firm, {"", "Jan", "Old", "", true, "old person"});
            QVERIFY(AddNum(book, firm, person, "T", QString("060100000%1").arg(i)));
            QVERIFY(AddContact(book, firm, 0, QDate(2001, 2, i), "old", false, "old contact"));
        }
        *oldContent = Content(book);
    }
    QTemporaryDir other;
    TPhoneBook book;
    QVERIFY(book.OpenTables(other.path()));
    for (int i = 1; i <= 2; ++i) {
        const int firm = AddFirm(book, QString("New %1").arg(i), false, true, "new memo");
        const int person = AddRepre(book, firm, {"Ing", "Eva", "New", "", false, "new person"});
        QVERIFY(AddNum(book, firm, person, "M", QString("077700000%1").arg(i)));
        QVERIFY(AddContact(book, firm, person, QDate(2020, 3, i), "new", true, "new contact"));
    }
    *newContent = Content(book);
    QVERIFY(ExportPhoneBook(book));
    for (const QString& name : QDir(other.path()).entryList({"*.txt", "*.txm"}, QDir::Files))
        QVERIFY(QFile::copy(other.filePath(name), QDir(folder).filePath(name)));
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The process stands still (stopped by a signal).
bool Stopped(qint64 pid) {
    const QByteArray stat = ReadFile(QString("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && stat.mid(close + 2, 1) == "T";
}

void CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
}

} // namespace

class TestImportSwap : public QObject {
    Q_OBJECT

private slots:
    void killedAtEveryStepLeavesOneWholeBook();
    void openingWaitsForTheSwap();
    void unreadableJournalOpensNothing();
};

void TestImportSwap::killedAtEveryStepLeavesOneWholeBook() {
    QTemporaryDir dir;
    const QString pristine = dir.filePath("pristine");
    QStringList oldContent, newContent;
    MakeBooks(pristine, &oldContent, &newContent);
    // How many steps a whole import takes.
    {
        const QString work = dir.filePath("whole");
        CopyFolder(pristine, work);
        QProcess p;
        p.start(kHelper, {"import", work, "0", "kill"});
        QVERIFY(p.waitForFinished(60000));
        const QByteArray out = p.readAllStandardOutput();
        QVERIFY2(p.exitCode() == 0 && out.startsWith("steps "), out.constData());
    }
    int killedOld = 0, killedNew = 0;
    for (int step = 1;; ++step) {
        QVERIFY2(step < 100, "the import never finished");
        const QString work = dir.filePath(QString("step%1").arg(step));
        CopyFolder(pristine, work);
        QProcess p;
        p.start(kHelper, {"import", work, QString::number(step), "kill"});
        QVERIFY(p.waitForFinished(60000));
        const bool killed = p.exitStatus() == QProcess::CrashExit;
        if (!killed) QCOMPARE(p.exitCode(), 0);
        TPhoneBook book;
        QVERIFY2(book.OpenTables(work), qPrintable(book.OpenError()));
        const QStringList content = Content(book);
        QVERIFY2(content == oldContent || content == newContent,
                 qPrintable(QString("killed at step %1: %2").arg(step).arg(content.join("; "))));
        (content == oldContent ? killedOld : killedNew) += killed ? 1 : 0;
        book.CloseTables();
        // Nothing of the swap is left over once the book was opened again.
        for (const QString& name : Entries(work))
            QVERIFY2(!name.startsWith(".import") && !name.startsWith(".previous") && !name.contains("swap"),
                     qPrintable(QString("step %1 left %2").arg(step).arg(name)));
        if (!killed) break;
    }
    qInfo("killed at %d steps: the old book stayed %d times, the new one %d times", killedOld + killedNew,
          killedOld, killedNew);
    QVERIFY(killedOld > 0 && killedNew > 0);
}

void TestImportSwap::openingWaitsForTheSwap() {
    QTemporaryDir dir;
    const QString pristine = dir.filePath("pristine");
    QStringList oldContent, newContent;
    MakeBooks(pristine, &oldContent, &newContent);
    for (int step = 2; step <= 4; ++step) {
        const QString work = dir.filePath(QString("stop%1").arg(step));
        CopyFolder(pristine, work);
        QProcess importer;
        importer.start(kHelper, {"import", work, QString::number(step), "stop"});
        QVERIFY(importer.waitForStarted());
        // Wait until it stands still in the middle of its swap.
        QTRY_VERIFY_WITH_TIMEOUT(Stopped(importer.processId()), 20000);
        QProcess opener;
        opener.start(kHelper, {"open", work});
        QVERIFY(opener.waitForStarted());
        QVERIFY(!opener.waitForFinished(500)); // it waits for the swap
        ::kill(pid_t(importer.processId()), SIGCONT);
        QVERIFY(importer.waitForFinished(60000));
        QCOMPARE(importer.exitCode(), 0);
        QVERIFY(opener.waitForFinished(60000));
        const QStringList seen =
            QString::fromUtf8(opener.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(seen, newContent);
    }
}

// A journal that cannot be read: the tables it names may be half swapped,
// so nothing is opened and no table is created over them.
void TestImportSwap::unreadableJournalOpensNothing() {
    QTemporaryDir dir;
    QVERIFY(
        WriteFile(dir.filePath(".phonebook-swap"), "lindar phone book swap 1\nmove\t../x\tFirms.dbf\nend\n"));
    TPhoneBook book;
    QVERIFY(!book.OpenTables(dir.path()));
    QVERIFY2(book.OpenError().contains("journal"), qPrintable(book.OpenError()));
    QCOMPARE(Entries(dir.path()).filter(".dbf"), QStringList());
}

QTEST_GUILESS_MAIN(TestImportSwap)
#include "test_import_swap.moc"
