#include "print/library/page_layout.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <span>

namespace PageLayout {

namespace {

constexpr std::array<int, 4> kFold4{0, 2, 3, 1};
constexpr std::array<int, 8> kFold8{0, 2, 4, 6, 7, 5, 3, 1};
constexpr std::array<int, 15> kFold15{0, 2, 4, 6, 8, 10, 12, 14, 13, 11, 9, 7, 5, 3, 1};

std::span<const int> FoldOrder(int count) {
    switch (count) {
    case 4:
        return kFold4;
    case 8:
        return kFold8;
    case 15:
        return kFold15;
    default:
        return {};
    }
}

int Clamp(std::int32_t v, int low, int high) {
    return int(std::clamp<std::int64_t>(v, low, high));
}

} // namespace

std::vector<TPrintKey> ReadBlocks(const TPrintKey* table, int tableSize) {
    std::vector<TPrintKey> out;
    if (!table || tableSize <= 0) return out;
    const int count = std::min(tableSize, Clamp(table[0].BlockCount, 0, tableSize));
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        TPrintKey b = table[i];
        b.Print = b.Print ? 1 : 0;
        b.Fold = b.Fold ? 1 : 0;
        b.First = Clamp(b.First, 0, 1 << 20);
        b.Count = Clamp(b.Count, 0, MaxPositions);
        b.Height = Clamp(b.Height, 0, MaxExtent);
        b.Width = Clamp(b.Width, 0, MaxExtent);
        b.Pitch = Clamp(b.Pitch, 0, MaxExtent);
        b.Split = Clamp(b.Split, 0, b.Count);
        out.push_back(b);
    }
    return out;
}

int KeyOffset(const TPrintKey& block, int position) {
    const std::span<const int> order = block.Fold ? FoldOrder(block.Count) : std::span<const int>();
    return position >= 0 && size_t(position) < order.size() ? order[size_t(position)] : position;
}

int PageWidthOfMillimetres(double width) {
    return int(width / 25.4 * 96.0);
}

int PageWidth(int paper) {
    return PageWidthOfMillimetres(paper == 2 ? 148.0 : 297.0);
}

QRect EmblemRect(const std::vector<TPlacedStrip>& strips) {
    QRect emblem(56, 632, 89, 41);
    for (const TPlacedStrip& s : strips)
        if (s.frame.intersects(emblem)) emblem.moveTop(std::max(emblem.top(), s.frame.bottom() + 1 + Gap));
    return emblem;
}

std::vector<TPage> LayOut(const std::vector<TPrintKey>& blocks, const std::vector<TLabelText>& labels,
                          int pageWidth) {
    QHash<int, QString> textOf;
    for (const TLabelText& l : labels)
        if (!textOf.contains(l.key)) textOf.insert(l.key, l.text);
    std::vector<TPage> pages;
    TPage page;
    int x = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const TPrintKey& b = blocks[i];
        if (!b.Print) continue;
        // A page with strips on it goes out before the next would reach the margin.
        if (x > 0 && x + b.Width + Margin >= pageWidth) {
            page.emblem = EmblemRect(page.strips);
            pages.push_back(std::move(page));
            page = {};
            x = 0;
        }
        TPlacedStrip strip;
        strip.block = int(i);
        const int a = x + FrameLeft;
        strip.frame = QRect(a, FrameTop, b.Width, b.Height);
        for (int p = 0; p < b.Count; ++p) {
            const int key = b.First + KeyOffset(b, p);
            const auto text = textOf.constFind(key);
            if (text == textOf.constEnd()) continue;
            QRect r;
            if (b.Split == 0)
                r = QRect(a + 5, FirstRow + p * b.Pitch, b.Width - 10, LabelHeight);
            else if (p < b.Split)
                r = QRect(a + 10, FirstRow + p * b.Pitch, b.Width - 15, LabelHeight);
            else
                r = QRect(a + 5, SecondRow + (p - b.Split) * b.Pitch, b.Width - 15, LabelHeight);
            strip.labels.push_back({r, key, *text});
        }
        page.strips.push_back(std::move(strip));
        x += b.Width + Gap;
    }
    if (x > 0) {
        page.emblem = EmblemRect(page.strips);
        pages.push_back(std::move(page));
    }
    return pages;
}

} // namespace PageLayout
