#include "scenario.h"

#include "platform/code_page.h"
#include "platform/ini_file.h"

#include <QFileInfo>

namespace {
QByteArray Bytes(const TIniFile& ini, const QString& section, const char* key, const QByteArray& def) {
    return Ansi::FromUnicode(ini.ReadString(section, QLatin1String(key), Ansi::ToUnicode(def)));
}

void Fill(TScenario& s, const TIniFile& ini) {
    const QString pbx = QStringLiteral("Pbx");
    const TScenario d;
    s.Model = Bytes(ini, pbx, "Model", d.Model);
    s.Ver = Bytes(ini, pbx, "Ver", d.Ver);
    s.Rev = Bytes(ini, pbx, "Rev", d.Rev);
    s.Veld = Bytes(ini, pbx, "VELD", d.Veld);
    s.Ram = Bytes(ini, pbx, "RAM", d.Ram);
    s.Flash = Bytes(ini, pbx, "FLASH", d.Flash);
    s.Ready = ini.ReadBool(pbx, QStringLiteral("Ready"), true);
    s.Ports.clear();
    s.Users.clear();
    const int ports = std::clamp(ini.ReadInteger(QStringLiteral("Ports"), QStringLiteral("Count"), 0), 0, 1000);
    for (int i = 1; i <= ports; ++i) {
        const QString sec = QStringLiteral("Port%1").arg(i);
        TSimPort p;
        p.Port = Bytes(ini, sec, "Port", "IL" + QByteArray::number(i));
        p.Type = Bytes(ini, sec, "Type", "SYS");
        p.Dsc = Bytes(ini, sec, "Dsc", {});
        p.Num = Bytes(ini, sec, "Num", {});
        p.Name = Bytes(ini, sec, "Name", {});
        p.Grp = ini.ReadInteger(sec, QStringLiteral("Grp"), 0);
        p.LineType = Bytes(ini, sec, "LineType", p.Type);
        s.Ports.append(p);
    }
    const int users = std::clamp(ini.ReadInteger(QStringLiteral("Users"), QStringLiteral("Count"), 0), 0, 1000);
    for (int i = 1; i <= users; ++i) {
        const QString sec = QStringLiteral("User%1").arg(i);
        TSimUser u;
        u.Name = Bytes(ini, sec, "Name", {});
        u.Pass = Bytes(ini, sec, "Pass", {});
        u.PbxUser = ini.ReadString(sec, QStringLiteral("Kind"), QStringLiteral("PBX")) == QStringLiteral("PBX");
        u.Rights = Bytes(ini, sec, "Rights", u.Rights);
        const QByteArray lines = Bytes(ini, sec, "Lines", "*");
        if (lines != "*")
            for (const QByteArray& l : lines.split(','))
                if (!l.trimmed().isEmpty()) u.Lines.append(l.trimmed());
        s.Users.append(u);
    }
}
} // namespace

bool TScenario::Load(const QString& fileName) {
    if (!QFileInfo::exists(fileName)) return false;
    const TIniFile ini(fileName);
    Fill(*this, ini);
    return true;
}

void TScenario::LoadFromBytes(const QByteArray& bytes) {
    TIniFile ini{QString()};
    ini.LoadFromBytes(bytes);
    Fill(*this, ini);
}

const TSimPort* TScenario::FindLine(const QByteArray& num) const {
    for (const TSimPort& p : Ports)
        if (!num.isEmpty() && p.Port.startsWith("IL") && p.Num == num) return &p;
    return nullptr;
}

const TSimUser* TScenario::FindUser(const QByteArray& name) const {
    for (const TSimUser& u : Users)
        if (u.Name == name) return &u;
    return nullptr;
}
