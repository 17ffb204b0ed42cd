#pragma once

#include <QString>

// What a new call state does to the program's windows.
struct TActivation {
    bool hidePhoneBook = false;
    bool hideTrayPopup = false;
    bool minimise = false;
    bool restore = false;
    bool showTrayIcon = false;
    bool showTrayPopup = false;

    bool operator==(const TActivation&) const = default;
};

struct TActivationSettings {
    bool relaxMinimize = false;
    bool ringActivate = false;
    bool noRelaxActivate = false;
    int hiding = 0;
};

// Decided before the new state is stored: nothing when it equals the current one.
TActivation ActivationOnState(const QString& newState, const QString& callState,
                              const TActivationSettings& s);
