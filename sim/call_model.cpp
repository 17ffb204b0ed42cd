#include "call_model.h"

#include "call_line.h"

#include "element_text.h"
#include "link/codec.h"
#include "platform/code_page.h"

#include <QTimer>

using namespace Veld;
using namespace SimText;

namespace {
QByteArray Hex2(int v) {
    return QByteArray::number(v & 0xFF, 16).rightJustified(2, '0').toUpper();
}
bool IsDialChar(char c) {
    return (c >= '0' && c <= '9') || c == '*' || c == '#';
}
} // namespace

TCallModel::TCallModel(TScenario& scenario, QObject* parent) : QObject(parent), s_(scenario) {
    for (int i = 0; i < s_.Ports.size(); ++i) {
        auto* l = new TLine;
        l->DialTimer.setSingleShot(true);
        l->AnswerTimer.setSingleShot(true);
        connect(&l->DialTimer, &QTimer::timeout, this, [this, i] { DialComplete(i); });
        connect(&l->AnswerTimer, &QTimer::timeout, this, [this, i] { AnswerOutside(i); });
        connect(&l->TariffTimer, &QTimer::timeout, this, [this, i] { TariffPulse(i); });
        lines_.append(l);
    }
    while (s_.Lines.size() < s_.Ports.size())
        s_.Lines.append(TSimLineSettings{});
}

TCallModel::~TCallModel() {
    qDeleteAll(lines_);
}

TCallModel::TLine* TCallModel::At(int line) const {
    return line >= 0 && line < lines_.size() && s_.Ports[line].Port.startsWith("IL") ? lines_[line] : nullptr;
}

QByteArray TCallModel::State(int line) const {
    const TLine* l = At(line);
    return l ? l->State : QByteArray();
}

int TCallModel::FreeTrunk() const {
    for (int i = 0; i < s_.Ports.size(); ++i) {
        if (!s_.Ports[i].Port.startsWith("CO")) continue;
        bool used = false;
        for (const TLine* o : lines_)
            used |= o->Trunk == i;
        if (!used && !TrunkTaken(i)) return i;
    }
    return -1;
}

int TCallModel::LineOfNumber(const QByteArray& num) const {
    const TSimPort* p = s_.FindLine(num);
    return p ? int(p - s_.Ports.constData()) : -1;
}

QByteArray TCallModel::Ans(const char* type, const char* act) const {
    QByteArray a = QByteArray("<ans Type=\"") + type + "\"";
    if (act) a += Att("Act", act);
    return a;
}

TCallModel::TParty TCallModel::PartyOf(int line) const {
    const TSimPort& p = s_.Ports[line];
    return {line, p.Num, p.Name, p.Port};
}

// --- requests ---

QByteArray TCallModel::Value(const QByteArray& unit, const char* name) {
    QByteArray v = GetAttribute(unit, QByteArrayView(name));
    return v.replace("&#34;", "\"").replace("&#60;", "<").replace("&#62;", ">");
}

