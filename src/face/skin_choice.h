#pragma once

#include <QString>

#include <array>

// Which skin each of the five skins shows for a terminal and its modules.
struct TSkinSlotChoice {
    QString file; // "" leaves the slot empty
    int codeOffset = 0;
    int left = 0;
};

struct TSkinChoice {
    std::array<TSkinSlotChoice, 5> skins;
    bool displayOnly = false; // the display-only face: the face tells the user why
};

// terminal is the terminal type, modules the four module types (0 none, 1 16
// keys, 2 90 keys, 3 20 keys of the H series). Each module starts 15 pixels
// inside the right edge of the picture before it, and its keys follow the
// keys before it.
TSkinChoice ChooseSkinFiles(int terminal, const std::array<int, 4>& modules, bool onlyDisplay);
