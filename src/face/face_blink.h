#pragma once

#include <QString>

// The 200 ms blinking of the state icon and of the front lamp.
class TFaceBlink {
public:
    struct TTick {
        int icon = -1;       // state icon to draw, -1 when it stays
        int frontFrame = -1; // frame of ImageFRONT to draw, -1 when none
    };

    TTick Tick(const QString& callState, int callStatus, bool frontsWaiting);
    // The next tick draws the icon even when its index did not change.
    void ForgetIcon() { lastIcon_ = -1; }
    int LastIcon() const { return lastIcon_; }
    // Draws icon unless it is the one shown; returns whether to draw.
    bool Take(int icon);

private:
    bool ringPhase_ = false;
    bool callPhase_ = false;
    int lastIcon_ = -1;
    int frontFrame_ = 1;
};

// The steady state icon of a call state (the first picture of its pair, as
// the terminal draws it).
int StateIconOf(const QString& callState, int callStatus);