void TCallModel::Request(int line, bool cmd, const QByteArray& unit,
                         const std::function<void(const QByteArray&)>& reply) {
    if (!At(line)) return;
    const QByteArray type = GetAttribute(unit, "Type");
    const QByteArray act = GetAttribute(unit, "Act");
    TSimLineSettings& ls = s_.Lines[line];
    auto refused = [&](const QByteArray& body) {
        if (act != "SET" || cmd) return false;
        reply(Ans(type.constData(), "SET") + Att("Ret", "BADRIGHTS") + body);
        return true;
    };
    if (type == "COMM") {
        if (cmd) Comm(line, act, unit);
    } else if (type == "SYSINFO") {
        if (refused(SysInfoBody(line))) return;
        if (act == "SET") {
            ls.Dss = GetAttribute(unit, "Dss");
            ls.Flg = GetAttribute(unit, "Flg");
            ls.Tones = GetAttribute(unit, "Tones");
            for (auto [name, value] : {std::pair{"Key", &ls.Key},
                                       {"LCD", &ls.LCD},
                                       {"SPK", &ls.SPK},
                                       {"Ringer", &ls.Ringer},
                                       {"Head", &ls.Head},
                                       {"Hand", &ls.Hand}}) {
                const int v = GetIntAttribute(unit, name);
                if (v >= 0) *value = v;
            }
            ToLine(line, Ans("SYSINFO", "CHG") + SysInfoBody(line));
        } else if (act == "GET") {
            reply(Ans("SYSINFO", "GET") + SysInfoBody(line, shorts_.Bitmaps(line)));
        }
    } else if (type == "RING" || type == "HOLD" || type == "PARK") {
        QueueRequest(line, cmd, unit, reply);
    } else if (type == "SHORT" || type == "MEM") {
        shorts_.Request(line, cmd, unit, reply,
                        [this](int l, const QByteArray& bitmaps) { AnnounceSysInfo(l, bitmaps); });
    } else if (type == "SYSLED" && act == "GET") {
        SendLed(line);
    } else if (type == "DN" && act == "GET") {
        const int g = s_.Ports[line].Grp;
        if (g == 1 || g == 2)
            reply(Ans("DN", "GET") + Att("Grp", g) + Att("State", QByteArray(1, groupMode_[g - 1])) + " />");
    } else if (type == "PARAM" && GetAttribute(unit, "What") == "IL-FORW") {
        if (refused(ForwardingBody(line))) return;
        if (act == "SET") {
            for (auto [name, value] : {std::pair{"CFU", &ls.CFU},
                                       {"CFB", &ls.CFB},
                                       {"CFN", &ls.CFN},
                                       {"Follow", &ls.Follow},
                                       {"BabyDest", &ls.BabyDest},
                                       {"ExtDest", &ls.ExtDest}})
                if (Contains(unit, QByteArray(QByteArray(name) + "=\""))) *value = GetAttribute(unit, name);
            ToLine(line, Ans("PARAM", "CHG") + ForwardingBody(line));
        } else if (act == "GET") {
            reply(Ans("PARAM", "GET") + ForwardingBody(line));
        }
    } else if (type == "ME") {
        if (refused(MobilityBody(line))) return;
        if (act == "SET") {
            ls.MeText = Value(unit, "Text");
            ls.MeCall = GetAttribute(unit, "Call");
            ls.MeBits = GetAttribute(unit, "Bits");
            ls.MeNum = GetAttribute(unit, "Num");
            ls.MeDay = std::max(0, GetIntAttribute(unit, "Day"));
            ls.MeNight = std::max(0, GetIntAttribute(unit, "Night"));
            ToLine(line, Ans("ME", "CHG") + MobilityBody(line));
            shorts_.MeChanged(line,
                              [this](int l, const QByteArray& bitmaps) { AnnounceSysInfo(l, bitmaps); });
        } else if (act == "GET") {
            reply(Ans("ME", "GET") + MobilityBody(line));
        }
    }
}

QByteArray TCallModel::SysInfoBody(int line, const QByteArray& extra) const {
    const TSimLineSettings& ls = s_.Lines[line];
    // Dsc goes out as it is, in the code page, as the client reads it.
    return Att("Dss", ls.Dss) + Att("Flg", ls.Flg) + Att("Key", ls.Key) + Att("LCD", ls.LCD) +
           Att("SPK", ls.SPK) + Att("Ringer", ls.Ringer) + Att("Head", ls.Head) + Att("Hand", ls.Hand) +
           Att("Tones", ls.Tones) + Att("Dsc", s_.Ports[line].Dsc) + extra + " />";
}

QByteArray TCallModel::ForwardingBody(int line) const {
    const TSimLineSettings& ls = s_.Lines[line];
    return Att("What", "IL-FORW") + Att("CFU", ls.CFU) + Att("CFB", ls.CFB) + Att("BabyDest", ls.BabyDest) +
           Att("ExtDest", ls.ExtDest) + Att("Follow", ls.Follow) + Att("CFN", ls.CFN) + " />";
}

QByteArray TCallModel::MobilityBody(int line) const {
    const TSimLineSettings& ls = s_.Lines[line];
    return Att("Text", Esc(ls.MeText)) + Att("Call", ls.MeCall) + Att("Night", ls.MeNight) +
           Att("Day", ls.MeDay) + Att("Bits", ls.MeBits) + Att("Num", ls.MeNum) +
           Att("Trks", s_.Calls.Trunks) + shorts_.MeAttributes(line) + " />";
}

