#include "terminal/pbx.h"

#include "common/texts.h"
#include "nls/nls.h"
#include "platform/ini_file.h"
#include "terminal/lamp.h"

namespace {

const QString kSection = QStringLiteral("PBX");

QString ExtKey(int k) {
    return QStringLiteral("Ext") + QString::number(k + 1);
}

struct TTerminalPrefix {
    const char16_t* prefix;
    uint8_t type;
};

constexpr TTerminalPrefix kTerminalPrefixes[] = {
    {u"UNK", 255}, {u"FCI", 3}, {u"H16", 0}, {u"H36", 0}, {u"H56", 0},
    {u"CEN", 4},   {u"CBA", 6}, {u"CEC", 5}, {u"CST", 7}, {u"CAD", 8},
};

constexpr uint8_t kNoTerminal = 255;

// A byte value; anything else gives the default.
uint8_t ReadByte(const TIniFile& ini, const QString& key, uint8_t def) {
    const int value = ini.ReadInteger(kSection, key, def);
    return value >= 0 && value <= 255 ? uint8_t(value) : def;
}

} // namespace

TPBX::TPBX() {
    KeyLamps.fill(Lamp::OFF);
    PanelLamps.fill(Lamp::OFF);
    Cadences.fill(Lamp::OFF);
}

void TPBX::LoadTerminalIni(const TIniFile& ini) {
    Line.Terminal = ReadByte(ini, QStringLiteral("Terminal"), 5);
    for (int k = 0; k < TLine::kExtCount; ++k)
        Line.Ext[k] = ReadByte(ini, ExtKey(k), 0);
}

void TPBX::SaveTerminalIni(TIniFile& ini) const {
    ini.WriteInteger(kSection, QStringLiteral("Terminal"), Line.Terminal);
    for (int k = 0; k < TLine::kExtCount; ++k)
        ini.WriteInteger(kSection, ExtKey(k), Line.Ext[k]);
}

TRequests TPBX::OpenLine(int handle, int ownPort, bool illLine, bool commandRight) {
    OwnPort = ownPort >= 0 && ownPort < kMaxPorts ? ownPort : -1;
    CommandRight = commandRight;
    SysInfoRead = false;
    TRequests batch;
    if (!commandRight) return batch;
    if (!illLine) {
        Line.ResetForwarding();
        const QString get = QStringLiteral("GET");
        batch.append(TRequest()
                         .Add(QStringLiteral("Type"), QStringLiteral("PARAM"))
                         .Add(QStringLiteral("Act"), get)
                         .Add(QStringLiteral("Handle"), handle)
                         .Add(QStringLiteral("What"), QStringLiteral("IL-FORW")));
        for (const char16_t* type : {u"SYSINFO", u"SYSLED", u"DN", u"ME"})
            batch.append(TRequest()
                             .Add(QStringLiteral("Type"), QString::fromUtf16(type))
                             .Add(QStringLiteral("Act"), get)
                             .Add(QStringLiteral("Handle"), handle));
    }
    DetectTerminal();
    return batch;
}

const TPortDesc* TPBX::OwnPortDesc() const {
    return OwnPort >= 0 && OwnPort < kMaxPorts ? &Ports[OwnPort] : nullptr;
}

void TPBX::DetectTerminal() {
    Line.Terminal = kNoTerminal;
    Line.Ext.fill(0);
    const TPortDesc* own = OwnPortDesc();
    if (!own) return;
    const QString& dsc = own->Dsc;
    for (const TTerminalPrefix& t : kTerminalPrefixes)
        if (dsc.startsWith(QStringView(t.prefix))) {
            Line.Terminal = t.type;
            break;
        }
    switch (Line.Terminal) {
    case 0:
        if (dsc.startsWith(u"H36")) Line.Ext[0] = 3;
        if (dsc.startsWith(u"H56")) Line.Ext[0] = Line.Ext[1] = 3;
        return;
    case 3:
    case kNoTerminal:
        return;
    default:
        break;
    }
    const QString fields = dsc.mid(4) + QStringLiteral("   -   -   -   ");
    for (int k = 0; k < TLine::kExtCount; ++k) {
        bool ok = false;
        int value = QStringView(fields).mid(1 + 4 * k, 2).trimmed().toInt(&ok, 10);
        if (!ok) value = 0;
        if (value == 0) return;
        if (value == 16) {
            Line.Ext[k] = 1;
        } else if (value == 90) {
            Line.Ext[k] = 2;
            return;
        }
    }
}

