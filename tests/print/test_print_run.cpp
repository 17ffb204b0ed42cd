#include "print/block_table.h"
#include "print/library/print_report.h"

#include <QPrintDialog>
#include <QTest>
#include <QWidget>

namespace {

struct TOutcome {
    int outcome = -1;
    int pages = -1;
};

void Record(void* context, std::int32_t outcome, std::int32_t pages) {
    *static_cast<TOutcome*>(context) = {outcome, pages};
}

} // namespace

// A print run on a printer: the printer dialog, window-modal and never run
// in a loop of its own, and what its answer makes of the run.
class TestPrintRun : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        TPrintRun::Printers = [] { return QStringList(); };
    }

    void printer_dialog_data() {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("outcome");
        QTest::newRow("cancelled") << false << int(PrintCancelled);
        // The stand-in printer does not exist: the job cannot start, and the run says so.
        QTest::newRow("accepted, the printer fails") << true << int(PrintFailed);
    }
    void printer_dialog() {
        QFETCH(bool, accept);
        QFETCH(int, outcome);
        TPrintRun::Printers = [] { return QStringList{"Stand-in"}; };
        QWidget window;
        window.show();
        TOutcome out;
        TPrintRun::TSetup setup;
        setup.blocks = BuildBlockTable(8, {0, 0, 0, 0}, {});
        setup.blocks[0].Print = 1;
        setup.labels = {{"K0", 0}};
        setup.window = &window;
        setup.finished = &Record;
        setup.context = &out;
        TPrintRun::Start(TPrintRun::TKind::Print, std::move(setup));
        QCOMPARE(out.outcome, -1); // the run waits for the answer
        QPrintDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = window.findChild<QPrintDialog*>()));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
        QTRY_COMPARE(out.outcome, outcome);
        QCOMPARE(out.pages, 0);
        QTRY_VERIFY(!window.findChild<TPrintRun*>()); // the run has freed itself
    }

    // Without printers the run ends at once and says so.
    void no_printers() {
        TOutcome out;
        TPrintRun::TSetup setup;
        setup.blocks = BuildBlockTable(8, {0, 0, 0, 0}, {});
        setup.blocks[1].Print = 1;
        setup.finished = &Record;
        setup.context = &out;
        TPrintRun::Start(TPrintRun::TKind::Print, std::move(setup));
        QCOMPARE(out.outcome, int(NoPrinter));
    }
};

QTEST_MAIN(TestPrintRun)
#include "test_print_run.moc"
