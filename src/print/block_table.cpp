#include "print/block_table.h"

#include "face/skin_choice.h"

namespace {

TPrintKey Block(int first, int count, int height, int width, int pitch, int split, bool fold, int boxLeft,
                int boxTop) {
    TPrintKey b;
    b.First = first;
    b.Count = count;
    b.Height = height;
    b.Width = width;
    b.Pitch = pitch;
    b.Split = split;
    b.Fold = fold ? 1 : 0;
    b.BoxLeft = boxLeft;
    b.BoxTop = boxTop;
    return b;
}

void AddTelephone(std::vector<TPrintKey>& t, int terminal) {
    switch (terminal) {
    case 0:
        t.push_back(Block(0, 16, 461, 115, 56, 8, false, 410, 504));
        break;
    case 4:
        t.push_back(Block(0, 8, 270, 200, 34, 0, true, 188, 466));
        break;
    case 5:
    case 6:
    case 7:
        t.push_back(Block(0, 4, 233, 108, 68, 0, true, 200, 466));
        t.push_back(Block(8, 8, 513, 108, 68, 0, true, 330, 466));
        break;
    case 8:
        t.push_back(Block(0, 4, 233, 108, 68, 0, true, 200, 466));
        t.push_back(Block(8, 15, 513, 108, 34, 0, true, 330, 466));
        break;
    default:
        break;
    }
}

} // namespace

std::vector<TPrintKey> BuildBlockTable(int terminal, const std::array<int, 4>& modules,
                                       const std::array<int, 4>& moduleLefts) {
    std::vector<TPrintKey> t;
    AddTelephone(t, terminal);
    const TSkinChoice choice = ChooseSkinFiles(terminal, modules, false);
    for (size_t n = 0; n < 4; ++n) {
        const TSkinSlotChoice& slot = choice.skins[n + 1];
        if (slot.file.isEmpty()) continue; // a module type the face does not show has no strips
        const int l = moduleLefts[n];
        int first = slot.codeOffset;
        auto chain = [&t, &first](int count, int height, int width, int pitch, int split, int boxLeft,
                                  int boxTop) {
            t.push_back(Block(first, count, height, width, pitch, split, false, boxLeft, boxTop));
            first += count;
        };
        switch (modules[n]) {
        case 1:
            chain(16, 550, 202, 34, 0, l + 40, 466);
            break;
        case 2: {
            const int heights[] = {610, 610, 610, 630, 610};
            const int boxes[] = {24, 144, 260, 381, 510};
            for (int k = 0; k < 5; ++k)
                chain(18, n == 0 ? heights[k] : 610, 78, 34, 0, l + boxes[k], 466);
            break;
        }
        case 3:
            chain(20, 572, 115, 56, 10, l + 60, 504);
            break;
        default:
            break;
        }
    }
    if (!t.empty()) t.front().BlockCount = int(t.size());
    return t;
}
