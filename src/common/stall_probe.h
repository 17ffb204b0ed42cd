#pragma once

#include <QElapsedTimer>
#include <QObject>

class QTimer;

// How long the event loop of its thread keeps events waiting: a precise
// timer ticks every few milliseconds, and a tick that comes late by more
// than the interval was held up by the work before it. Off unless the
// environment sets LINDAR_STALL_PROBE=1; one timer tick when on.
class TStallProbe : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 5;
    // Stalls longer than this are told by stalled() as they end.
    static constexpr qint64 kToldMs = 16;

    explicit TStallProbe(QObject* parent = nullptr);
    static bool Wanted();

    void Start();
    // A tick at nowMs (the probe's clock); the timer calls it, tests too.
    void Tick(qint64 nowMs);
    // The longest stall since the start or the last TakeLongest, in ms.
    qint64 Longest() const { return longest_; }
    qint64 TakeLongest();
    qint64 LongestOfRun() const { return longestOfRun_; }

signals:
    void stalled(qint64 ms);

private:
    QTimer* timer_;
    QElapsedTimer clock_;
    qint64 last_ = -1;
    qint64 longest_ = 0;
    qint64 longestOfRun_ = 0;
};
