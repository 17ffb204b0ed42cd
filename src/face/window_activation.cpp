#include "face/window_activation.h"

TActivation ActivationOnState(const QString& newState, const QString& callState,
                              const TActivationSettings& s) {
    TActivation a;
    if (newState == callState) return a;
    if (newState == u"REL" && s.relaxMinimize) {
        switch (s.hiding) {
        case 0:
            a.minimise = true;
            break;
        case 3:
            a.hidePhoneBook = true;
            [[fallthrough]];
        case 1:
        case 2:
            a.hideTrayPopup = true;
            a.minimise = true;
            a.showTrayIcon = true;
            break;
        default:
            break;
        }
        return a;
    }
    // The popup announces a call: with the call gone it goes, minimised or not.
    if (newState == u"REL" && (s.hiding == 2 || s.hiding == 3)) {
        a.hideTrayPopup = true;
        return a;
    }
    if ((newState == u"RNG" && s.ringActivate) || (newState != u"REL" && s.noRelaxActivate)) {
        switch (s.hiding) {
        case 0:
            a.restore = true;
            break;
        case 1:
            a.hideTrayPopup = true;
            a.restore = true;
            a.showTrayIcon = true;
            break;
        case 2:
        case 3:
            a.showTrayPopup = true;
            break;
        default:
            break;
        }
    }
    return a;
}
