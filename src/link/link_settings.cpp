#include "link/link_settings.h"

#include "platform/ini_file.h"

void TLinkSettings::Read(const TIniFile& ini) {
    ReadSettingsFrom(*this, ini);
    // The port is kept as the number it reads as.
    Port = QString::number(ParseIniInteger(Port, 6800));
    MaxList = qBound(0, MaxList, kMaxListLimit);
    if (Live <= 0) Live = 30; // a keepalive of 0 s would spin
}

quint16 TLinkSettings::PortNumber() const {
    bool ok = false;
    const uint n = Port.toUInt(&ok);
    return ok && n <= 65535 ? quint16(n) : 0;
}

void TLinkSettings::Write(TIniFile& ini) const {
    TLinkSettings copy = *this;
    copy.Port = QString::number(PortNumber());
    WriteSettingsTo(copy, ini);
}
