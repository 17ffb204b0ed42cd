#pragma once

#include <QString>

class TIniFile;

// Settings of the link (sections TCP and XML, and USR/AutoLogin).
struct TLinkSettings {
    QString IP = QStringLiteral("127.0.0.1");
    QString Port = QStringLiteral("6800"); // kept as text, as the client takes it
    QString Broadcast = QStringLiteral("255.255.255.255");
    bool Trace = false;
    bool TraceErase = false;
    bool ShowLive = false;
    bool Terminal = false;
    int MaxList = 500;
    int Live = 30;
    bool AutoLogin = false;

    void Read(const TIniFile& ini);
    // MaxList is never written back.
    void Write(TIniFile& ini) const;
    // The port as a number, 0 when it is not one.
    quint16 PortNumber() const;
};
