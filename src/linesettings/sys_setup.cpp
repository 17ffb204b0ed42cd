#include "linesettings/sys_setup.h"

#include "common/texts.h"
#include "terminal/terminal_session.h"

#include <algorithm>

namespace SysSetup {

namespace {
bool Special(int kind) {
    return kind == TLine::kToneCount - 1;
}
int Level(int value) {
    return std::clamp(value, 0, kLevels - 1);
}
} // namespace

QStringList ToneItems(int kind) {
    if (Special(kind)) return {Text(12020)};
    QStringList items;
    for (int t = 0; t < kToneItems; ++t)
        items << Text(12000 + t);
    return items;
}

int ToneItem(int kind, int tone) {
    const bool listed = tone >= 0 && tone < kToneItems;
    // The special list's one item stands for its tone and for the first one;
    // the other tones have no item there.
    if (Special(kind)) return listed && tone != 0 ? -1 : 0;
    return listed ? tone : 0;
}

int ToneOf(int kind, int item) {
    if (Special(kind)) return kSpecialTone;
    return item >= 0 && item < kToneItems ? item : 0;
}

} // namespace SysSetup

using namespace SysSetup;

TSysSetupValues TSysSetup::Shown(const TLine& line) {
    TSysSetupValues v;
    v.KeyClick = line.KeyVolume != 0;
    v.Lcd = Level(line.LcdContrast);
    v.Speaker = Level(line.SpeakerVolume);
    v.Ringer = Level(line.RingerVolume);
    v.Handset = Level(line.HandsetVolume);
    for (int k = 0; k < TLine::kToneCount; ++k)
        v.Tones[size_t(k)] = ToneItem(k, line.Tones[size_t(k)]);
    return v;
}

TLine TSysSetup::Edited(const TLine& line, const TSysSetupValues& values) {
    const TSysSetupValues shown = Shown(line);
    TLine out = line;
    if (values.KeyClick != shown.KeyClick) out.KeyVolume = values.KeyClick ? kKeyClickOn : 0;
    const std::tuple<int, int, int*> levels[] = {{values.Lcd, shown.Lcd, &out.LcdContrast},
                                                 {values.Speaker, shown.Speaker, &out.SpeakerVolume},
                                                 {values.Ringer, shown.Ringer, &out.RingerVolume},
                                                 {values.Handset, shown.Handset, &out.HandsetVolume}};
    for (const auto& [value, was, member] : levels)
        if (value != was) *member = Level(value);
    for (int k = 0; k < TLine::kToneCount; ++k) {
        const size_t i = size_t(k);
        if (values.Tones[i] != shown.Tones[i]) out.Tones[i] = ToneOf(k, values.Tones[i]);
    }
    return out;
}

bool TSysSetup::Write(TTerminalSession& terminal, const TSysSetupValues& values) {
    if (!terminal.CanWriteLineSettings()) return false;
    terminal.Pbx.Line = Edited(terminal.Pbx.Line, values);
    return terminal.SendAll(terminal.Commands.SendSysInfo(terminal.Pbx.Line)) > 0;
}
