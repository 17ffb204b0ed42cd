#include "face/face_blink.h"

bool TFaceBlink::Take(int icon) {
    if (icon == lastIcon_) return false;
    lastIcon_ = icon;
    return true;
}

TFaceBlink::TTick TFaceBlink::Tick(const QString& callState, int callStatus, bool frontsWaiting) {
    TTick out;
    int icon = -1;
    auto call = [this](int on, int off) {
        const int i = callPhase_ ? on : off;
        callPhase_ = !callPhase_;
        return i;
    };
    if (callState == u"RNG") {
        icon = ringPhase_ ? 4 : 3;
        ringPhase_ = !ringPhase_;
    } else if (callState == u"DIA") {
        icon = call(2, 1);
    } else if (callState == u"CAL") {
        icon = call(10, 9);
    } else if (callState == u"ERR") {
        icon = call(8, 7);
    } else if (callState == u"BUS") {
        icon = call(6, 5);
    } else if (callState == u"WTG") {
        icon = callStatus == 5 ? call(14, 11) : call(6, 5);
    }
    if (icon >= 0 && Take(icon)) out.icon = icon;
    if (frontsWaiting) {
        out.frontFrame = frontFrame_;
        frontFrame_ = frontFrame_ == 1 ? 2 : 1;
    }
    return out;
}

int StateIconOf(const QString& callState, int callStatus) {
    if (callState == u"RNG") return 3;
    if (callState == u"DIA") return 1;
    if (callState == u"CAL") return 9;
    if (callState == u"ERR") return 7;
    if (callState == u"BUS") return 5;
    if (callState == u"WTG") return callStatus == 5 ? 11 : 5;
    return 0;
}