void TCallModel::AnnounceSysInfo(int line, const QByteArray& extra) {
    if (At(line)) ToLine(line, Ans("SYSINFO", "CHG") + SysInfoBody(line, extra));
}

QString TCallModel::FillShorts(int line) {
    if (!At(line)) return QStringLiteral("no line");
    QByteArray bitmaps;
    const int n = shorts_.FillAll(line, bitmaps);
    AnnounceSysInfo(line, bitmaps);
    return QStringLiteral("short numbers: %1 made up").arg(n);
}

void TCallModel::Describe(int line, const std::function<void(const QByteArray&)>& reply) const {
    if (!At(line)) return;
    reply(StateElement(line));
    reply(Ans("STATES", nullptr) + Att("States", StatesText()) + " />");
    DescribeQueues(line, reply);
}

void TCallModel::Comm(int line, const QByteArray& act, const QByteArray& unit) {
    TLine* l = At(line);
    const QByteArray state = GetAttribute(unit, "State");
    if (act == "SPK" || act == "SPEAKER") {
        const bool idle = l->State == "REL" || (l->State == "RNG" && l->Incoming);
        if (state == "1" || (state.isEmpty() && idle))
            OffHook(line);
        else
            OnHook(line);
    } else if (act == "DIAL") {
        Digits(line, GetAttribute(unit, "Num"));
    } else if (act == "CANC") {
        if (l->Held.Valid() && !l->Connected) {
            const TParty held = std::exchange(l->Held, {});
            const int trunk = l->Trunk;
            Release(line, true);
            OffHook(line);
            if (held.Line < 0) l->Trunk = trunk;
            Connect(line, held);
        } else if (l->State == "REL") {
            ToLine(line, Ans("INF", "KEY") + Att("Key", "CNC") + " />");
        } else {
            Release(line, true);
        }
    } else if (act == "TRF") {
        Flash(line);
    } else if (act == "MUTE") {
        l->Mic = l->Mic ? 0 : 1;
        SetState(line, l->State, l->Status);
    } else if (act == "REDIAL") {
        if (!l->LastDialled.isEmpty() && l->State == "REL") Digits(line, l->LastDialled);
    } else if (act == "DND") {
        TSimLineSettings& ls = s_.Lines[line];
        QByteArrayList flags = ls.Flg.split('-');
        flags.removeAll(QByteArray());
        if (flags.removeAll("DND") == 0) flags.append("DND");
        ls.Flg = flags.join('-');
        ToLine(line, Ans("SYSINFO", "CHG") + SysInfoBody(line));
        SendLed(line);
    } else if (act == "PARK") {
        for (int pos = 1; pos <= kParks; ++pos)
            if (!parks_[size_t(pos - 1)].Valid()) {
                ParkCall(line, pos);
                break;
            }
    } else if (act == "CONF") {
        Conference(line);
    } else if (act == "SHORT" || act == "MEM") {
        const QByteArray number = shorts_.DialString(line, act == "MEM", GetIntAttribute(unit, "Num"));
        if (!number.isEmpty() && l->State == "REL") Digits(line, number);
    } else if (act.startsWith("DSS")) {
        const std::optional<int> key = ParseDecimal(act.mid(3));
        if (key) Dss(line, *key);
    }
}

// --- the call flow ---

void TCallModel::OffHook(int line) {
    TLine* l = At(line);
    if (l->State == "RNG" && l->Incoming) {
        Answer(line);
    } else if (l->State == "REL") {
        l->Digits.clear();
        l->Outside = false;
        l->Hfree = 1;
        SetState(line, "PCK");
    }
}

void TCallModel::OnHook(int line) {
    TLine* l = At(line);
    if (l->State == "REL") return;
    if (l->Held.Valid() && l->Peer.Valid()) { // hanging up during a transfer hands the call over
        const TParty held = std::exchange(l->Held, {});
        const TParty target = l->Peer;
        const bool answered = l->Connected;
        const int trunk = l->Trunk; // an outside party keeps its trunk
        Release(line, false);
        if (held.Line < 0 && target.Line >= 0) At(target.Line)->Trunk = trunk;
        if (target.Line < 0 && held.Line >= 0) At(held.Line)->Trunk = trunk;
        if (target.Line >= 0 && !answered) {
            TLine* t = At(target.Line);
            t->Peer = held;
            SendRingList(target.Line);
            if (held.Line >= 0) {
                TLine* h = At(held.Line);
                h->Peer = target;
                h->Connected = false;
                ToLine(held.Line, Ans("CALL", "END") + " />");
                SendPartyList(held.Line, "DIAL", target);
                SetState(held.Line, "DIA");
            }
        } else if (target.Line >= 0) {
            Connect(target.Line, held);
        } else if (held.Line >= 0) {
            Connect(held.Line, target);
        }
        return;
    }
    Release(line, true);
}

