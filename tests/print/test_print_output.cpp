#include "common/message_box.h"
#include "common/texts.h"
#include "print/block_table.h"
#include "print/print_form.h"
#include "print/print_library.h"
#include "print_reader.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString InstallDir() {
    return qEnvironmentVariable("LINDAR_INSTALL_DIR");
}

struct TOutcome {
    int outcome = -1;
    int pages = -1;
};

void Record(void* context, std::int32_t outcome, std::int32_t pages) {
    *static_cast<TOutcome*>(context) = {outcome, pages};
}

// The labels "K<key>" for the keys given.
struct TLabels {
    std::vector<QString> texts;
    std::vector<TPrintLabel> list;
    explicit TLabels(const QList<QPair<int, QString>>& keys) {
        texts.reserve(size_t(keys.size()));
        for (const auto& [key, text] : keys) {
            texts.push_back(text);
            list.push_back(
                {reinterpret_cast<const char16_t*>(texts.back().utf16()), int32_t(text.size()), key});
        }
    }
};

QList<QPair<int, QString>> Keys(int from, int to) {
    QList<QPair<int, QString>> out;
    for (int k = from; k <= to; ++k)
        out << qMakePair(k, QStringLiteral("K%1").arg(k));
    return out;
}

// A face of an Advance telephone with a 90-key module, a label over every key.
TPrintFace AdvanceFace() {
    TPrintFace face;
    face.terminal = 8;
    face.modules = {2, 0, 0, 0};
    QPixmap phone(472, 524), module(639, 660);
    phone.fill(Qt::lightGray);
    module.fill(Qt::gray);
    face.backgrounds[0] = {phone, QRect(0, 0, 472, 524)};
    face.backgrounds[1] = {module, QRect(457, 0, 639, 660)};
    for (int key = 0; key <= 112; ++key)
        face.labels.push_back({QStringLiteral("LabelN%1").arg(key), QRect(10 + key * 8, 100, 40, 13),
                               QStringLiteral("K%1").arg(key), 600 + key});
    face.labels.push_back({"LabelDISP", QRect(10, 10, 200, 20), "display", 900}); // not a key label
    face.labels.push_back({"LabelNX", QRect(325, 462, 54, 13), "", 900});         // under the second box
    face.labels.push_back({"LabelN_free", QRect(10, 40, 50, 13), "untagged", 0});
    return face;
}

} // namespace

class TestPrintOutput : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<TPrintLibrary> lib;

    QString Pdf(const QString& name) const { return dir.filePath(name); }

    TOutcome Print(int paper, const std::vector<TPrintKey>& blocks, const TLabels& labels,
                   const QString& pdf) {
        TOutcome out;
        const TPrintJob job{sizeof(TPrintJob),   nullptr, reinterpret_cast<const char16_t*>(pdf.utf16()),
                            int32_t(pdf.size()), &Record, &out};
        lib->Print()(paper, blocks.data(), int32_t(blocks.size()), labels.list.data(),
                     int32_t(labels.list.size()), &job);
        return out;
    }

