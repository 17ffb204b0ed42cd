#pragma once

#include <QObject>
#include <QTimer>

// The helds list counts its own presses: two presses within the double-click
// interval, wherever they fall in the list, ask to hold the current call. The
// hold waits one interval after the second press, so that a press that turns
// out to begin a real double click (DoubleClicked) sends nothing.
class THeldPresses : public QObject {
    Q_OBJECT
public:
    explicit THeldPresses(QObject* parent = nullptr);

    // The platform's double-click interval, in milliseconds.
    void SetInterval(int ms);
    int Interval() const { return interval_; }
    // A mouse press in the list at now (the event's time stamp, in milliseconds).
    void Press(qint64 now);
    // The list's own double click: no hold follows the presses before it.
    void DoubleClicked();
    bool HoldPending() const { return timer_.isActive(); }

signals:
    // Two presses close together, with no double click after them.
    void holdRequested();

private:
    int interval_ = 400;
    qint64 last_ = -1; // the press that may begin a pair; -1 none
    QTimer timer_;
};
