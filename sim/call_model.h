#pragma once

#include "scenario.h"
#include "short_numbers.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>

class QTimer;

// The exchange's calls: per extension line the hook, dialling, ringing,
// connected calls with tariff pulses, transfer by flash, the key table and
// the line settings, and the port states. Elements go out without a Handle;
// the exchange adds each session's own.
class TCallModel : public QObject {
    Q_OBJECT
public:
    // One end of a call: an extension line (index into the ports) or an outside number.
    struct TParty {
        int Line = -1; // -1 outside
        QByteArray Number, Name, Port;
        int Call = 0; // the demo call this outside party makes, 0 for others
        bool Valid() const { return Line >= 0 || !Number.isEmpty(); }
    };

    // A call that ended, as the line that had it saw it.
    struct TCallEnd {
        int Line = -1;
        TParty Peer;
        bool Inbound = false, Answered = false;
        QDateTime Began;
        int RingSecs = 0, CallSecs = 0, Tar = 0;
    };

    TCallModel(TScenario& scenario, QObject* parent = nullptr);
    ~TCallModel() override;

    // To every session of a line (-1: every session).
    std::function<void(int line, const QByteArray& element)> ToLine;
    // Whether a line has a session that asked for call charges.
    std::function<bool(int line)> WantsTariff;
    // Each call that ends, once per line that had it.
    std::function<void(const TCallEnd& call)> CallEnded;
    // What the model does on its own (the demo caller), for the trace.
    std::function<void(const QString& line)> Trace;

    // A request of a session on `line`; reply answers the requester alone.
    // cmd: the session may send terminal commands and write the line's
    // settings. A SYSINFO, PARAM or ME SET without it is answered with the
    // same Type and Act, Ret="BADRIGHTS" and the values the line keeps, so a
    // client that applies any answer keeps the true settings.
    void Request(int line, bool cmd, const QByteArray& unit,
                 const std::function<void(const QByteArray&)>& reply);
    // What a new session on `line` is told first: its STATE and the STATES.
    void Describe(int line, const std::function<void(const QByteArray&)>& reply) const;
    // A request value as the client meant it: the client writes values as
    // they are, with only the double quote and the angle brackets as
    // character references.
    static QByteArray Value(const QByteArray& unit, const char* name);

    // Control commands.
    QString Ring(const QByteArray& lineNum, const QByteArray& number, const QByteArray& name);
    QString AnswerOutside(int line); // -1: every outside call waiting
    QString HangupOutside(int line); // -1: every outside party
    QString SetGroupMode(int grp, char mode);
    // One tariff pulse to the outside calls that asked for charges.
    QString TariffPulse(int line);
    void StartDemo();
    // Fills the empty short numbers the line sees and tells it by one
    // SYSINFO CHG that names every entry.
    QString FillShorts(int line);

    // For tests: the state of a line.
    QByteArray State(int line) const;
    int LineOfNumber(const QByteArray& num) const;
    QByteArray StatesText() const;

private:
    struct TLine;
    TLine* At(int line) const;
    // The first outside line no call holds, -1 when all are taken.
    int FreeTrunk() const;
    void Comm(int line, const QByteArray& act, const QByteArray& unit);
    void OffHook(int line);
    void OnHook(int line);
    void Digits(int line, const QByteArray& digits);
    void DialComplete(int line);
    void CallLine(int line, int target);
    void CallOutside(int line, const QByteArray& number);
    void Answer(int line);
    void Connect(int a, const TParty& other);
    void Release(int line, bool notifyPeer);
    void Flash(int line);
    void Dss(int line, int key);
    void SetState(int line, const QByteArray& state, int status = 0);
    QByteArray StateElement(int line) const;
    void AnnounceSysInfo(int line, const QByteArray& extra);
    // extra: attributes that go with this answer alone (the short number bitmaps).
    QByteArray SysInfoBody(int line, const QByteArray& extra = {}) const;
    QByteArray ForwardingBody(int line) const;
    QByteArray MobilityBody(int line) const;
    // The demo caller of call `id` hangs up when its call is in the state asked.
    void EndDemoCall(int id, bool whenConnected);
    void SendRingList(int line);
    void SendPartyList(int line, const char* type, const TParty& p);
    void SendLed(int line);
    void SendStates();
    void StopTimers(TLine& l);
    TParty PartyOf(int line) const;
    QByteArray Ans(const char* type, const char* act) const;

    // Queues, holds, parks and conferences (call_queues.cpp).
    static constexpr int kWaiting = 4, kHolds = 16, kParks = 9;
    void QueueRequest(int line, bool cmd, const QByteArray& unit,
                      const std::function<void(const QByteArray&)>& reply);
    QString Queue(int line, const TParty& caller);
    void RingNextWaiting(int line);
    QByteArray RingList(int line) const;
    QByteArray HoldList(int line) const;
    QByteArray ParkList() const;
    void SendHoldList(int line);
    void SendParkList();
    void DescribeQueues(int line, const std::function<void(const QByteArray&)>& reply) const;
    bool Detach(int line, TParty& party);
    QByteArray HoldCall(int line); // the answer's Ret
    QByteArray ParkCall(int line, int pos);
    void Take(int line, const TParty& party);
    void DropParty(int partyLine);
    int DropOutside(int line, int demoCall); // demoCall 0: every outside party
    bool TrunkTaken(int port) const;
    int PortIndex(const QByteArray& port) const;
    void Conference(int line);
    bool ConferenceDigit(int line, char c);
    void LeaveConference(int host, int member);

    TScenario& s_;
    TShortNumbers shorts_{s_};
    std::array<TParty, kParks> parks_;
    QList<TLine*> lines_;
    std::array<char, 2> groupMode_{'D', 'D'};
    QTimer* demo_ = nullptr;
    int demoNext_ = 0;
    int demoCalls_ = 0;
};
