#include "print/library/print_report.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace PrintReport {

namespace {

// The emblem printed at the foot of every page: a handset over a key strip.
QImage Emblem() {
    QImage image(75, 47, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.drawRoundedRect(QRectF(4, 24, 67, 19), 4, 4);
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(12 + i * 16, 30), QPointF(20 + i * 16, 30));
    p.setBrush(QColor(0, 0, 128));
    p.drawChord(QRectF(14, 3, 47, 30), 0, 180 * 16);
    return image;
}

} // namespace

void ScaleToReportPixels(QPainter& painter, const QPrinter& printer) {
    const double k = printer.resolution() / 96.0;
    painter.scale(k, k);
}

void PaintPage(QPainter& painter, const PageLayout::TPage& page) {
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12); // 9 points at 96 dots per inch
    painter.setFont(font);
    for (const PageLayout::TPlacedStrip& strip : page.strips) {
        painter.drawRect(QRectF(strip.frame));
        for (const PageLayout::TPlacedLabel& label : strip.labels) {
            painter.save();
            painter.setClipRect(label.rect);
            painter.drawText(label.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, label.text);
            painter.restore();
        }
    }
    static const QImage emblem = Emblem();
    painter.drawImage(page.emblem, emblem);
    painter.restore();
}

QString PageFileName(const QString& file, int page) {
    if (page == 0) return file;
    const QFileInfo info(file);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString stem = suffix.isEmpty() ? file : file.left(file.size() - suffix.size());
    return stem + u'-' + QString::number(page + 1) + suffix;
}

} // namespace PrintReport

namespace {

QPageLayout PaperLayout(int paper) {
    if (paper == 2) return QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF());
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
}

void SetUp(QPrinter& printer, int paper) {
    printer.setFullPage(true);
    printer.setPageLayout(PaperLayout(paper));
}

int PageWidthOf(const QPrinter& printer) {
    return PageLayout::PageWidthOfMillimetres(printer.pageLayout().fullRect(QPageLayout::Millimeter).width());
}

} // namespace

QStringList (*TPrintRun::Printers)() = [] { return QPrinterInfo::availablePrinterNames(); };

void TPrintRun::Start(TKind kind, TSetup setup) {
    auto* run = new TPrintRun(std::move(setup));
    if (kind == TKind::Print)
        run->Print();
    else
        run->Preview();
}

TPrintRun::TPrintRun(TSetup setup) : QObject(setup.window), setup_(std::move(setup)) {
    setObjectName(QLatin1String(ObjectName));
    printer_ = new QPrinter(QPrinter::HighResolution);
    SetUp(*printer_, setup_.paper);
}

TPrintRun::~TPrintRun() {
    // The dialogs are the window's children: they go with the run, telling it nothing.
    for (QDialog* d : {static_cast<QDialog*>(printDialog_.data()), static_cast<QDialog*>(preview_.data())})
        if (d) d->disconnect(this);
    delete printDialog_.data();
    delete preview_.data();
    delete printer_;
}

std::vector<PageLayout::TPage> TPrintRun::Pages(int pageWidth) const {
    return PageLayout::LayOut(setup_.blocks, setup_.labels, pageWidth);
}

void TPrintRun::Finish(std::int32_t outcome, int pages) {
    if (std::exchange(finished_, true)) return;
    if (setup_.finished) setup_.finished(setup_.context, outcome, pages);
    deleteLater();
}

void TPrintRun::Print() {
    pages_ = Pages(PageLayout::PageWidth(setup_.paper));
    if (pages_.empty()) return Finish(NothingSelected, 0);
    if (!setup_.pdfFile.isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(setup_.pdfFile);
        if (PrintPages(*printer_, 0, int(pages_.size()))) Finish(PrintDone, int(pages_.size()));
        return;
    }
    AskPrinter(0, int(pages_.size()), setup_.window);
}

void TPrintRun::AskPrinter(int from, int to, QWidget* over) {
    if (Printers().isEmpty()) return Finish(NoPrinter, 0);
    const bool inPreview = over && over == preview_;
    printDialog_ = new QPrintDialog(printer_, over);
    printDialog_->setObjectName(QStringLiteral("PrintDialog"));
    printDialog_->setWindowModality(over ? Qt::WindowModal : Qt::ApplicationModal);
    printDialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(printDialog_, &QDialog::finished, this, [this, from, to, inPreview](int result) {
        if (inPreview) {
            // The preview stays until printed; then it closes as its own print does.
            if (result == QDialog::Accepted && printer_->isValid() && PrintPages(*printer_, from, to) &&
                preview_)
                preview_->accept();
            return;
        }
        if (result != QDialog::Accepted) return Finish(PrintCancelled, 0);
        if (!printer_->isValid()) return Finish(NoPrinter, 0);
        // The printer's paper decides the page width.
        pages_ = Pages(PageWidthOf(*printer_));
        if (pages_.empty()) return Finish(NothingSelected, 0);
        if (PrintPages(*printer_, 0, int(pages_.size()))) Finish(PrintDone, int(pages_.size()));
    });
    printDialog_->open();
}

bool TPrintRun::PrintPages(QPrinter& printer, int from, int to) {
    // Printed to a file, each page's job has a file of its own.
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    for (int i = from; i < to; ++i) {
        if (!file.isEmpty()) printer.setOutputFileName(PrintReport::PageFileName(file, i - from));
        QPainter painter;
        const bool ok = painter.begin(&printer);
        if (ok) {
            PrintReport::ScaleToReportPixels(painter, printer);
            PrintReport::PaintPage(painter, pages_[size_t(i)]);
        }
        if (!ok || !painter.end()) {
            if (!file.isEmpty()) printer.setOutputFileName(file);
            Finish(PrintFailed, i - from);
            return false;
        }
    }
    if (!file.isEmpty()) printer.setOutputFileName(file);
    return true;
}

void TPrintRun::Preview() {
    pages_ = Pages(PageLayout::PageWidth(setup_.paper));
    if (pages_.empty()) return Finish(NothingSelected, 0);
    ShowPreview(0);
}

void TPrintRun::ShowPreview(int page) {
    preview_ = new QPrintPreviewDialog(printer_, setup_.window);
    preview_->setObjectName(QStringLiteral("PrintPreview"));
    preview_->setWindowModality(setup_.window ? Qt::WindowModal : Qt::ApplicationModal);
    connect(preview_, &QPrintPreviewDialog::paintRequested, this, [this, page](QPrinter* printer) {
        QPainter painter(printer);
        PrintReport::ScaleToReportPixels(painter, *printer);
        PrintReport::PaintPage(painter, pages_[size_t(page)]);
    });
    // The preview's own print and page setup would run their dialogs in a
    // loop of their own: printing goes through the window-modal printer
    // dialog instead, and the paper is the print dialog's choice.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    const QString setupText = QCoreApplication::translate("QPrintPreviewDialog", "Page setup");
    for (QAction* action : preview_->findChildren<QAction*>()) {
        if (action->text() == printText) {
            disconnect(action, &QAction::triggered, preview_, nullptr);
            connect(action, &QAction::triggered, this,
                    [this, page] { AskPrinter(page, page + 1, preview_); });
            action->setEnabled(!Printers().isEmpty());
        } else if (action->text() == setupText) {
            action->setVisible(false);
        }
    }
    connect(preview_, &QDialog::finished, this, [this, page] {
        preview_->deleteLater();
        if (page + 1 < int(pages_.size()))
            ShowPreview(page + 1);
        else
            Finish(PreviewDone, int(pages_.size()));
    });
    preview_->open();
}
