#include "link/link_settings.h"

#include "platform/ini_file.h"

namespace {
const QString kTcp = QStringLiteral("TCP");
const QString kXml = QStringLiteral("XML");
const QString kUsr = QStringLiteral("USR");
} // namespace

void TLinkSettings::Read(const TIniFile& ini) {
    const TLinkSettings d;
    Port = QString::number(ini.ReadInteger(kTcp, QStringLiteral("Port"), 6800));
    IP = ini.ReadString(kTcp, QStringLiteral("IP"), d.IP);
    Broadcast = ini.ReadString(kTcp, QStringLiteral("Broadcast"), d.Broadcast);
    Trace = ini.ReadBool(kXml, QStringLiteral("Trace"), d.Trace);
    TraceErase = ini.ReadBool(kXml, QStringLiteral("TraceErase"), d.TraceErase);
    ShowLive = ini.ReadBool(kXml, QStringLiteral("ShowLive"), d.ShowLive);
    Terminal = ini.ReadBool(kXml, QStringLiteral("Terminal"), d.Terminal);
    MaxList = ini.ReadInteger(kXml, QStringLiteral("MaxList"), d.MaxList);
    if (MaxList < 0) MaxList = 0;
    Live = ini.ReadInteger(kXml, QStringLiteral("Live"), d.Live);
    if (Live <= 0) Live = d.Live; // a keepalive of 0 s would spin
    AutoLogin = ini.ReadBool(kUsr, QStringLiteral("AutoLogin"), d.AutoLogin);
}

quint16 TLinkSettings::PortNumber() const {
    bool ok = false;
    const uint n = Port.toUInt(&ok);
    return ok && n <= 65535 ? quint16(n) : 0;
}

void TLinkSettings::Write(TIniFile& ini) const {
    ini.WriteInteger(kTcp, QStringLiteral("Port"), PortNumber());
    ini.WriteString(kTcp, QStringLiteral("IP"), IP);
    ini.WriteString(kTcp, QStringLiteral("Broadcast"), Broadcast);
    ini.WriteBool(kXml, QStringLiteral("Trace"), Trace);
    ini.WriteBool(kXml, QStringLiteral("TraceErase"), TraceErase);
    ini.WriteBool(kXml, QStringLiteral("ShowLive"), ShowLive);
    ini.WriteBool(kXml, QStringLiteral("Terminal"), Terminal);
    ini.WriteInteger(kXml, QStringLiteral("Live"), Live);
    ini.WriteBool(kUsr, QStringLiteral("AutoLogin"), AutoLogin);
}
