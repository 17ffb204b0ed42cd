// The call model's queues: calls waiting at a busy line (RING), calls a
// line holds (HOLD), the exchange's nine park positions (PARK), and
// conferences of three.
#include "call_line.h"
#include "element_text.h"

using namespace Veld;
using namespace SimText;

namespace {
QByteArray PartyAtts(const TCallModel::TParty& p) {
    return Att("Cid", p.Number) + Att("PBXName", Esc(p.Name));
}
} // namespace

int TCallModel::PortIndex(const QByteArray& port) const {
    for (int i = 0; i < s_.Ports.size(); ++i)
        if (s_.Ports[i].Port == port) return i;
    return -1;
}

bool TCallModel::TrunkTaken(int port) const {
    const QByteArray& name = s_.Ports[port].Port;
    auto on = [&name](const TParty& p) { return p.Valid() && p.Line < 0 && p.Port == name; };
    for (const TParty& p : parks_)
        if (on(p)) return true;
    for (const TLine* l : lines_) {
        if (on(l->Conf)) return true;
        for (const QList<TParty>* q : {&l->Waiting, &l->Holds})
            for (const TParty& p : *q)
                if (on(p)) return true;
    }
    return false;
}

// --- the lists the sessions see ---

QByteArray TCallModel::RingList(int line) const {
    const TLine* l = At(line);
    const TSimPort& own = s_.Ports[line];
    auto call = [&](int pos, const TParty& p) -> QByteArray {
        return "<call" + Att("Pos", pos) + Att("Port", p.Port) + PartyAtts(p) + Att("Dest", own.Num) +
               Att("DestName", Esc(own.Name)) + " />";
    };
    const bool ringing = l->Incoming && l->Peer.Valid();
    if (!ringing && l->Waiting.isEmpty()) return Ans("RING", "END") + " />";
    // The opening unit carries no Pos: alone it starts the list.
    QByteArray list = Ans("RING", "ACT") + ">";
    if (ringing) list += call(0, l->Peer);
    for (int i = 0; i < l->Waiting.size(); ++i)
        list += call(i + 1, l->Waiting[i]);
    return list + "</ans>";
}

QByteArray TCallModel::HoldList(int line) const {
    const TLine* l = At(line);
    if (l->Holds.isEmpty()) return Ans("HOLD", "END") + " />";
    QByteArray list = Ans("HOLD", "ACT") + ">";
    for (int i = 0; i < l->Holds.size(); ++i)
        list += "<hold" + Att("Pos", i + 1) + PartyAtts(l->Holds[i]) + Att("Port", l->Holds[i].Port) + " />";
    return list + "</ans>";
}

QByteArray TCallModel::ParkList() const {
    QByteArray list = Ans("PARK", "ACT") + ">";
    bool any = false;
    for (int i = 0; i < kParks; ++i) {
        if (!parks_[size_t(i)].Valid()) continue;
        list += "<park" + Att("Pos", i + 1) + PartyAtts(parks_[size_t(i)]) + " />";
        any = true;
    }
    return any ? QByteArray(list + "</ans>") : QByteArray(Ans("PARK", "END") + " />");
}

void TCallModel::SendRingList(int line) {
    ToLine(line, RingList(line));
}
void TCallModel::SendHoldList(int line) {
    ToLine(line, HoldList(line));
}
void TCallModel::SendParkList() {
    ToLine(-1, ParkList());
}

// A new session learns the calls that wait for its line and the parks.
void TCallModel::DescribeQueues(int line, const std::function<void(const QByteArray&)>& reply) const {
    const TLine* l = At(line);
    if ((l->Incoming && l->Peer.Valid()) || !l->Waiting.isEmpty()) reply(RingList(line));
    if (!l->Holds.isEmpty()) reply(HoldList(line));
    for (const TParty& p : parks_)
        if (p.Valid()) return reply(ParkList());
}

// --- moving calls ---

QString TCallModel::Queue(int line, const TParty& caller) {
    TLine* l = At(line);
    if (l->Waiting.size() >= kWaiting) return QStringLiteral("queue full");
    l->Waiting.append(caller);
    SendRingList(line);
    return QStringLiteral("queued at %1").arg(l->Waiting.size());
}