void TPBX::AddPortInfo(const QString& pbx, const QString& port, const QString& type, const QString& dsc,
                       const QString& num, const QString& name, int grp) {
    if (port.isEmpty()) {
        PortCount = 0;
        IlCount = AudioCount = CoCount = GsCount = IsCount = VoipCount = 0;
        SmallModel = pbx == u"TAVO" || pbx == u"RUNE" || pbx == u"PELLAS";
        return;
    }
    if (PortCount >= kMaxPorts) return;
    TPortDesc& desc = Ports[PortCount++];
    const TPortCode code = PortCodeOf(port);
    desc = {name, port, type, num, dsc, code.Code, code.Index, grp};
    switch (code.Kind) {
    case TPortKind::IL:
        ++IlCount;
        if (type == u"AUDIO" && AudioCount < kMaxAudioPorts) AudioPorts[AudioCount++] = port;
        break;
    case TPortKind::CO:
        ++CoCount;
        break;
    case TPortKind::GS:
        ++GsCount;
        break;
    case TPortKind::IS:
        ++IsCount;
        break;
    case TPortKind::VOIP:
        ++VoipCount;
        break;
    case TPortKind::Other:
        break;
    }
}

void TPBX::SetDefaultName(const QString& languageCode) {
    BuildCatalogue();
    DefaultName = TNLS::DefaultPortName(languageCode);
}

bool TPBX::IsDefaultName(const QString& text) {
    const QString t = text.trimmed();
    return t == u"Beze jmena" || t == u"Bez mena" || t == u"Ohne Name" || t == u"Untitled";
}

bool TPBX::IsUnnamed(const QString& text) const {
    return text.isEmpty() || text.trimmed() == DefaultName.trimmed();
}

QString TPBX::PortDisplayName(const QString& portId) const {
    for (int i = 0; i < PortCount; ++i)
        if (Ports[i].Port == portId)
            return Ports[i].Name.trimmed() == DefaultName.trimmed() ? Ports[i].Num : Ports[i].Name;
    return QString();
}

bool TPBX::IsAudioPort(const QString& portId) const {
    for (int i = 0; i < AudioCount; ++i)
        if (AudioPorts[i] == portId) return true;
    return false;
}

QString TPBX::LineNumberByIndex(int index) const {
    for (int i = 0; i < IlCount && i < PortCount; ++i)
        if (Ports[i].Index == index) return Ports[i].Num.isEmpty() ? Ports[i].Name : Ports[i].Num;
    return QString();
}

int TPBX::LineIndexOf(const QString& text) const {
    constexpr int none = 255;
    if (text.isEmpty()) return none;
    if (text.startsWith(u"IL")) {
        bool ok = false;
        const int n = text.mid(2).toInt(&ok, 10);
        return ok && n > 0 && n <= IlCount ? n - 1 : none;
    }
    for (int i = 0; i < IlCount && i < PortCount; ++i)
        if (Ports[i].Num == text) return i;
    return none;
}

void TPBX::SetTrunkList(const QString& text, bool forMe) {
    TCodeList& list = forMe ? MeTrunks : ShortTrunks;
    list.clear();
    for (const QString& entry : text.split(u',')) {
        bool ok = false;
        const int n = entry.toInt(&ok, 10);
        if (ok) list.append({QString::number(n), n});
    }
}

void TPBX::FillTrunkChoices(TCodeList& list, bool forMe, bool withTrunks) const {
    list.clear();
    if (!forMe) {
        list.append({Text(3300), kChoiceInternal});
        list.append({Text(3301), kChoiceAutomatic});
    }
    if (withTrunks)
        for (const TNamedCode& t : forMe ? MeTrunks : ShortTrunks)
            list.append({Text(3302) + QString::number(t.Code + 1), t.Code + kChoiceTrunk});
    list.append({QStringLiteral("-"), kChoiceNone});
}

int TPBX::ParseLineChoice(const QString& text) {
    if (text == u"-") return kChoiceNone;
    if (text == u"Internal") return kChoiceInternal;
    if (text == u"Automatic") return kChoiceAutomatic;
    bool ok = false;
    const int n = text.mid(5).toInt(&ok, 10);
    // The choice is a byte; a trunk number that does not fit is no choice.
    return ok && n >= 0 && n < kChoiceNone - kChoiceTrunk ? kChoiceTrunk + n : kChoiceNone;
}

QString TPBX::LineChoiceText(int code) {
    switch (code) {
    case kChoiceInternal:
        return QStringLiteral("Internal");
    case kChoiceAutomatic:
        return QStringLiteral("Automatic");
    case kChoiceNone:
        return QStringLiteral("-");
    default:
        return QStringLiteral("Trunk") + QString::number(code - kChoiceTrunk);
    }
}
