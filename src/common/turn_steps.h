#pragma once

#include <QTimer>

#include <deque>
#include <functional>

// Work cut into steps that run one per event-loop turn, in the order added,
// so that what comes in between (the link, input, painting) is never held
// for all of them. Clear() drops the steps not yet run.
class TTurnSteps {
public:
    TTurnSteps();

    void Add(std::function<void()> step);
    void Clear();
    bool Pending() const { return !steps_.empty(); }

private:
    void RunNext();
    QTimer timer_;
    std::deque<std::function<void()>> steps_;
};
