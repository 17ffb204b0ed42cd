#include "face/face_blink.h"

#include "terminal/call_view.h"

bool TFaceBlink::Take(int icon) {
    if (icon == lastIcon_) return false;
    lastIcon_ = icon;
    return true;
}

TFaceBlink::TTick TFaceBlink::Tick(const QString& callState, int callStatus, bool frontsWaiting) {
    TTick out;
    // A state blinks between the two icons of its pair; ringing keeps its own phase.
    const auto [steady, lit] = TCallView::StateIcons(callState, callStatus);
    if (steady != lit) {
        bool& phase = callState == u"RNG" ? ringPhase_ : callPhase_;
        const int icon = phase ? lit : steady;
        phase = !phase;
        if (Take(icon)) out.icon = icon;
    }
    if (frontsWaiting) {
        out.frontFrame = frontFrame_;
        frontFrame_ = frontFrame_ == 1 ? 2 : 1;
    }
    return out;
}

int StateIconOf(const QString& callState, int callStatus) {
    return TCallView::StateIcons(callState, callStatus).first;
}
