#pragma once

#include "queues/queue_list.h"

#include <QWidget>

class QListView;
class TQueues;

// A queue window: one list over its queue's model. A double click hands the
// row to the queues, which send the request; nothing else is kept here but
// the list selection while the window is inactive.
class TFQueue : public QWidget {
    Q_OBJECT
public:
    TFQueue(TQueues& queues, TQueueKind kind, QWidget* parent);

    QListView* ListBox1 = nullptr;
    TQueueKind Kind() const { return kind_; }
    // Caption and controls in the language of the run.
    void Translate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TQueues& queues_;
    const TQueueKind kind_;
    int remembered_ = -1; // the selection while the window is inactive
};

// Calls ringing in the line's queue.
class TFFront final : public TFQueue {
    Q_OBJECT
public:
    TFFront(TQueues& queues, QWidget* parent);
    ~TFFront() override;
};

// The line's held calls; two quick presses anywhere hold the current call.
class TFHold final : public TFQueue {
    Q_OBJECT
public:
    TFHold(TQueues& queues, QWidget* parent);
    ~TFHold() override;
};

// The exchange's nine park positions.
class TFPark final : public TFQueue {
    Q_OBJECT
public:
    TFPark(TQueues& queues, QWidget* parent);
    ~TFPark() override;
};

extern TFFront* FFront;
extern TFHold* FHold;
extern TFPark* FPark;
