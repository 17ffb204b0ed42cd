#include "terminal/lamp_frames.h"

#include "terminal/lamp.h"
#include "terminal/pbx.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kFastBit = 1;
constexpr uint8_t kSlowBit = 2;

uint8_t BlinkBits(uint8_t code) {
    switch (code) {
    case Lamp::RF:
    case Lamp::GF:
        return kFastBit;
    case Lamp::RS:
    case Lamp::GS:
        return kSlowBit;
    default:
        return 0;
    }
}

} // namespace

TLampFrames::TLampFrames() {
    drawn_.fill(-1);
}

void TLampFrames::Invalidate() {
    drawn_.fill(-1);
    seenCount_ = -1;
}

void TLampFrames::DrawKeyLamps(const uint8_t* lamps, int count, bool full, bool twoColour, TLampSink& sink) {
    count = std::clamp(count, 0, kKeys);
    const uint8_t phase = uint8_t((fast_ & 1 ? kFastBit : 0) | (slow_ & 1 ? kSlowBit : 0));
    const bool same = count == seenCount_ && twoColour == seenTwoColour_ &&
                      std::memcmp(lamps, seen_.data(), size_t(count)) == 0;
    if (same && ((phase ^ seenPhase_) & blinkMask_) == 0 && (!full || steadyDrawn_)) return;
    uint8_t mask = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t code = lamps[i];
        mask |= BlinkBits(code);
        if (!full && !Lamp::Blinks(code)) continue;
        const int frame = Lamp::Frame(code, fast_, slow_, twoColour);
        if (drawn_[i] == frame) continue;
        drawn_[i] = int8_t(frame);
        sink.DrawKeyLamp(i, frame);
    }
    // A tick leaves steady lamps undrawn: a later full redraw must look at them.
    if (full)
        steadyDrawn_ = true;
    else if (!same)
        steadyDrawn_ = false;
    std::memcpy(seen_.data(), lamps, size_t(count));
    seenCount_ = count;
    seenTwoColour_ = twoColour;
    seenPhase_ = phase;
    blinkMask_ = mask;
}

void TLampFrames::DrawPanelLamps(const std::array<uint8_t, kPanelLamps>& lamps, int terminal, bool full,
                                 TLampSink& sink) const {
    if (!TwoColour(terminal)) return;
    for (int i = 0; i < kPanelLamps; ++i) {
        if (i == 4 || (!full && !Lamp::Blinks(lamps[i]))) continue;
        sink.DrawPanelLamp(i, Lamp::Frame(lamps[i], fast_, slow_, true));
    }
}

void TLampFrames::DrawKeyLamps(const TPBX& pbx, int count, bool full, TLampSink& sink) {
    DrawKeyLamps(pbx.KeyLamps.data(), count, full, TwoColour(pbx.Line.Terminal), sink);
}

void TLampFrames::DrawPanelLamps(const TPBX& pbx, bool full, TLampSink& sink) const {
    DrawPanelLamps(pbx.PanelLamps, pbx.Line.Terminal, full, sink);
}

void TLampFrames::TimerLed(const TPBX& pbx, TLampSink& sink) {
    DrawKeyLamps(pbx, pbx.Line.KeyCount, false, sink);
    DrawPanelLamps(pbx, false, sink);
    ++fast_;
    if (fast_ % 5 == 0) ++slow_;
}
