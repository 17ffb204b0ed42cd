#pragma once

#include "platform/ini_keys.h"

#include <QString>

class TIniFile;

// Settings of the link (sections TCP and XML, and USR/AutoLogin).
struct TLinkSettings {
    static constexpr int kMaxListLimit = 10000; // lines the trace list may keep

    QString IP;
    QString Port; // kept as text, as the client takes it
    QString Broadcast;
    bool Trace = false;
    bool TraceErase = false;
    bool ShowLive = false;
    bool Terminal = false;
    int MaxList = 500;
    int Live = 30;
    bool AutoLogin = false;

    TLinkSettings() { ResetSettings(*this); }
    void Read(const TIniFile& ini);
    // MaxList is never written back.
    void Write(TIniFile& ini) const;
    // The port as a number, 0 when it is not one.
    quint16 PortNumber() const;

    template <class V> void Keys(V& v) {
        const QString tcp = QStringLiteral("TCP"), xml = QStringLiteral("XML"), usr = QStringLiteral("USR");
        v(tcp, "Port", Port, QStringLiteral("6800"));
        v(tcp, "IP", IP, QStringLiteral("127.0.0.1"));
        v(tcp, "Broadcast", Broadcast, QStringLiteral("255.255.255.255"));
        v(xml, "Trace", Trace, false);
        v(xml, "TraceErase", TraceErase, false);
        v(xml, "ShowLive", ShowLive, false);
        v(xml, "Terminal", Terminal, false);
        v(xml, "MaxList", MaxList, 500, TKeep::ReadOnly);
        v(xml, "Live", Live, 30);
        v(usr, "AutoLogin", AutoLogin, false);
    }
};
