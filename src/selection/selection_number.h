#pragma once

#include <QString>

// What the hot key dials from a selected text. A text that is one number
// (dial characters and the separators " - . ( ) /") is dialled at once; from
// any other text the longest number in it is offered, and the user is asked
// first. Letters never become dial characters here.
struct TSelectionNumber {
    static constexpr qsizetype kMaxText = 256; // longer selections are looked at this far, and asked

    QString Number;   // empty: nothing to dial
    bool Ask = false; // the text holds more than this number
    int Numbers = 0;  // the numbers found in the text

    static TSelectionNumber Of(const QString& text);
};