private slots:
    void initTestCase() {
        SetTextProvider([](int n) { return QStringLiteral("#%1").arg(n); });
        lib = std::make_unique<TPrintLibrary>(InstallDir());
        QVERIFY2(lib->State() == TPrintLibrary::TState::Ready, qPrintable(lib->Reason()));
    }
    void cleanup() { MessageBoxHook::Reset(); }

    // Label places read back from the PDF: fold orders, split groups, the
    // A5 page, unticked strips leaving no gap, the last key of a 90-key module.
    void label_places_data() {
        QTest::addColumn<int>("terminal");
        QTest::addColumn<QList<int>>("modules");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<int>("paper");
        QTest::addColumn<double>("pageWidth");
        QTest::addColumn<QList<QList<int>>>("places"); // key, left, top
        QTest::addColumn<QList<int>>("absent");
        using P = QList<QList<int>>;
        QTest::newRow("Advance, A5, fold orders")
            << 8 << QList<int>{0, 0, 0, 0} << QList<int>{0, 1} << 2 << 559.0
            << P{{0, 25, 64},  {2, 25, 132},  {3, 25, 200},   {1, 25, 268}, // 0, 2, 3, 1
                 {8, 139, 64}, {10, 139, 98}, {22, 139, 302}, {21, 139, 336}, {9, 139, 540}}
            << QList<int>{4, 5, 6, 7};
        QTest::newRow("H series, A4, split groups")
            << 0 << QList<int>{0, 0, 0, 0} << QList<int>{0} << 1 << 1122.5
            << P{{0, 30, 64}, {1, 30, 120}, {7, 30, 456}, {8, 25, 93}, {9, 25, 149}, {15, 25, 485}}
            << QList<int>{};
        QTest::newRow("90-key module, unticked strips leave no gap")
            << 8 << QList<int>{2, 0, 0, 0} << QList<int>{4, 6} << 2 << 559.0
            << P{{59, 25, 64}, {76, 25, 642}, {95, 109, 64}, {112, 109, 642}} << QList<int>{0, 23, 77, 94};
    }
    void label_places() {
        QFETCH(int, terminal);
        QFETCH(QList<int>, modules);
        QFETCH(QList<int>, ticked);
        QFETCH(int, paper);
        QFETCH(double, pageWidth);
        QFETCH(QList<QList<int>>, places);
        QFETCH(QList<int>, absent);
        auto blocks =
            BuildBlockTable(terminal, {modules[0], modules[1], modules[2], modules[3]}, {457, 0, 0, 0});
        for (int i : ticked)
            blocks[size_t(i)].Print = 1;
        const TLabels labels(Keys(0, 112));
        const QString pdf = Pdf(QTest::currentDataTag() + QStringLiteral(".pdf"));
        const TOutcome out = Print(paper, blocks, labels, pdf);
        QCOMPARE(out.outcome, int(PrintDone));
        QCOMPARE(out.pages, 1);
        const TPdfPage page = ReadPdf(pdf);
        QVERIFY2(page.read, qPrintable(page.error));
        // PDF page sizes are whole points: A5 is 420 points, 560 pixels.
        QVERIFY2(qAbs(page.width - pageWidth) <= 1.5, qPrintable(QString::number(page.width)));
        for (const QList<int>& place : places) {
            const QString text = QStringLiteral("K%1").arg(place[0]);
            const TPdfWord* w = page.Find(text);
            QVERIFY2(w, qPrintable(text + " missing from " + page.Texts().join(' ')));
            const QString at = text + QStringLiteral(" at %1, %2").arg(w->box.left()).arg(w->box.top());
            QVERIFY2(qAbs(w->box.left() - place[1]) <= 2, qPrintable(at));
            QVERIFY2(qAbs(w->box.top() - place[2]) <= 3, qPrintable(at));
        }
        for (int key : absent)
            QVERIFY2(!page.Find(QStringLiteral("K%1").arg(key)), qPrintable(QString::number(key)));
    }

    // A result of several pages is a run per page: a file per page.
    void a_run_per_page() {
        auto blocks = BuildBlockTable(8, {2, 0, 0, 0}, {457, 0, 0, 0});
        for (TPrintKey& b : blocks)
            b.Print = 1;
        const TLabels labels(Keys(0, 112));
        const QString pdf = Pdf("pages.pdf");
        const TOutcome out = Print(2, blocks, labels, pdf);
        QCOMPARE(out.outcome, int(PrintDone));
        // A5 takes the telephone's two strips and three of the module's, then the rest.
        QCOMPARE(out.pages, 2);
        const TPdfPage first = ReadPdf(pdf), second = ReadPdf(Pdf("pages-2.pdf"));
        QVERIFY2(first.read && second.read, qPrintable(first.error + second.error));
        QVERIFY(first.Find("K0") && first.Find("K76") && !first.Find("K77"));
        QVERIFY(second.Find("K77") && second.Find("K112") && !second.Find("K0"));
        QVERIFY2(qAbs(second.Find("K77")->box.left() - 25) <= 2, "the new page starts at the left");
        QVERIFY(!QFile::exists(Pdf("pages-3.pdf")));
    }

    // Texts go through in Unicode, whatever the skins' code page.
    void unicode_texts() {
        auto blocks = BuildBlockTable(8, {0, 0, 0, 0}, {});
        blocks[0].Print = 1;
        const TLabels labels({{0, "Příjem"}, {2, "Übergabe"}, {3, "Ďakujem"}});
        const QString pdf = Pdf("unicode.pdf");
        QCOMPARE(Print(1, blocks, labels, pdf).outcome, int(PrintDone));
        const TPdfPage page = ReadPdf(pdf);
        QVERIFY2(page.read, qPrintable(page.error));
        QCOMPARE(page.Texts(), QStringList({"Příjem", "Übergabe", "Ďakujem"}));
    }

    // Nothing ticked: nothing is made, and the caller hears it.
    void nothing_ticked() {
        const auto blocks = BuildBlockTable(8, {0, 0, 0, 0}, {});
        const QString pdf = Pdf("none.pdf");
        const TOutcome out = Print(1, blocks, TLabels(Keys(0, 22)), pdf);
        QCOMPARE(out.outcome, int(NothingSelected));
        QVERIFY(!QFile::exists(pdf));
    }

    // A PDF file that cannot be written is a failure, not a print.
    void unwritable_file() {
        auto blocks = BuildBlockTable(8, {0, 0, 0, 0}, {});
        blocks[0].Print = 1;
        const TOutcome out = Print(1, blocks, TLabels(Keys(0, 22)), Pdf("no/such/folder/x.pdf"));
        QCOMPARE(out.outcome, int(PrintFailed));
    }

    // The library is loaded from the installation folder by its full path
    // only; anything else leaves printing off, said in words.
    void library_loading_data() {
        QTest::addColumn<QString>("plant"); // what lies in the installation folder
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "" << int(TPrintLibrary::TState::Missing) << "#8350";
        QTest::newRow("not a library") << "garbage" << int(TPrintLibrary::TState::Broken) << "#8351";
        QTest::newRow("without the entry points")
            << "zlib" << int(TPrintLibrary::TState::NoEntries) << "#8352";
    }
    void library_loading() {
        QFETCH(QString, plant);
        QFETCH(int, state);
        QFETCH(QString, reason);
        QTemporaryDir install, work;
        const QString target = install.filePath(TPrintLibrary::FileName());
        if (plant == "garbage") {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not an ELF file");
        } else if (plant == "zlib") {
            QString zlib;
            QFile maps("/proc/self/maps");
            QVERIFY(maps.open(QIODevice::ReadOnly));
            for (const QByteArray& line : maps.readAll().split('\n'))
                if (line.contains("/libz.so")) zlib = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
            QVERIFY2(!zlib.isEmpty(), "zlib is not loaded");
            QVERIFY(QFile::copy(zlib, target));
        }
        // A working library in the working folder is never taken instead.
        QVERIFY(QFile::copy(InstallDir() + "/" + TPrintLibrary::FileName(),
                            work.filePath(TPrintLibrary::FileName())));
        const QString previous = QDir::currentPath();
        QDir::setCurrent(work.path());
        TPrintLibrary planted(install.path());
        QDir::setCurrent(previous);
        QCOMPARE(int(planted.State()), state);
        QVERIFY(!planted.Print() && !planted.Preview());
        QVERIFY2(planted.Reason().startsWith(reason), qPrintable(planted.Reason()));
        QVERIFY2(planted.Reason().contains(target), qPrintable(planted.Reason()));
    }

    // Without the library the dialog's buttons are off and it says why.
    void dialog_without_library() {
        QTemporaryDir install;
        TFPrint dialog(nullptr, AdvanceFace(), install.path(), Pdf("never.pdf"));
        QVERIFY(!dialog.BitBtnPrint->isEnabled());
        QVERIFY(!dialog.BitBtnPreview->isEnabled());
        QVERIFY(dialog.BitBtnCancel->isEnabled());
        QVERIFY(!dialog.LabelReason->isHidden());
        QVERIFY2(dialog.LabelReason->text().startsWith("#8350"), qPrintable(dialog.LabelReason->text()));
        QVERIFY(dialog.LabelReason->text().contains(install.path()));
        dialog.BitBtnPrint->click();
        dialog.BitBtnPrintClick();
        QVERIFY(!QFile::exists(Pdf("never.pdf")));
    }

    // The dialog over an Advance with a 90-key module: a box per strip at its
    // place, a field over every key label, the ticked strips printed with the
    // edited texts on the chosen paper.
    void dialog_prints_what_it_shows() {
        const QString pdf = Pdf("dialog.pdf");
        TFPrint dialog(nullptr, AdvanceFace(), InstallDir(), pdf);
        QVERIFY(dialog.BitBtnPrint->isEnabled() && dialog.LabelReason->isHidden());
        QCOMPARE(dialog.width(), 457 + 639 + 8);
        QCOMPARE(int(dialog.Boxes.size()), 7);
        QCOMPARE(dialog.Boxes[4]->pos(), QPoint(457 + 260, 466));
        QCOMPARE(dialog.Boxes[4]->text(), QStringLiteral("#350"));
        QCOMPARE(int(dialog.Fields.size()), 114); // the key labels only
        // A box over a label's field can still be clicked.
        const QPoint onBox = dialog.Boxes[1]->geometry().topLeft() + QPoint(6, 6);
        QCOMPARE(dialog.childAt(onBox), dialog.Boxes[1]);
        QCOMPARE(dialog.Fields[5]->geometry(), QRect(49, 99, 40, 13));
        QVERIFY(dialog.RadioButton1->isChecked());
        QCOMPARE(dialog.Paper(), 1);

        dialog.Boxes[1]->click();
        dialog.Boxes[6]->click();
        QCOMPARE(int(dialog.Blocks()[1].Print), 1);
        QCOMPARE(int(dialog.Blocks()[0].Print), 0);
        dialog.Fields[8]->setText("Sekretariát");
        dialog.RadioButton2->click();
        QCOMPARE(dialog.Paper(), 2);
        QSignalSpy finished(&dialog, &TFPrint::RunFinished);
        dialog.BitBtnPrint->click();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toInt(), int(PrintDone));
        const TPdfPage page = ReadPdf(pdf);
        QVERIFY2(page.read, qPrintable(page.error));
        QVERIFY(qAbs(page.width - 559) <= 1.5); // A5
        QVERIFY2(page.Find("Sekretariát"), qPrintable(page.Texts().join(' ')));
        QVERIFY(!page.Find("K8"));
        QVERIFY(page.Find("K112") && page.Find("K22") && !page.Find("K0") && !page.Find("K23"));
        QVERIFY(!page.Find("display") && !page.Find("untagged"));
    }

    // Printing with no printer says so (with the PDF setting off).
    void no_printer() {
        if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("this machine has printers");
        MessageBoxHook::SetNextAnswers({QMessageBox::Ok});
        TFPrint dialog(nullptr, AdvanceFace(), InstallDir(), QString());
        dialog.Boxes[0]->click();
        QSignalSpy finished(&dialog, &TFPrint::RunFinished);
        dialog.BitBtnPrint->click();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toInt(), int(NoPrinter));
        QCOMPARE(MessageBoxHook::TakeShown(), QStringList({"#8353"}));
    }

    // The preview opens window-modal over the dialog, one page at a time, and
    // the dialog may go while a preview is open.
    void preview_pages_and_closing() {
        auto dialog = std::make_unique<TFPrint>(nullptr, AdvanceFace(), InstallDir(), QString());
        dialog->show();
        for (QCheckBox* box : dialog->Boxes)
            box->click();
        dialog->RadioButton2->click();
        QSignalSpy finished(dialog.get(), &TFPrint::RunFinished);
        dialog->BitBtnPreview->click();
        QPointer<QPrintPreviewDialog> first;
        QTRY_VERIFY((first = dialog->findChild<QPrintPreviewDialog*>()));
        QVERIFY(first->isVisible());
        QCOMPARE(first->windowModality(), Qt::WindowModal);
        first->reject();
        // The second page follows the first.
        QTRY_VERIFY(!first);
        QPointer<QPrintPreviewDialog> second;
        QTRY_VERIFY((second = dialog->findChild<QPrintPreviewDialog*>()));
        QVERIFY(finished.isEmpty());
        second->reject();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toInt(), int(PreviewDone));
        QCOMPARE(finished[0][1].toInt(), 2);
        // Again, and the dialog goes first: the preview goes with it.
        dialog->BitBtnPreview->click();
        QTRY_VERIFY((second = dialog->findChild<QPrintPreviewDialog*>()));
        dialog.reset();
        QVERIFY(!second);
    }
};

QTEST_MAIN(TestPrintOutput)
#include "test_print_output.moc"