void TCallModel::Digits(int line, const QByteArray& digits) {
    for (const char c : digits) {
        TLine* l = At(line);
        if (ConferenceDigit(line, c)) continue;
        if (c == 'F') {
            Flash(line);
            continue;
        }
        if (!IsDialChar(c)) continue;
        if (l->State == "REL") OffHook(line);
        if (l->State == "CAL") { // tones in a call
            ToLine(line, Ans("INF", "KEY") + Att("Key", QByteArray(1, c)) + " />");
            continue;
        }
        if ((l->State != "PCK" && l->State != "DIA") || l->Peer.Valid()) continue;
        l->Digits += c;
        ToLine(line, Ans("INF", "KEY") + Att("Key", QByteArray(1, c)) + " />");
        if (l->State != "DIA") SetState(line, "DIA");
        if (!l->Outside && l->Digits == s_.Calls.ToPSTN) l->Outside = true;
        if (l->Outside) {
            if (s_.Calls.DialTimeout > 0) l->DialTimer.start(s_.Calls.DialTimeout);
            continue;
        }
        const int target = LineOfNumber(l->Digits);
        if (target >= 0) {
            CallLine(line, target);
            continue;
        }
        bool prefix = false;
        for (const TSimPort& p : s_.Ports)
            prefix |= p.Port.startsWith("IL") && p.Num.startsWith(l->Digits);
        if (!prefix) SetState(line, "ERR");
    }
}

void TCallModel::DialComplete(int line) {
    TLine* l = At(line);
    if (!l || !l->Outside || l->Peer.Valid() || l->State != "DIA") return;
    const QByteArray number = l->Digits.mid(s_.Calls.ToPSTN.size());
    if (number.isEmpty())
        SetState(line, "ERR");
    else
        CallOutside(line, number);
}

void TCallModel::CallLine(int line, int target) {
    TLine* l = At(line);
    TLine* t = At(target);
    l->LastDialled = l->Digits;
    if (target == line || !t || t->State != "REL") {
        SetState(line, "BUS");
        return;
    }
    l->Peer = PartyOf(target);
    l->Connected = false;
    t->Peer = PartyOf(line);
    t->Incoming = t->Inbound = true;
    l->Began = t->Began = QDateTime::currentDateTime();
    SendPartyList(line, "DIAL", l->Peer);
    SetState(target, "RNG");
    SendRingList(target);
    SendStates();
}

void TCallModel::CallOutside(int line, const QByteArray& number) {
    TLine* l = At(line);
    l->LastDialled = l->Digits;
    const int trunk = FreeTrunk();
    if (trunk < 0) {
        SetState(line, "BUS");
        return;
    }
    l->Trunk = trunk;
    l->Peer = {-1, number, QByteArray(), s_.Ports[trunk].Port};
    l->Connected = false;
    l->Began = QDateTime::currentDateTime();
    SendPartyList(line, "DIAL", l->Peer);
    SendStates();
    if (s_.Calls.AnswerDelay > 0) l->AnswerTimer.start(s_.Calls.AnswerDelay);
}

QString TCallModel::AnswerOutside(int line) {
    int n = 0;
    for (int i = 0; i < lines_.size(); ++i) {
        TLine* l = At(i);
        if (!l || (line >= 0 && i != line)) continue;
        if (l->Peer.Valid() && l->Peer.Line < 0 && !l->Connected && !l->Incoming) {
            Connect(i, l->Peer);
            ++n;
        }
    }
    return QStringLiteral("answered %1").arg(n);
}

void TCallModel::Answer(int line) {
    TLine* l = At(line);
    if (!l->Incoming || !l->Peer.Valid()) return;
    l->Hfree = 1;
    Connect(line, l->Peer);
}

