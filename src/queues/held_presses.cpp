#include "queues/held_presses.h"

THeldPresses::THeldPresses(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setInterval(interval_);
    connect(&timer_, &QTimer::timeout, this, &THeldPresses::holdRequested);
}

void THeldPresses::SetInterval(int ms) {
    interval_ = ms > 0 ? ms : 400;
    timer_.setInterval(interval_);
}

void THeldPresses::Press(qint64 now) {
    if (timer_.isActive()) {
        // A press behind a pair may begin a double click: the hold waits for it.
        timer_.start();
        return;
    }
    if (last_ >= 0 && now - last_ <= interval_) {
        last_ = -1;
        timer_.start();
        return;
    }
    last_ = now;
}

void THeldPresses::DoubleClicked() {
    last_ = -1;
    timer_.stop();
}
