#pragma once

#include <QString>

#include <vector>

// The key function menu of a local key as data: its items in order (the
// "Assigned function" submenu holds them all), the code each assigns, the
// keypad's places and which items carry a check mark for a key.
struct TKeyMenuItem {
    static constexpr int kTagBase = 2000; // an item's Tag is the code it assigns + 2000
    static constexpr int kNoCode = -1;

    const char* name; // object name; the DSS and keypad items are numbered
    int tag;          // 0: none (the caption stays as it is)
    QString caption;
    int code = kNoCode; // what choosing it assigns
    std::vector<TKeyMenuItem> items;
    // Keypad items: row and column of the three-column layout.
    int row = -1;
    int column = -1;

    // Submenu items are checked when one of their items is, the others when
    // their Tag is the key's code + 2000.
    bool Checked(int keyCode) const;
};

// The "Assigned function" item with its submenu. The dial item assigns 150
// (the number is asked for), "DND" 307 and "DSS n" the terminal key n - 1.
const TKeyMenuItem& KeyFunctionMenu();
// Items of a submenu by name, depth first; nullptr when there is none.
const TKeyMenuItem* FindKeyMenuItem(const TKeyMenuItem& menu, const QString& name);

// The dial item's caption for a key: the caption before its first quote,
// and for a dial key the number in quotes after it.
QString DialItemCaption(const QString& caption, int keyCode, const QString& number);

inline constexpr int kDialKeyCode = 150;