void TCallModel::Connect(int a, const TParty& other) {
    auto one = [this](int line, const TParty& party) {
        TLine* l = At(line);
        l->AnswerTimer.stop();
        l->DialTimer.stop();
        ToLine(line, Ans(l->Incoming ? "RING" : "DIAL", "END") + " />");
        if (!l->Waiting.isEmpty()) SendRingList(line); // the others still wait
        l->Incoming = false;
        l->Peer = party;
        l->Connected = true;
        if (!l->AnsweredAt.isValid()) l->AnsweredAt = QDateTime::currentDateTime();
        SetState(line, "CAL");
        SendPartyList(line, "CALL", party);
        if (party.Line < 0 && s_.Calls.TariffPulse > 0 && WantsTariff && WantsTariff(line)) {
            l->Tar = 0;
            l->TariffTimer.start(s_.Calls.TariffPulse);
        }
    };
    one(a, other);
    if (other.Line >= 0 && At(other.Line)) one(other.Line, PartyOf(a));
    SendStates();
}

void TCallModel::StopTimers(TLine& l) {
    l.DialTimer.stop();
    l.AnswerTimer.stop();
    l.TariffTimer.stop();
}

void TCallModel::Release(int line, bool notifyPeer) {
    TLine* l = At(line);
    const TParty peer = std::exchange(l->Peer, {});
    const TParty held = std::exchange(l->Held, {});
    const TParty conf = std::exchange(l->Conf, {});
    const bool connected = l->Connected, incoming = l->Incoming;
    DropParty(line);
    l->ConfDialling = false;
    if (peer.Valid() && CallEnded) {
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime began = l->Began.isValid() ? l->Began : now;
        const QDateTime answered = l->AnsweredAt.isValid() ? l->AnsweredAt : now;
        CallEnded({line, peer, l->Inbound, l->AnsweredAt.isValid(), began, int(began.secsTo(answered)),
                   l->AnsweredAt.isValid() ? int(answered.secsTo(now)) : 0, l->Tar});
    }
    l->Inbound = false;
    l->Began = l->AnsweredAt = {};
    StopTimers(*l);
    l->Connected = l->Incoming = l->Outside = false;
    l->Trunk = -1;
    l->Digits.clear();
    l->Hfree = 0;
    l->Mic = 0; // the microphone is on again for the next call
    if (connected)
        ToLine(line, Ans("CALL", "END") + " />");
    else if (incoming)
        ToLine(line, Ans("RING", "END") + " />");
    else if (peer.Valid())
        ToLine(line, Ans("DIAL", "END") + " />");
    SetState(line, "REL");
    // A caller waiting rings next, once this change is told.
    if (!l->Waiting.isEmpty()) QTimer::singleShot(0, this, [this, line] { RingNextWaiting(line); });
    if (!notifyPeer) return;
    if (peer.Line >= 0 && At(peer.Line) && At(peer.Line)->Conf.Valid())
        LeaveConference(peer.Line, line);
    else if (peer.Line >= 0 && At(peer.Line) && At(peer.Line)->Peer.Line == line)
        Release(peer.Line, false);
    if (conf.Line >= 0 && At(conf.Line) && At(conf.Line)->Peer.Line == line) Release(conf.Line, false);
    if (held.Line >= 0 && At(held.Line)) Release(held.Line, false);
}

void TCallModel::Flash(int line) {
    TLine* l = At(line);
    if (!l->Connected || !l->Peer.Valid() || l->Held.Valid()) return;
    l->Held = std::exchange(l->Peer, {});
    l->Connected = false;
    l->TariffTimer.stop();
    l->Digits.clear();
    l->Outside = false;
    ToLine(line, Ans("CALL", "END") + " />");
    if (l->Held.Line >= 0) SetState(l->Held.Line, "WTG", 5);
    SetState(line, "DIA");
}

