#include "common/stall_probe.h"

#include <QTimer>

#include <ctime>

namespace {
qint64 ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}
} // namespace

TStallProbe::TStallProbe(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(kIntervalMs);
    connect(timer_, &QTimer::timeout, this, [this] { Tick(clock_.elapsed(), ThreadCpuMs()); });
}

bool TStallProbe::Wanted() {
    return qEnvironmentVariableIntValue("LINDAR_STALL_PROBE") == 1;
}

void TStallProbe::Start() {
    clock_.start();
    last_ = -1;
    timer_->start();
}

void TStallProbe::Tick(qint64 nowMs, qint64 cpuMs) {
    if (last_ >= 0) {
        const qint64 stall = nowMs - last_ - kIntervalMs;
        const qint64 busy = cpuMs - lastCpu_;
        if (stall > longest_) longest_ = stall;
        if (stall > longestOfRun_) longestOfRun_ = stall;
        if (stall > 0 && busy > busy_) busy_ = busy;
        if (stall > kToldMs) emit stalled(stall, busy);
    }
    last_ = nowMs;
    lastCpu_ = cpuMs;
}

std::pair<qint64, qint64> TStallProbe::TakeLongest() {
    return {std::exchange(longest_, 0), std::exchange(busy_, 0)};
}