void TCallModel::RingNextWaiting(int line) {
    TLine* l = At(line);
    if (!l || l->State != "REL" || l->Peer.Valid() || l->Waiting.isEmpty()) return;
    const TParty next = l->Waiting.takeFirst();
    l->Peer = next;
    l->Trunk = next.Line < 0 ? PortIndex(next.Port) : -1;
    l->Incoming = l->Inbound = true;
    l->Began = QDateTime::currentDateTime();
    SetState(line, "RNG");
    SendRingList(line);
}

// The line's current call leaves it without ending: to the line's holds, or
// to a park position. Internal parties wait.
bool TCallModel::Detach(int line, TParty& party) {
    TLine* l = At(line);
    if (!l->Connected || !l->Peer.Valid() || l->Held.Valid() || l->Conf.Valid()) return false;
    party = std::exchange(l->Peer, {});
    l->Connected = false;
    l->Trunk = -1;
    l->Tar = 0;
    l->Hfree = 0;
    l->Began = l->AnsweredAt = {};
    l->Inbound = false;
    StopTimers(*l);
    ToLine(line, Ans("CALL", "END") + " />");
    if (party.Line >= 0) SetState(party.Line, "WTG", 5);
    SetState(line, "REL");
    if (!l->Waiting.isEmpty()) QTimer::singleShot(0, this, [this, line] { RingNextWaiting(line); });
    return true;
}

QByteArray TCallModel::HoldCall(int line) {
    TLine* l = At(line);
    if (l->Holds.size() >= kHolds) return "FULL";
    TParty party;
    if (!Detach(line, party)) return "NOCALL";
    l->Holds.append(party);
    SendHoldList(line);
    SendStates(); // its trunk is still taken
    return "OK";
}

QByteArray TCallModel::ParkCall(int line, int pos) {
    if (pos < 1 || pos > kParks) return "BADPOS";
    if (parks_[size_t(pos - 1)].Valid()) return "BUSY";
    TParty party;
    if (!Detach(line, party)) return "NOCALL";
    parks_[size_t(pos - 1)] = party;
    SendParkList();
    SendStates();
    return "OK";
}

// A waiting, held or parked call comes to the line: what the line does is
// held when it is a call, else ended.
void TCallModel::Take(int line, const TParty& party) {
    TLine* l = At(line);
    if (l->Connected) {
        TParty current;
        if (Detach(line, current)) {
            l->Holds.append(current);
            SendHoldList(line);
        }
    }
    if (l->Incoming && l->Peer.Valid() && l->Peer.Line < 0) { // the caller ringing waits again
        l->Waiting.prepend(std::exchange(l->Peer, {}));
        l->Incoming = false;
        l->Trunk = -1;
        ToLine(line, Ans("RING", "END") + " />");
    }
    if (l->State != "REL") Release(line, true);
    l->Trunk = party.Line < 0 ? PortIndex(party.Port) : -1;
    l->Hfree = 1;
    l->Began = QDateTime::currentDateTime();
    Connect(line, party);
}

// A line ended its call: it is no longer a party anybody keeps.
void TCallModel::DropParty(int partyLine) {
    for (int i = 0; i < lines_.size(); ++i) {
        TLine* l = lines_[i];
        const qsizetype waiting = l->Waiting.removeIf([&](const TParty& p) { return p.Line == partyLine; });
        const qsizetype holds = l->Holds.removeIf([&](const TParty& p) { return p.Line == partyLine; });
        if (waiting) SendRingList(i);
        if (holds) SendHoldList(i);
    }
    bool parked = false;
    for (TParty& p : parks_)
        if (p.Valid() && p.Line == partyLine) p = {}, parked = true;
    if (parked) SendParkList();
}

int TCallModel::DropOutside(int line, int demoCall) {
    auto gone = [&](const TParty& p) {
        return p.Valid() && p.Line < 0 && (demoCall == 0 || p.Call == demoCall);
    };
    int n = 0;
    for (int i = 0; i < lines_.size(); ++i) {
        if (!At(i) || (line >= 0 && i != line)) continue;
        TLine* l = lines_[i];
        const qsizetype waiting = l->Waiting.removeIf(gone);
        const qsizetype holds = l->Holds.removeIf(gone);
        if (waiting) SendRingList(i);
        if (holds) SendHoldList(i);
        n += int(waiting + holds);
    }
    if (line >= 0) return n;
    bool parked = false;
    for (TParty& p : parks_)
        if (gone(p)) p = {}, parked = true, ++n;
    if (parked) SendParkList();
    return n;
}

// --- requests ---

