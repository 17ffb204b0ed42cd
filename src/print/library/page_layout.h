#pragma once

#include "print/print_key.h"

#include <QRect>
#include <QString>

#include <vector>

// The page layout of the label strips, in report pixels (1/96 inch) on the
// page: which strip goes where on which page, and where each label text
// lies. Pure geometry; the report draws it.
namespace PageLayout {

inline constexpr int FrameTop = 53;  // top of every strip frame
inline constexpr int FirstRow = 64;  // first label row
inline constexpr int SecondRow = 93; // first row of a split strip's second group
inline constexpr int LabelHeight = 17;
inline constexpr int FrameLeft = 20; // a strip's frame starts this far right of its place
inline constexpr int Gap = 6;        // between strips
inline constexpr int Margin = 26;    // a strip must end this far inside the page
inline constexpr int MaxPositions = 256;
inline constexpr int MaxExtent = 4096;

// The strips of a table of tableSize records, as far as the count of its
// first record and the table go, each with its values brought into range.
std::vector<TPrintKey> ReadBlocks(const TPrintKey* table, int tableSize);

// Position p of a strip shows key First + KeyOffset(block, p).
int KeyOffset(const TPrintKey& block, int position);

// The page width in report pixels of a paper (1 A4 landscape, 2 A5 portrait,
// any other A4 landscape), from its size in millimetres, truncated.
int PageWidth(int paper);
int PageWidthOfMillimetres(double width);

struct TLabelText {
    QString text;
    int key = 0;
};

struct TPlacedLabel {
    QRect rect;
    int key = 0;
    QString text;
};

struct TPlacedStrip {
    int block = 0; // index in the table
    QRect frame;
    std::vector<TPlacedLabel> labels;
};

struct TPage {
    std::vector<TPlacedStrip> strips;
    QRect emblem; // the picture printed on every page
};

// The emblem's place: (56, 632), or below the strips where a long one
// reaches down there, so it never covers a strip.
QRect EmblemRect(const std::vector<TPlacedStrip>& strips);

// The ticked strips side by side, a new page when the next would reach the
// page's right margin. A strip wider than the page gets a page of its own.
// Keys without a text leave their position empty; the first text of a key wins.
std::vector<TPage> LayOut(const std::vector<TPrintKey>& blocks, const std::vector<TLabelText>& labels,
                          int pageWidth);

} // namespace PageLayout
