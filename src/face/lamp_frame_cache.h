#pragma once

#include <array>

// The frames last drawn into the lamp images, by action code. Codes outside
// the cache are never cached, so they are always drawn.
class TLampFrameCache {
public:
    static constexpr int Size = 5000;
    TLampFrameCache() { Clear(); }
    void Clear();
    // Whether frame differs from the one last drawn for code; remembers it.
    bool Update(int code, int frame);

private:
    std::array<int, Size> frames_;
};
