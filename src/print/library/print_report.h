#pragma once

#include "print/library/page_layout.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;
class QPrinter;
class QPrintDialog;
class QPrintPreviewDialog;
class QWidget;

namespace PrintReport {

// Draws one page: the strip frames, the label texts (Arial 9 points) and the
// emblem, in report pixels on a painter whose device is the page.
void PaintPage(QPainter& painter, const PageLayout::TPage& page);
// Scales the painter so that one unit is one report pixel (1/96 inch).
void ScaleToReportPixels(QPainter& painter, const QPrinter& printer);
// The file the page'th page (0-based) of a run to file goes to: the file
// itself for the first, "<name>-2.pdf" and so on for the others.
QString PageFileName(const QString& file, int page);

} // namespace PrintReport

// One call of Print or Preview: its own copy of the strips and texts, the
// pages, and the dialogs it opens (window-modal, never run in a loop of
// their own). Each page is a run of its own: a print job, or a preview
// shown after the previous one was closed. It frees itself when it ends.
class TPrintRun : public QObject {
    Q_OBJECT
public:
    enum class TKind { Print, Preview };
    struct TSetup {
        int paper = 1;
        std::vector<TPrintKey> blocks;
        std::vector<PageLayout::TLabelText> labels;
        QWidget* window = nullptr;
        QString pdfFile;
        void (*finished)(void*, std::int32_t, std::int32_t) = nullptr;
        void* context = nullptr;
    };
    static constexpr const char* ObjectName = "LindarPrintRun";

    static void Start(TKind kind, TSetup setup);
    // The names of the printers to choose from (the system's; tests set their own).
    static QStringList (*Printers)();
    ~TPrintRun() override;

private:
    TPrintRun(TSetup setup);
    void Print();
    void Preview();
    void ShowPreview(int page);
    // Prints pages from..to-1 on the printer, each as a job of its own;
    // false when one failed (the run has ended then).
    bool PrintPages(QPrinter& printer, int from, int to);
    void AskPrinter(int from, int to, QWidget* over);
    std::vector<PageLayout::TPage> Pages(int pageWidth) const;
    void Finish(std::int32_t outcome, int pages);

    TSetup setup_;
    std::vector<PageLayout::TPage> pages_;
    QPrinter* printer_ = nullptr;
    QPointer<QPrintDialog> printDialog_;
    QPointer<QPrintPreviewDialog> preview_;
    bool finished_ = false;
};
