#pragma once

#include "terminal/call_view.h"

#include <QString>

class TElementReader;
class TPBX;

// What the rest of the program does after a terminal element was applied.
struct TEventOutcome {
    bool Handled = false;
    TCallEffects Call;
    int RedrawKeyLamps = -1; // full redraw of keys 0..n-1; -1 none
    bool RedrawPanelLamps = false;
    bool RedrawKeyLabels = false;
    bool NewSkin = false; // the terminal or a module type changed
    // A SYSINFO GET or CHG answer: the bitmaps of the short numbers it names.
    bool ShortLists = false;
    QString ShortAct, Personals, Shorts;
};

// Applies the exchange's terminal elements to the model and the call display.
class TTerminalEvents {
public:
    TTerminalEvents(TPBX& pbx, TCallView& view) : pbx_(pbx), view_(view) {}

    // type is the element's Type; elements of other types are not handled.
    TEventOutcome Apply(const QString& type, const TElementReader& element);

private:
    TPBX& pbx_;
    TCallView& view_;
};
