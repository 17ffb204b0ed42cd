// The entry points of libLindarPrint.so, looked up by name by the program.
#include "print/library/print_report.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace {

constexpr std::int32_t kMaxLabelLength = 1024;

void Run(TPrintRun::TKind kind, std::int32_t paper, const TPrintKey* blocks, std::int32_t tableSize,
         const TPrintLabel* labels, std::int32_t labelCount, const TPrintJob* job) {
    TPrintRun::TSetup setup;
    if (job && job->Size >= std::int32_t(sizeof(TPrintJob))) {
        setup.window = static_cast<QWidget*>(job->Window);
        if (job->PdfFile && job->PdfFileLength > 0)
            setup.pdfFile = QString::fromUtf16(job->PdfFile, std::min(job->PdfFileLength, 4096));
        setup.finished = job->Finished;
        setup.context = job->Context;
    }
    // Dialogs and printers need the program's application object.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (setup.finished) setup.finished(setup.context, PrintFailed, 0);
        return;
    }
    setup.paper = paper;
    setup.blocks = PageLayout::ReadBlocks(blocks, tableSize);
    if (labels)
        for (std::int32_t i = 0; i < labelCount; ++i) {
            const TPrintLabel& l = labels[i];
            const std::int32_t length = l.Text ? std::clamp(l.Length, 0, kMaxLabelLength) : 0;
            setup.labels.push_back({length ? QString::fromUtf16(l.Text, length) : QString(), l.Key});
        }
    TPrintRun::Start(kind, std::move(setup));
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void Print(std::int32_t paper, const TPrintKey* blocks,
                                                  std::int32_t tableSize, const TPrintLabel* labels,
                                                  std::int32_t labelCount, const TPrintJob* job) {
    Run(TPrintRun::TKind::Print, paper, blocks, tableSize, labels, labelCount, job);
}

__attribute__((visibility("default"))) void Preview(std::int32_t paper, const TPrintKey* blocks,
                                                    std::int32_t tableSize, const TPrintLabel* labels,
                                                    std::int32_t labelCount, const TPrintJob* job) {
    Run(TPrintRun::TKind::Preview, paper, blocks, tableSize, labels, labelCount, job);
}
}