void TCallModel::Dss(int line, int key) {
    const QByteArray& dss = s_.Lines[line].Dss;
    if (key < 0 || 4 * key + 4 > dss.size()) return;
    bool ok1 = false, ok2 = false;
    const int kind = dss.mid(4 * key, 2).toInt(&ok1, 16);
    const int param = dss.mid(4 * key + 2, 2).toInt(&ok2, 16);
    if (!ok1 || !ok2) return;
    TLine* l = At(line);
    if (kind == 2 && param == 2) {
        Comm(line, "DND", {});
        return;
    }
    if (kind != 1 || param == 0xFF) return;
    if ((param & 0x80) == 0) { // an extension line
        int target = -1;
        for (int i = 0; i < s_.Ports.size(); ++i)
            if (s_.Ports[i].Port.startsWith("IL") && s_.Ports[i].Port.mid(2).toInt() - 1 == param) target = i;
        if (target < 0) return;
        if (l->Connected) Flash(line);
        if (l->State == "REL") OffHook(line);
        if ((l->State == "PCK" || l->State == "DIA") && !l->Peer.Valid()) {
            l->Digits = s_.Ports[target].Num;
            CallLine(line, target);
        }
    } else if ((param & 0xE0) == 0x80 && l->State == "REL") { // a trunk
        Digits(line, s_.Calls.ToPSTN);
    }
}

QString TCallModel::Ring(const QByteArray& lineNum, const QByteArray& number, const QByteArray& name) {
    const int line = LineOfNumber(lineNum);
    TLine* l = At(line);
    if (!l) return QStringLiteral("no line ") + QString::fromLatin1(lineNum);
    const int trunk = FreeTrunk();
    if (trunk < 0) return QStringLiteral("no free trunk");
    // A busy line keeps the caller waiting.
    if (l->State != "REL" || !l->Waiting.isEmpty())
        return Queue(line, {-1, number, name, s_.Ports[trunk].Port});
    l->Trunk = trunk;
    l->Peer = {-1, number, name, s_.Ports[trunk].Port};
    l->Incoming = l->Inbound = true;
    l->Began = QDateTime::currentDateTime();
    SetState(line, "RNG");
    SendRingList(line);
    return QStringLiteral("ringing ") + QString::fromLatin1(lineNum);
}

QString TCallModel::HangupOutside(int line) {
    int n = 0;
    for (int i = 0; i < lines_.size(); ++i) {
        TLine* l = At(i);
        if (!l || (line >= 0 && i != line)) continue;
        if (l->Peer.Valid() && l->Peer.Line < 0) {
            Release(i, true);
            ++n;
        } else if (l->Held.Line < 0 && l->Held.Valid()) {
            l->Held = {};
            ++n;
        }
    }
    n += DropOutside(line, 0);
    return QStringLiteral("hung up %1").arg(n);
}

QString TCallModel::TariffPulse(int line) {
    int n = 0;
    for (int i = 0; i < lines_.size(); ++i) {
        TLine* l = At(i);
        if (!l || (line >= 0 && i != line)) continue;
        if (!l->Connected || l->Peer.Line >= 0 || !WantsTariff || !WantsTariff(i)) continue;
        l->Tar += s_.Calls.TariffStep;
        ToLine(i, Ans("INF", "TARIMPULS") + Att("Tar", l->Tar) + " />");
        ++n;
    }
    return QStringLiteral("pulses %1").arg(n);
}

QString TCallModel::SetGroupMode(int grp, char mode) {
    if ((grp != 1 && grp != 2) || (mode != 'D' && mode != 'N')) return QStringLiteral("dn <1|2> <D|N>");
    groupMode_[grp - 1] = mode;
    for (int i = 0; i < s_.Ports.size(); ++i)
        if (At(i) && s_.Ports[i].Grp == grp)
            ToLine(i, Ans("DN", "CHG") + Att("Grp", grp) + Att("State", QByteArray(1, mode)) + " />");
    return QStringLiteral("group %1 %2").arg(grp).arg(QChar::fromLatin1(mode));
}

// --- what the sessions see ---

void TCallModel::SetState(int line, const QByteArray& state, int status) {
    TLine* l = At(line);
    l->State = state;
    l->Status = status;
    ToLine(line, StateElement(line));
    SendLed(line);
    SendStates();
}

QByteArray TCallModel::StateElement(int line) const {
    const TLine* l = At(line);
    return Ans("STATE", nullptr) + Att("State", l->State) + Att("Status", l->Status) +
           Att("Hfree", l->Hfree) + Att("Mic", l->Mic) + Att("Menu", 0) + " />";
}

void TCallModel::SendPartyList(int line, const char* type, const TParty& p) {
    ToLine(line, Ans(type, "ACT") + ">" + "<party" + Att("Cid", p.Number) + Att("PBXName", Esc(p.Name)) +
                     Att("Port", p.Port) + " />" + "</ans>");
}

