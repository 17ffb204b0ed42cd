#pragma once

#include <cstdint>

// The records the program hands to the print library (libLindarPrint.so),
// shared by both sides. Plain C: the library is loaded at run time and may
// come from another build. Report pixels are 1/96 inch.
extern "C" {

// One label strip ("block") of the telephone or a module.
struct TPrintKey {
    std::uint8_t Print = 0;      // 1 = print this strip
    std::int32_t First = 0;      // terminal key of the first label position
    std::int32_t Count = 0;      // label positions
    std::int32_t Height = 0;     // of the strip's frame
    std::int32_t Width = 0;      // of the strip's frame
    std::int32_t Pitch = 0;      // between label positions
    std::int32_t Split = 0;      // 0, or the position that starts a second group
    std::uint8_t Fold = 0;       // 1 = positions are mapped to keys by the fold order
    std::int32_t BoxLeft = 0;    // the strip's check box in the print dialog
    std::int32_t BoxTop = 0;     //
    std::int32_t BlockCount = 0; // first record only: strips in the table
};

// One label text: UTF-16, not terminated, and the terminal key it labels.
struct TPrintLabel {
    const char16_t* Text;
    std::int32_t Length;
    std::int32_t Key;
};

// How a print or preview ended, told through TPrintJob::Finished.
enum TPrintOutcome : std::int32_t {
    PrintDone = 0,       // the pages went to the printer or the PDF file
    PreviewDone = 1,     // the last preview was closed
    NothingSelected = 2, // no strip ticked: nothing was made
    NoPrinter = 3,       // no printer to print on
    PrintCancelled = 4,  // the user cancelled the printer dialog
    PrintFailed = 5,     // the printer or the file could not be written
};

// Where the pages go and who hears the end. The library copies what it needs
// during the call; Finished may run during the call or later, from the event
// loop, while the window lives.
struct TPrintJob {
    std::int32_t Size;       // sizeof(TPrintJob)
    void* Window;            // QWidget*: parent of the library's dialogs; may be null
    const char16_t* PdfFile; // not empty: print to this PDF file (one file per page)
    std::int32_t PdfFileLength;
    void (*Finished)(void* context, std::int32_t outcome, std::int32_t pages);
    void* Context;
};

// Print and Preview: paper 1 = A4 landscape, 2 = A5 portrait, any other A4
// landscape. blocks holds tableSize records; the count in its first record
// is trusted only as far as the table goes.
using TPrintEntry = void (*)(std::int32_t paper, const TPrintKey* blocks, std::int32_t tableSize,
                             const TPrintLabel* labels, std::int32_t labelCount, const TPrintJob* job);
}
