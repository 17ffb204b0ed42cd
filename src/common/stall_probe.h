#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <utility>

class QTimer;

// How long the event loop of its thread keeps events waiting: a precise
// timer ticks every few milliseconds, and a tick that comes late by more
// than the interval was held up by the work before it. With each stall goes
// the processor time the thread used in it, which tells the program's own
// work from a machine too busy to run it. Off unless the environment sets
// LINDAR_STALL_PROBE=1; one timer tick when on.
class TStallProbe : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 5;
    // Stalls longer than this are told by stalled() as they end.
    static constexpr qint64 kToldMs = 16;

    explicit TStallProbe(QObject* parent = nullptr);
    static bool Wanted();

    void Start();
    // A tick at nowMs (the probe's clock) after the thread had used cpuMs of
    // processor time; the timer calls it, tests too.
    void Tick(qint64 nowMs, qint64 cpuMs);
    // The longest stall since the start or the last TakeLongest, in ms, and
    // the most processor time the thread used in one stall.
    qint64 Longest() const { return longest_; }
    qint64 LongestBusy() const { return busy_; }
    // Both, and starts again.
    std::pair<qint64, qint64> TakeLongest();
    qint64 LongestOfRun() const { return longestOfRun_; }

signals:
    void stalled(qint64 ms, qint64 busyMs);

private:
    QTimer* timer_;
    QElapsedTimer clock_;
    qint64 last_ = -1, lastCpu_ = 0;
    qint64 longest_ = 0, busy_ = 0;
    qint64 longestOfRun_ = 0;
};
