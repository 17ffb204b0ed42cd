#pragma once

#include "call_model.h"

#include <QTimer>

// One extension line of the call model; shared by the files that make up
// the model.
struct TCallModel::TLine {
    QByteArray State = "REL";
    int Status = 0;
    int Hfree = 0, Mic = 0; // hands-free off, microphone on
    QByteArray Digits, LastDialled;
    bool Outside = false; // dialling an outside number
    TParty Peer;          // ringing, ringback or connected
    bool Connected = false;
    bool Incoming = false; // Peer rings at this line
    TParty Held;           // waits while this line dials a transfer
    int Trunk = -1;        // port index of the trunk of an outside call
    int Tar = 0;
    bool Inbound = false; // the call came to this line
    QDateTime Began, AnsweredAt;
    TParty Conf;           // the third party of a conference this line holds
    QByteArray ConfDigits; // digits after a flash in a consultation
    bool ConfDialling = false;
    QList<TParty> Waiting; // calls queued at the busy line, the first rings next
    QList<TParty> Holds;   // calls this line put on hold
    QTimer DialTimer, AnswerTimer, TariffTimer;
};
