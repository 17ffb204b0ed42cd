// One lamp timer tick over a full key table: frames that stay the same (the
// frame cache makes the tick next to free) against frames that all change.
#include "terminal/lamp.h"
#include "terminal/lamp_frames.h"
#include "terminal/pbx.h"

#include "support/counting_lamp_sink.h"

#include <benchmark/benchmark.h>

namespace {

void Tick(benchmark::State& state, uint8_t code) {
    TPBX pbx;
    pbx.Line.Terminal = 0;
    pbx.Line.KeyCount = TLine::kKeyCount;
    pbx.KeyLamps.fill(code);
    TLampFrames frames;
    TCountingLampSink sink;
    frames.DrawKeyLamps(pbx, TLine::kKeyCount, true, sink);
    sink.draws = 0;
    for (auto _ : state)
        frames.TimerLed(pbx, sink);
    state.counters["draws/tick"] = benchmark::Counter(double(sink.draws) / double(state.iterations()));
}

// Baseline: every key blinks fast, so all 112 frames change on every tick.
void BM_TimerLedAllChanged(benchmark::State& state) {
    Tick(state, Lamp::RF);
}
// Every key steady: no frame changes.
void BM_TimerLedUnchanged(benchmark::State& state) {
    Tick(state, Lamp::GON);
}
// Every key blinks slowly: frames change on one tick in five.
void BM_TimerLedSlowBlink(benchmark::State& state) {
    Tick(state, Lamp::GS);
}

// Unchanged frames, but the lamp codes are rewritten between ticks (as a
// handler does): the tick has to compare the codes, then finds nothing to draw.
void BM_TimerLedUnchangedAfterUpdate(benchmark::State& state) {
    TPBX pbx;
    pbx.Line.Terminal = 0;
    pbx.Line.KeyCount = TLine::kKeyCount;
    pbx.KeyLamps.fill(Lamp::GON);
    TLampFrames frames;
    TCountingLampSink sink;
    frames.DrawKeyLamps(pbx, TLine::kKeyCount, true, sink);
    sink.draws = 0;
    for (auto _ : state) {
        pbx.KeyLamps[state.iterations() % TLine::kKeyCount] = Lamp::RON;
        frames.TimerLed(pbx, sink);
        pbx.KeyLamps[state.iterations() % TLine::kKeyCount] = Lamp::GON;
    }
    state.counters["draws/tick"] = benchmark::Counter(double(sink.draws) / double(state.iterations()));
}

} // namespace

BENCHMARK(BM_TimerLedAllChanged);
BENCHMARK(BM_TimerLedUnchanged);
BENCHMARK(BM_TimerLedSlowBlink);
BENCHMARK(BM_TimerLedUnchangedAfterUpdate);
BENCHMARK_MAIN();
