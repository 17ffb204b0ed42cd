#pragma once

#include "terminal/request.h"

#include <QString>

#include <array>

class TTerminalCommands;

// What the face does besides sending terminal commands.
enum class TFaceLocal {
    None,
    Close,          // 500: end the program
    HideToTray,     // 501
    Minimise,       // 502
    Menu,           // 503: the main popup menu at the pointer
    Settings,       // 504: the application settings dialog
    TogglePersonal, // a terminal key with function 547
    ToggleShorts,   // a terminal key with function 548
};

struct TFaceAction {
    TRequests requests;
    TFaceLocal local = TFaceLocal::None;
};

// The action of a click on a skin element with that action code.
// keyFunction is the key table function of the terminal key (code - 600),
// -1 when unknown; dblClick the setting that moves the labels' speaker
// toggle to the double click; dialNumber the number of a dial key (code 150).
TFaceAction FaceActionOfCode(int code, const TTerminalCommands& commands, bool dblClick, int keyFunction = -1,
                             const QString& dialNumber = QString());

// The configurable keys of the face keyboard, in the order they are matched.
enum class TKeyPadAction { None, Speaker, Flash, Transfer, SpeedDial, VolumeUp, VolumeDown };

// keyPad holds the codes of the KeyPad section in the settings' order
// (SPK VOL-UP VOL-DOWN FLASH TRF SPD SPK2 FLASH2 TRF2 SPD2 VOL-UP2 VOL-DOWN2).
TKeyPadAction KeyPadActionOf(int keyCode, const std::array<int, 12>& keyPad);
TRequests KeyPadRequests(TKeyPadAction action, const TTerminalCommands& commands);
