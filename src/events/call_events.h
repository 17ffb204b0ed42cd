#pragma once

#include <QList>
#include <QString>

enum class TCallEvent { Ringing, Answered, Ended, Missed };

// "ringing", "answered", "ended", "missed": the event's name for hooks and settings.
QString CallEventName(TCallEvent event);

// One event with what is known of its call.
struct TCallFacts {
    TCallEvent Event = TCallEvent::Ringing;
    QString Number;    // the other party's
    QString Name;      // the other party's, as shown
    QString Line;      // the own line
    QString Direction; // "in" or "out"
    bool operator==(const TCallFacts&) const = default;
};

// Turns the line's call states into call events. The exchange reports the
// state before it names the caller, so a ringing call is told once its
// caller is known (or the state moves on without one).
class TCallEventDeriver {
public:
    QString Line;

    // A STATE: the state before and now; number and name are the party the
    // call display shows, used for a call made from here.
    QList<TCallFacts> State(const QString& previous, const QString& state, const QString& number,
                            const QString& name);
    // The caller ringing at this line (a RING at position 0).
    QList<TCallFacts> Caller(const QString& number, const QString& name);
    // The session closed: the call is forgotten without an event.
    void Reset();

private:
    enum class TPhase { Idle, Ringing, Outgoing, Connected };
    void Emit(QList<TCallFacts>& out, TCallEvent event) const;
    void FlushRinging(QList<TCallFacts>& out);
    TPhase phase_ = TPhase::Idle;
    bool incoming_ = false;
    bool ringPending_ = false; // ringing not told yet: no caller so far
    bool callerKnown_ = false; // a RING named a caller before the STATE came
    QString number_, name_;
};
