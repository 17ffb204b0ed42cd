#include "face/face_actions.h"

#include "face/key_assignment.h"
#include "face/key_menu.h"
#include "terminal/terminal_commands.h"

namespace {

bool NeedsSession(int code) {
    return !(code >= 500 && code <= 503);
}

} // namespace

TFaceAction FaceActionOfCode(int code, const TTerminalCommands& commands, bool dblClick, int keyFunction,
                             const QString& dialNumber) {
    TFaceAction out;
    if (NeedsSession(code) && !commands.SessionOpen) return out;
    switch (code) {
    case kDialKeyCode:
        out.requests = DialKeyRequests(dialNumber, commands);
        return out;
    case 200:
        out.requests = commands.SendSpeaker(1);
        return out;
    case 201:
        out.requests = commands.SendSpeaker(0);
        return out;
    case 203:
        out.requests = commands.SendAction(201);
        return out;
    case 303:
        if (commands.CallState == u"CAL") out.requests = commands.SendAction(303);
        return out;
    case 500:
        out.local = TFaceLocal::Close;
        return out;
    case 501:
        out.local = TFaceLocal::HideToTray;
        return out;
    case 502:
        out.local = TFaceLocal::Minimise;
        return out;
    case 503:
        out.local = TFaceLocal::Menu;
        return out;
    case 504:
        out.local = TFaceLocal::Settings;
        return out;
    case 900:
    case 901:
        if (!dblClick) out.requests = commands.SendSpeaker(-1);
        return out;
    default:
        break;
    }
    if (code >= 600 && code <= 711) {
        if (keyFunction == 547) {
            out.local = TFaceLocal::TogglePersonal;
            return out;
        }
        if (keyFunction == 548) {
            out.local = TFaceLocal::ToggleShorts;
            return out;
        }
    }
    if ((code >= 1 && code <= 12) || (code >= 100 && code <= 307) || (code >= 600 && code <= 711))
        out.requests = commands.SendAction(code);
    return out;
}

TKeyPadAction KeyPadActionOf(int keyCode, const std::array<int, 12>& keyPad) {
    // Indexes into keyPad of the two keys of each action, in matching order.
    static constexpr struct {
        TKeyPadAction action;
        int first, second;
    } kTable[] = {
        {TKeyPadAction::Speaker, 0, 6},   {TKeyPadAction::Flash, 3, 7},
        {TKeyPadAction::Transfer, 4, 8},  {TKeyPadAction::SpeedDial, 5, 9},
        {TKeyPadAction::VolumeUp, 1, 10}, {TKeyPadAction::VolumeDown, 2, 11},
    };
    if (keyCode == 0) return TKeyPadAction::None;
    for (const auto& row : kTable)
        if (keyPad[row.first] == keyCode || keyPad[row.second] == keyCode) return row.action;
    return TKeyPadAction::None;
}

TRequests KeyPadRequests(TKeyPadAction action, const TTerminalCommands& commands) {
    switch (action) {
    case TKeyPadAction::Speaker:
        return commands.SendSpeakerText(QString());
    case TKeyPadAction::Flash:
        return commands.KeyboardFlash();
    case TKeyPadAction::Transfer:
        return commands.KeyboardTransfer();
    case TKeyPadAction::SpeedDial:
        return commands.KeyboardSpeedDial();
    case TKeyPadAction::VolumeUp:
        return commands.KeyboardVolume(true);
    case TKeyPadAction::VolumeDown:
        return commands.KeyboardVolume(false);
    case TKeyPadAction::None:
        break;
    }
    return {};
}
