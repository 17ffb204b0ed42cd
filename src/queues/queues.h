#pragma once

#include "queues/held_presses.h"
#include "queues/queue_list.h"

#include <QByteArray>
#include <QList>
#include <QObject>

class TDispatchTable;
class TTerminalSession;

// The line's queues in one session: the fronts (RING), helds (HOLD) and parks
// (PARK) lists, fed by the dispatch after the terminal, named by the
// terminal's rules, and their double clicks sent as the terminal's requests.
// Without widgets; the queue windows show the lists and hand over the clicks.
class TQueues : public QObject {
    Q_OBJECT
public:
    // Subscribes to the three element types; the subscriptions end with it.
    TQueues(TTerminalSession& terminal, TDispatchTable& dispatch, QObject* parent = nullptr);
    ~TQueues() override;

    TQueueList Fronts{TQueueKind::Fronts};
    TQueueList Helds{TQueueKind::Helds};
    TQueueList Parks{TQueueKind::Parks};
    // The helds list's own press counting.
    THeldPresses HeldPresses;

    TQueueList& List(TQueueKind kind);
    // One received element of the list's type.
    void Apply(TQueueKind kind, const QByteArray& text, const QByteArray& unit);
    // A double click on row of a list: its request sent. False when none went out.
    bool DoubleClick(TQueueKind kind, int row);

private:
    TTerminalSession& terminal_;
    TDispatchTable& dispatch_;
    QList<int> subscriptions_;
};
