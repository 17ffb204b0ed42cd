#include "common/stall_probe.h"

#include <QTimer>

#include <utility>

TStallProbe::TStallProbe(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(kIntervalMs);
    connect(timer_, &QTimer::timeout, this, [this] { Tick(clock_.elapsed()); });
}

bool TStallProbe::Wanted() {
    return qEnvironmentVariableIntValue("LINDAR_STALL_PROBE") == 1;
}

void TStallProbe::Start() {
    clock_.start();
    last_ = -1;
    timer_->start();
}

void TStallProbe::Tick(qint64 nowMs) {
    if (last_ >= 0) {
        const qint64 stall = nowMs - last_ - kIntervalMs;
        if (stall > longest_) longest_ = stall;
        if (stall > longestOfRun_) longestOfRun_ = stall;
        if (stall > kToldMs) emit stalled(stall);
    }
    last_ = nowMs;
}

qint64 TStallProbe::TakeLongest() {
    return std::exchange(longest_, 0);
}
