#include "common/turn_steps.h"

#include <utility>

TTurnSteps::TTurnSteps() {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { RunNext(); });
}

void TTurnSteps::Add(std::function<void()> step) {
    steps_.push_back(std::move(step));
    if (!timer_.isActive()) timer_.start();
}

void TTurnSteps::Clear() {
    steps_.clear();
    timer_.stop();
}

void TTurnSteps::RunNext() {
    if (steps_.empty()) return;
    // Taken out first: the step may add steps or clear the rest.
    std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    if (!steps_.empty()) timer_.start();
    step();
}
