#include "face/lamp_frame_cache.h"

void TLampFrameCache::Clear() {
    frames_.fill(-1);
}

bool TLampFrameCache::Update(int code, int frame) {
    if (code < 0 || code >= Size) return true;
    if (frames_[code] == frame) return false;
    frames_[code] = frame;
    return true;
}
