#pragma once

// A lamp sink for benchmarks.

#include "terminal/lamp_frames.h"

#include <benchmark/benchmark.h>

// A lamp sink that only counts what it is asked to draw.
class TCountingLampSink : public TLampSink {
public:
    long draws = 0;
    void DrawKeyLamp(int key, int frame) override {
        benchmark::DoNotOptimize(key + frame);
        ++draws;
    }
    void DrawPanelLamp(int entry, int frame) override { benchmark::DoNotOptimize(entry + frame); }
};
