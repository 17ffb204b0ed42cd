#include "face/skin_choice.h"

namespace {

struct TTelephone {
    const char16_t* file;
    int edge;   // right edge the first module is placed against
    int offset; // code offset of the first module's keys
};

TTelephone TelephoneOf(int terminal) {
    switch (terminal) {
    case 0:
        return {u"Lh.skn", 543, 16};
    case 3:
        return {u"Fci.skn", 420, 0};
    case 4:
        return {u"Entry.skn", 352, 23};
    case 5:
    case 6:
    case 7:
        return {u"Economy.skn", 472, 23};
    case 8:
        return {u"Advance.skn", 472, 23};
    default:
        return {nullptr, 0, 0};
    }
}

} // namespace

TSkinChoice ChooseSkinFiles(int terminal, const std::array<int, 4>& modules, bool onlyDisplay) {
    TSkinChoice choice;
    if (onlyDisplay) {
        choice.skins[0].file = QStringLiteral("Analog.skn");
        choice.displayOnly = true;
        return choice;
    }
    // An unknown terminal shows the display-only face; its modules still follow from edge 0.
    const TTelephone phone = TelephoneOf(terminal);
    choice.displayOnly = !phone.file;
    choice.skins[0].file = phone.file ? QString::fromUtf16(phone.file) : QStringLiteral("Analog.skn");
    int x = phone.edge, r = phone.offset;
    for (int n = 0; n < 4; ++n) {
        TSkinSlotChoice& slot = choice.skins[n + 1];
        int width = 0, keys = 0;
        switch (modules[n]) {
        case 1:
            slot.file = QStringLiteral("Dss.skx");
            width = 188;
            keys = 16;
            break;
        case 2:
            slot.file = QStringLiteral("Blf.skx");
            width = 639;
            keys = 90;
            break;
        case 3:
            if (n >= 2) continue; // modules 3 and 4 take 16 and 90 keys only
            slot.file = QStringLiteral("Lh20.skx");
            width = 200;
            keys = 20;
            break;
        default:
            continue;
        }
        slot.codeOffset = modules[n] == 3 && n == 0 ? 16 : r;
        slot.left = x - 15;
        x = slot.left + width;
        r += keys;
    }
    return choice;
}