void TCallModel::QueueRequest(int line, bool cmd, const QByteArray& unit,
                              const std::function<void(const QByteArray&)>& reply) {
    const QByteArray type = GetAttribute(unit, "Type");
    const QByteArray act = GetAttribute(unit, "Act");
    const QByteArray port = GetAttribute(unit, "Port");
    const int pos = GetIntAttribute(unit, "Pos");
    auto answer = [&](const QByteArray& ret) {
        QByteArray a = Ans(type.constData(), act.constData()) + Att("Ret", ret);
        if (type == "PARK") a += Att("Pos", pos);
        if (!port.isEmpty()) a += Att("Port", port);
        reply(a + " />");
    };
    if (act != "GET" && act != "SET") return answer("BADACT");
    if (!cmd) return answer("BADRIGHTS");
    TLine* l = At(line);
    // A line in a consultation or a conference takes no other call.
    if (act == "GET" && (l->Held.Valid() || l->Conf.Valid())) return answer("BUSY");
    if (type == "PARK") {
        if (act == "SET") return answer(ParkCall(line, pos));
        if (pos < 1 || pos > kParks) return answer("BADPOS");
        if (!parks_[size_t(pos - 1)].Valid()) return answer("EMPTY");
        const TParty party = std::exchange(parks_[size_t(pos - 1)], {});
        SendParkList();
        answer("OK");
        Take(line, party);
        return;
    }
    if (act == "SET") { // RING SET has no meaning; HOLD SET holds the call
        if (type == "RING") return answer("BADACT");
        return answer(HoldCall(line));
    }
    if (type == "RING") {
        if (l->Incoming && l->Peer.Valid() && l->Peer.Port == port) {
            answer("OK");
            Answer(line);
            return;
        }
        const qsizetype i = std::find_if(l->Waiting.begin(), l->Waiting.end(),
                                         [&](const TParty& p) { return p.Port == port; }) -
                            l->Waiting.begin();
        if (i >= l->Waiting.size()) return answer("NOCALL");
        const TParty party = l->Waiting.takeAt(i);
        answer("OK");
        Take(line, party);
        SendRingList(line);
        return;
    }
    const qsizetype i =
        std::find_if(l->Holds.begin(), l->Holds.end(), [&](const TParty& p) { return p.Port == port; }) -
        l->Holds.begin();
    if (i >= l->Holds.size()) return answer("NOCALL");
    const TParty party = l->Holds.takeAt(i);
    answer("OK");
    Take(line, party);
    SendHoldList(line);
}

// --- conferences ---

void TCallModel::Conference(int line) {
    TLine* l = At(line);
    if (!l->Connected || !l->Peer.Valid() || !l->Held.Valid() || l->Conf.Valid()) return;
    l->Conf = std::exchange(l->Held, {});
    if (l->Conf.Line >= 0) {
        TLine* t = At(l->Conf.Line);
        t->Peer = PartyOf(line);
        t->Connected = true;
        SetState(l->Conf.Line, "CAL");
        SendPartyList(l->Conf.Line, "CALL", PartyOf(line));
    }
    ToLine(line, Ans("CALL", "ACT") + ">" + "<party" + PartyAtts(l->Peer) + Att("Port", l->Peer.Port) +
                     " />" + "<party" + PartyAtts(l->Conf) + Att("Port", l->Conf.Port) + " />" + "</ans>");
    SetState(line, "CAL");
}

bool TCallModel::ConferenceDigit(int line, char c) {
    TLine* l = At(line);
    if (c == 'F' && l->Connected && l->Held.Valid() && !l->Conf.Valid()) {
        l->ConfDialling = true;
        l->ConfDigits.clear();
        return true;
    }
    if (!l->ConfDialling) return false;
    l->ConfDigits += c;
    if (l->ConfDigits == s_.Calls.Conference) {
        l->ConfDialling = false;
        Conference(line);
    } else if (!s_.Calls.Conference.startsWith(l->ConfDigits)) {
        l->ConfDialling = false;
    }
    return true;
}

// One of a conference's parties left: the host goes on with the other.
void TCallModel::LeaveConference(int host, int member) {
    TLine* h = At(host);
    if (h->Peer.Line == member)
        h->Peer = std::exchange(h->Conf, {});
    else if (h->Conf.Line == member)
        h->Conf = {};
    else
        return;
    SendPartyList(host, "CALL", h->Peer);
    SendStates();
}
