#include "events/call_events.h"

QString CallEventName(TCallEvent event) {
    switch (event) {
    case TCallEvent::Ringing:
        return QStringLiteral("ringing");
    case TCallEvent::Answered:
        return QStringLiteral("answered");
    case TCallEvent::Ended:
        return QStringLiteral("ended");
    case TCallEvent::Missed:
        return QStringLiteral("missed");
    }
    return {};
}

void TCallEventDeriver::Emit(QList<TCallFacts>& out, TCallEvent event) const {
    out.append({event, number_, name_, Line, incoming_ ? QStringLiteral("in") : QStringLiteral("out")});
}

void TCallEventDeriver::FlushRinging(QList<TCallFacts>& out) {
    if (!ringPending_) return;
    ringPending_ = false;
    Emit(out, TCallEvent::Ringing);
}

QList<TCallFacts> TCallEventDeriver::State(const QString& previous, const QString& state,
                                           const QString& number, const QString& name) {
    QList<TCallFacts> out;
    if (state == previous) return out;
    if (state == u"RNG") {
        if (phase_ == TPhase::Ringing) return out;
        if (phase_ == TPhase::Connected) Emit(out, TCallEvent::Ended);
        phase_ = TPhase::Ringing;
        incoming_ = true;
        if (!callerKnown_) {
            number_.clear();
            name_.clear();
        }
        ringPending_ = !callerKnown_;
        callerKnown_ = false;
        if (!ringPending_) Emit(out, TCallEvent::Ringing);
        return out;
    }
    callerKnown_ = false;
    if (state == u"CAL") {
        if (phase_ == TPhase::Connected) return out;
        if (phase_ == TPhase::Ringing) {
            FlushRinging(out);
        } else {
            incoming_ = false;
            number_ = number;
            name_ = name;
        }
        phase_ = TPhase::Connected;
        Emit(out, TCallEvent::Answered);
        return out;
    }
    if (state == u"REL") {
        if (phase_ == TPhase::Ringing) {
            FlushRinging(out);
            Emit(out, TCallEvent::Missed);
        } else if (phase_ == TPhase::Connected) {
            Emit(out, TCallEvent::Ended);
        }
        phase_ = TPhase::Idle;
        number_.clear();
        name_.clear();
        return out;
    }
    // Handset lifted, dialling, busy, waiting, error: a call of its own begins
    // or goes on. A connected call is over once the line dials or waits with
    // the handset lifted; a ringing call left for dialling was missed.
    const bool dialling = state == u"PCK" || state == u"DIA";
    if (phase_ == TPhase::Connected && dialling) {
        Emit(out, TCallEvent::Ended);
        phase_ = TPhase::Outgoing;
    } else if (phase_ == TPhase::Ringing && state == u"DIA") {
        FlushRinging(out);
        Emit(out, TCallEvent::Missed);
        phase_ = TPhase::Outgoing;
    } else if (phase_ == TPhase::Idle) {
        phase_ = TPhase::Outgoing;
    }
    return out;
}

QList<TCallFacts> TCallEventDeriver::Caller(const QString& number, const QString& name) {
    QList<TCallFacts> out;
    if (phase_ == TPhase::Ringing) {
        if (ringPending_ || number_.isEmpty()) {
            number_ = number;
            name_ = name;
        }
        FlushRinging(out);
    } else if (phase_ == TPhase::Idle) {
        // Named before the state: kept for the ringing that follows.
        number_ = number;
        name_ = name;
        callerKnown_ = true;
    }
    return out;
}

void TCallEventDeriver::Reset() {
    phase_ = TPhase::Idle;
    incoming_ = ringPending_ = callerKnown_ = false;
    number_.clear();
    name_.clear();
}
