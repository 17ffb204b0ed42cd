#pragma once

#include <array>
#include <cstdint>

class TPBX;

// Where lamp frames go: the skin's lamp images.
class TLampSink {
public:
    virtual ~TLampSink() = default;
    // Lamp image of terminal key `key`.
    virtual void DrawKeyLamp(int key, int frame) = 0;
    // Panel lamp entry 0..7 (4 is never drawn).
    virtual void DrawPanelLamp(int entry, int frame) = 0;
};

// The blinking of the key and panel lamps: blink counters and the frame last
// drawn for each key lamp, so only frames that change are drawn. A tick (or a
// full redraw) in which no lamp code changed and no blinking lamp turns over
// draws nothing and costs a comparison of the lamp codes.
class TLampFrames {
public:
    static constexpr int kKeys = 112;
    static constexpr int kPanelLamps = 8;

    TLampFrames();

    uint32_t Fast() const { return fast_; }
    uint32_t Slow() const { return slow_; }
    // Frame last drawn for a key, -1 when none.
    int DrawnFrame(int key) const { return key >= 0 && key < kKeys ? drawn_[key] : -1; }
    // Forgets every drawn frame (the lamp images were made again).
    void Invalidate();

    // Lamps 0..count-1; steady lamps are drawn on a full redraw only.
    void DrawKeyLamps(const uint8_t* lamps, int count, bool full, bool twoColour, TLampSink& sink);
    // Drawn every time, and only for the terminals with panel lamps (types 0 and 3).
    void DrawPanelLamps(const std::array<uint8_t, kPanelLamps>& lamps, int terminal, bool full,
                        TLampSink& sink) const;
    void DrawKeyLamps(const TPBX& pbx, int count, bool full, TLampSink& sink);
    void DrawPanelLamps(const TPBX& pbx, bool full, TLampSink& sink) const;
    // One 50 ms tick: draws what blinks, then advances the counters.
    void TimerLed(const TPBX& pbx, TLampSink& sink);

    static bool TwoColour(int terminal) { return terminal == 0 || terminal == 3; }

private:
    uint32_t fast_ = 0;
    uint32_t slow_ = 0;
    std::array<int8_t, kKeys> drawn_;
    // What the last pass saw: when it matches, a tick has nothing to draw.
    std::array<uint8_t, kKeys> seen_{};
    int seenCount_ = -1;
    bool seenTwoColour_ = false;
    uint8_t seenPhase_ = 0;
    uint8_t blinkMask_ = 0;    // which counters the seen lamps follow
    bool steadyDrawn_ = false; // the seen steady lamps are all drawn
};
