#pragma once

#include "terminal/line.h"

#include <QStringList>

#include <array>

class TTerminalSession;

// The telephone's key click, volumes and ring tones as the line's settings
// hold them, without widgets: what the dialog shows, and what OK writes back.
namespace SysSetup {

constexpr int kLevels = 8;     // a volume slider's positions 0..7
constexpr int kToneItems = 18; // tones 0..17 of the first eight call kinds
constexpr int kSpecialTone = 18;
constexpr int kKeyClickOn = 15;

// The items of call kind k's ring tone list (k 0..8).
QStringList ToneItems(int kind);
// The list item that stands for a tone; -1 when none does.
int ToneItem(int kind, int tone);
// The tone an item stands for; -1 for no item.
int ToneOf(int kind, int item);

} // namespace SysSetup

// What the controls show.
struct TSysSetupValues {
    bool KeyClick = false;
    int Lcd = 0, Speaker = 0, Ringer = 0, Handset = 0;
    std::array<int, TLine::kToneCount> Tones{}; // list items, -1 none selected
    bool operator==(const TSysSetupValues&) const = default;
};

class TSysSetup {
public:
    // The values of the line's settings as the controls show them.
    static TSysSetupValues Shown(const TLine& line);
    // The line's settings after OK: a control left as it was shown keeps the
    // value the exchange gave (out of range or unknown ones too).
    static TLine Edited(const TLine& line, const TSysSetupValues& values);
    // OK: the edited values into the line's settings and SYSINFO SET, only
    // with the command right after this line's SYSINFO answer. False (and
    // nothing changed or sent) otherwise.
    static bool Write(TTerminalSession& terminal, const TSysSetupValues& values);
};
