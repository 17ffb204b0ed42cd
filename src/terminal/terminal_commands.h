#pragma once

#include "terminal/request.h"

#include <QString>
#include <QStringList>

class TLine;

// Builds the terminal commands (COMM requests) of the line. Every command,
// the keyboard ones included, needs an open session that grants terminal
// commands; without it the builders return no requests.
class TTerminalCommands {
public:
    // Session and settings the commands depend on.
    bool SessionOpen = false;
    int Handle = -1;
    bool CommandRight = false;
    QString CallState;
    // The line attribute list received at session opening ("...-REV-...").
    QString LineAttributes;
    QString ToPSTN = QStringLiteral("0");
    QString Conference = QStringLiteral("#0");
    // "prefix=replacement" lines; "_" stands for an empty replacement.
    QStringList Prefixes;

    bool Allowed() const { return SessionOpen && CommandRight; }

    // The number to dial: the first matching prefix replaced, then "F" for an
    // internal number on a REV line or ToPSTN for an external one elsewhere.
    // kind 'L' is an internal number.
    QString DialNumber(const QString& number, QChar kind) const;
    QString DialNumber(const QString& number, QChar kind, const QString& lineAttributes) const;

    TRequests SendSpeaker(int state) const;
    TRequests SendSpeakerText(const QString& state) const;
    TRequests SendCancel() const;
    TRequests Dial(const QString& number, QChar kind) const;
    TRequests SendMemory(int n) const;
    TRequests SendShort(int n) const;
    TRequests TransferTo(const QString& number, QChar kind) const;
    TRequests ConferenceAdd(const QString& number) const;
    // Skin key action codes: digits 1-12, 100-307, terminal keys 600-711.
    TRequests SendAction(int code) const;
    TRequests KeyboardFlash() const;
    TRequests KeyboardTransfer() const;
    TRequests KeyboardSpeedDial() const;
    TRequests KeyboardVolume(bool up) const;
    // One of "0"-"9", "*", "#"; anything else sends nothing.
    TRequests KeyboardDial(QChar c) const;
    // A request about the line's queues (RING, HOLD, PARK) with its act and
    // the attributes that pick the call.
    TRequests QueueRequest(const QString& type, const QString& act, const TAttributes& pick = {}) const;
    // SYSINFO SET with the line's settings; needs an open session only.
    TRequests SendSysInfo(const TLine& line) const;

private:
    TRequest Comm(const QString& act) const;
    TRequests One(const TRequest& request) const;
};
