#pragma once

#include <QList>
#include <QString>

#include <functional>

class TPBX;
class TPhoneFace;

// One party of the connected call.
struct TCallParty {
    QString Name;
    QString Number;
    QString Port;
};

// What a handler asks of the rest of the program besides the face.
struct TCallEffects {
    bool RedrawKeyLamps = false; // full redraw of the key lamps
    bool StartTimerDest = false; // the destination stays 1.5 s, then ShowDestination("", "")
    bool StopTimerDest = false;
    bool ShowPhoneBook = false; // a new caller with Hiding 3
    bool StateReported = false; // a STATE: window activation, phone book, status bar, tray buttons
    QString PreviousState;      // CallState before the STATE
    bool InCall = false;        // the new state is "CAL"
    bool FrontsEvent = false;   // a RING for the fronts queue
    QString FrontsAct;
    int FrontsPos = -1;
    QString FrontsName;
    QString FrontsCid;
    QString FrontsPort;
};

// Settings of the configuration that the call display follows.
struct TCallViewSettings {
    QString Delimiter = QStringLiteral(",");
    QString Currency;
    bool ShowDest = false;
    bool StableDisp = false;
    bool LocalDBF = false;
    int Hiding = 0;
};

// The call display of the phone face: the line's call state, the party, status,
// destination, tariff and keys texts, written from the exchange's STATE, INF,
// DIAL, CALL and RING elements (their values already read from the element).
class TCallView {
public:
    static constexpr int kMaxParties = 56;

    // Phone book name of a number: (number, default name, separator) -> name.
    using TNameLookup = std::function<QString(const QString&, const QString&, const QString&)>;

    TCallView(TPBX& pbx, TPhoneFace& face);

    TCallViewSettings Settings;
    TNameLookup PhoneBookName;

    QString CallState;
    int CallStatus = -1;
    int Handsfree = -1;
    int MuteOn = -1;
    int MenuOn = -1;
    int StatusMode = -1;
    QString TariffText;
    QString ShownNumber;
    QString ShownName; // the shown party's name; empty when the exchange and the phone book know none
    QString RingNumber;
    QString RingName; // as the display names the call ringing at the own line
    bool RingShown = false;
    bool FrontsWaiting = false;
    int RingPos = -1;
    bool DialArmed = true;
    QList<TCallParty> CallParties; // at most kMaxParties
    int PartyCount = 0;            // parties of the list, stored or not

    TCallEffects State(const QString& state, int status, int hfree, int mic, int menu);
    void Inf(const QString& act, const QString& key, int rmn, int tar);
    TCallEffects Dial(const QString& pbxName, const QString& cid, const QString& act);
    TCallEffects Call(const QString& cid, const QString& pbxName, const QString& port, const QString& act);
    TCallEffects Ring(const QString& port, const QString& cid, const QString& pbxName, const QString& dest,
                      const QString& destName, int pos, const QString& act);

    // The name a caller of the fronts queue is listed by: the port's name for
    // a call without a number, the phone book's one-line name with the local
    // phone book, else "" (the list shows the number).
    QString FrontsName(const QString& port, const QString& cid, const QString& pbxName) const;

    void ShowParty(const QString& number, const QString& name, int mode);
    // The phone book can name numbers now: the number shown gets its name.
    void NameShownParty();
    void ShowStatus(int mode, const QString& state);
    void ShowDestination(const QString& dest, const QString& destName);
    void ShowTariff(int tar);
    QString TariffAmount(int tar) const;

    // Status text and state icons (first, second; equal when steady) of a call state.
    static QString StateStatusText(const QString& state, const QString& tariffText);
    static std::pair<int, int> StateIcons(const QString& state, int status);
    static bool HandsetShown(const QString& state);

private:
    QString LookUp(const QString& number, const QString& def, const QString& separator) const;
    void SetKeys(const QString& text);
    void ClearDisplay();

    TPBX& pbx_;
    TPhoneFace& face_;
    int stateIcon_ = -1;
};