void TCallModel::SendLed(int line) {
    const TLine* l = At(line);
    // The cadences of the lamps of functions 23, 26, 28, 32, 0, 21, 22 and 24,
    // in that order. This exchange drives two of them: function 21 is the line
    // key (fast while ringing, slow while dialling, steady in a call) and 22
    // the hold key. The do-not-disturb lamp is function 2, which follows the
    // DND flag of the line's settings.
    QByteArray call = "OFF";
    if (l->State == "RNG")
        call = "GF";
    else if (l->State == "CAL")
        call = "GON";
    else if (l->State == "DIA" || l->State == "PCK")
        call = "GS";
    const QByteArray hold = l->Held.Valid() ? "RS" : "OFF";
    const QByteArray cad = "OFF-OFF-OFF-OFF-OFF-" + call + "-" + hold + "-OFF";
    ToLine(line, Ans("SYSLED", "CHG") + Att("Cad", cad) + " />");
}

QByteArray TCallModel::StatesText() const {
    QByteArray text;
    for (int i = 0; i < s_.Ports.size(); ++i) {
        int s0 = 0, s1 = 0xFF;
        if (const TLine* l = At(i)) {
            const int peer = l->Peer.Line;
            if (l->State == "RNG")
                s0 = 1, s1 = peer;
            else if (l->State == "CAL")
                s0 = 2, s1 = peer;
            else if (l->State == "PCK" || l->State == "DIA")
                s0 = 5, s1 = peer;
            else if (l->State == "BUS" || l->State == "ERR")
                s0 = 7;
            else if (l->State == "WTG")
                s0 = 14;
        } else {
            for (int j = 0; j < lines_.size(); ++j)
                if (lines_[j]->Trunk == i) s0 = lines_[j]->Connected ? 2 : 5, s1 = j;
            if (s0 == 0 && TrunkTaken(i)) s0 = 14; // its call waits, held or parked
        }
        text += Hex2(s0) + Hex2(s1) + "0000";
    }
    return text;
}

void TCallModel::SendStates() {
    ToLine(-1, Ans("STATES", nullptr) + Att("States", StatesText()) + " />");
}

void TCallModel::StartDemo() {
    if (demo_ || s_.Calls.DemoEvery <= 0) return;
    demo_ = new QTimer(this);
    demo_->setInterval(s_.Calls.DemoEvery);
    connect(demo_, &QTimer::timeout, this, [this] {
        const int line = LineOfNumber(s_.Calls.DemoLine);
        if (!At(line) || At(line)->State != "REL") return;
        QPair<QByteArray, QByteArray> caller{"0601234567", "Alpha"};
        if (!s_.Calls.DemoCallers.isEmpty())
            caller = s_.Calls.DemoCallers[demoNext_++ % s_.Calls.DemoCallers.size()];
        Ring(s_.Calls.DemoLine, caller.first, caller.second);
        if (At(line)->State != "RNG") return;
        // Nobody answers: the caller gives up; answered: the caller hangs up
        // later. Each timer ends this call only, wherever it went.
        const int id = ++demoCalls_;
        At(line)->Peer.Call = id;
        QTimer::singleShot(s_.Calls.DemoGiveUp, this, [this, id] { EndDemoCall(id, false); });
        QTimer::singleShot(s_.Calls.DemoHangUp, this, [this, id] { EndDemoCall(id, true); });
    });
    demo_->start();
}

void TCallModel::EndDemoCall(int id, bool whenConnected) {
    bool ended = false;
    for (int i = 0; i < lines_.size() && !ended; ++i) {
        TLine* l = At(i);
        if (!l) continue;
        if (l->Peer.Call == id && l->Peer.Line < 0 && (whenConnected ? l->Connected : l->Incoming)) {
            Release(i, true);
            ended = true;
        } else if (whenConnected && l->Held.Call == id && l->Held.Line < 0) {
            l->Held = {}; // the held caller hangs up
            ended = true;
        }
    }
    if (!ended) ended = DropOutside(-1, id) > 0; // a caller waiting, held or parked
    if (Trace) Trace(QStringLiteral("demo call %1 %2").arg(id).arg(ended ? u"ends" : u"was over"));
}
