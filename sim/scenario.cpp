#include "scenario.h"

#include "platform/code_page.h"
#include "platform/ini_file.h"

#include <QFileInfo>

namespace {
QByteArray Bytes(const TIniFile& ini, const QString& section, const char* key, const QByteArray& def) {
    return Ansi::FromUnicode(ini.ReadString(section, QLatin1String(key), Ansi::ToUnicode(def)));
}

// Keys of a line unless the scenario gives them: DSS keys of the first four
// lines and two trunks, then functions (two-digit hexadecimal kind and param).
constexpr char kDefaultDss[] = "010001010102010301800181"          // DSS IL1-IL4, CO1, CO2
                               "0215021602020219021702180220021A"; // functions 21, 22, 2, 25, 23, 24, 32, 26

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
    s.Lines.clear();
    const int ports =
        std::clamp(ini.ReadInteger(QStringLiteral("Ports"), QStringLiteral("Count"), 0), 0, 1000);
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
        TSimLineSettings l;
        const QString ls = QStringLiteral("Line") + Ansi::ToUnicode(p.Num);
        l.Dss = Bytes(ini, ls, "Dss", kDefaultDss);
        l.Flg = Bytes(ini, ls, "Flg", {});
        l.Tones = Bytes(ini, ls, "Tones", l.Tones);
        l.CFU = Bytes(ini, ls, "CFU", l.CFU);
        l.CFB = Bytes(ini, ls, "CFB", l.CFB);
        l.CFN = Bytes(ini, ls, "CFN", l.CFN);
        l.Follow = Bytes(ini, ls, "Follow", l.Follow);
        l.MeText = Bytes(ini, ls, "MeText", {});
        l.MeNum = Bytes(ini, ls, "MeNum", {});
        l.MeDay = ini.ReadInteger(ls, QStringLiteral("MeDay"), 0);
        l.MeNight = ini.ReadInteger(ls, QStringLiteral("MeNight"), 0);
        s.Lines.append(l);
    }
    const QString calls = QStringLiteral("Calls");
    const TSimCallSettings dc;
    s.Calls.ToPSTN = Bytes(ini, calls, "ToPSTN", dc.ToPSTN);
    s.Calls.Conference = Bytes(ini, calls, "Conference", dc.Conference);
    auto ms = [&](const char* key, int def) {
        return std::clamp(ini.ReadInteger(calls, QLatin1String(key), def), 0, 3600000);
    };
    s.Calls.DialTimeout = ms("DialTimeout", dc.DialTimeout);
    s.Calls.AnswerDelay = ms("AnswerDelay", dc.AnswerDelay);
    s.Calls.TariffPulse = ms("TariffPulse", dc.TariffPulse);
    s.Calls.TariffStep =
        std::clamp(ini.ReadInteger(calls, QStringLiteral("TariffStep"), dc.TariffStep), 1, 100000);
    s.Calls.DemoEvery = ms("DemoEvery", dc.DemoEvery);
    s.Calls.DemoGiveUp = ms("DemoGiveUp", dc.DemoGiveUp);
    s.Calls.DemoHangUp = ms("DemoHangUp", dc.DemoHangUp);
    s.Calls.DemoLine = Bytes(ini, calls, "DemoLine", dc.DemoLine);
    s.Calls.Trunks = Bytes(ini, calls, "Trunks", dc.Trunks);
    s.Calls.DemoCallers.clear();
    const int callers = std::clamp(ini.ReadInteger(calls, QStringLiteral("Callers"), 0), 0, 100);
    for (int i = 1; i <= callers; ++i) {
        const QByteArray c = Bytes(ini, calls, QByteArray("Caller" + QByteArray::number(i)).constData(), {});
        const qsizetype comma = c.indexOf(',');
        if (comma > 0) s.Calls.DemoCallers.append({c.left(comma).trimmed(), c.mid(comma + 1).trimmed()});
    }
    const int users =
        std::clamp(ini.ReadInteger(QStringLiteral("Users"), QStringLiteral("Count"), 0), 0, 1000);
    for (int i = 1; i <= users; ++i) {
        const QString sec = QStringLiteral("User%1").arg(i);
        TSimUser u;
        u.Name = Bytes(ini, sec, "Name", {});
        u.Pass = Bytes(ini, sec, "Pass", {});
        u.PbxUser =
            ini.ReadString(sec, QStringLiteral("Kind"), QStringLiteral("PBX")) == QStringLiteral("PBX");
        u.Rights = Bytes(ini, sec, "Rights", u.Rights);
        const QByteArray lines = Bytes(ini, sec, "Lines", "*");
        if (lines != "*")
            for (const QByteArray& l : lines.split(','))
                if (!l.trimmed().isEmpty()) u.Lines.append(l.trimmed());
        s.Users.append(u);
    }
}
// A short number entry: "Text,Num,Call" for a personal one, "Text,Num,Bits,Call,User" for a common one.
TSimShort ShortOf(const QByteArray& value, bool common) {
    const QByteArrayList f = value.split(',');
    TSimShort e;
    e.Text = f.value(0).trimmed();
    e.Num = f.value(1).trimmed();
    if (common) {
        e.Bits = f.value(2).trimmed();
        e.User = f.value(4).trimmed();
    }
    const QByteArray call = f.value(common ? 3 : 2).trimmed();
    if (!call.isEmpty()) e.Call = call;
    return e;
}

// Seed records, the recorder and the short number tables.
void FillLists(TScenario& s, const TIniFile& ini) {
    s.Records.clear();
    s.Generate.clear();
    s.Shorts.clear();
    s.Mems = QList<TSimShort>(200);
    auto lines = [&](const QString& sec) {
        QList<std::pair<QByteArray, QByteArray>> out;
        for (const QString& l : ini.ReadSectionValues(sec)) {
            const qsizetype eq = l.indexOf(QLatin1Char('='));
            if (eq > 0)
                out.append({Ansi::FromUnicode(l.left(eq)).trimmed(), Ansi::FromUnicode(l.mid(eq + 1))});
        }
        return out;
    };
    for (const TSimPort& p : s.Ports) {
        QList<TSimShort> shorts(p.Port.startsWith("IL") ? 112 : 0);
        for (const auto& [key, value] : lines(QStringLiteral("Records") + Ansi::ToUnicode(p.Num))) {
            if (key.compare("HistGenerate", Qt::CaseInsensitive) == 0) {
                s.Generate.append({p.Num, std::clamp(value.trimmed().toInt(), 0, 2000000)});
                continue;
            }
            for (const char* kind : {"Hist", "Acc", "Log"})
                if (key.startsWith(kind) && key.size() > qsizetype(strlen(kind)))
                    s.Records.append({p.Num, kind, value});
        }
        for (const auto& [key, value] : lines(QStringLiteral("Short") + Ansi::ToUnicode(p.Num))) {
            bool ok = false;
            const int pos = key.toInt(&ok);
            if (ok && pos >= 0 && pos < shorts.size()) shorts[pos] = ShortOf(value, false);
        }
        s.Shorts.append(shorts);
    }
    for (const auto& [key, value] : lines(QStringLiteral("Mem"))) {
        bool ok = false;
        const int pos = key.toInt(&ok);
        if (ok && pos >= 0 && pos < s.Mems.size()) s.Mems[pos] = ShortOf(value, true);
    }
    const QString rec = QStringLiteral("Recordings");
    s.Recordings.Folder = ini.ReadString(rec, QStringLiteral("Folder"), QString());
    s.Recordings.Layout = Bytes(ini, rec, "Layout", "day").toLower();
    s.Recordings.Every = std::clamp(ini.ReadInteger(rec, QStringLiteral("Every"), 0), 0, 1000);
}

// The texts the exchange writes into attributes as they are; a double quote
// or an angle bracket would end the attribute or the element early.
QString Check(const TScenario& s) {
    QList<std::pair<QString, QByteArray>> texts{{QStringLiteral("[Pbx] Model"), s.Model},
                                                {QStringLiteral("[Pbx] Ver"), s.Ver},
                                                {QStringLiteral("[Pbx] Rev"), s.Rev},
                                                {QStringLiteral("[Pbx] VELD"), s.Veld},
                                                {QStringLiteral("[Pbx] RAM"), s.Ram},
                                                {QStringLiteral("[Pbx] FLASH"), s.Flash},
                                                {QStringLiteral("[Calls] Trunks"), s.Calls.Trunks}};
    for (int i = 0; i < s.Ports.size(); ++i) {
        const TSimPort& p = s.Ports[i];
        const QString sec = QStringLiteral("[Port%1] ").arg(i + 1);
        for (auto [key, value] : {std::pair{"Port", &p.Port},
                                  {"Type", &p.Type},
                                  {"Dsc", &p.Dsc},
                                  {"Num", &p.Num},
                                  {"Name", &p.Name},
                                  {"LineType", &p.LineType}})
            texts.append({sec + QLatin1String(key), *value});
        const TSimLineSettings& l = s.Lines[i];
        const QString line = QStringLiteral("[Line") + Ansi::ToUnicode(p.Num) + QStringLiteral("] ");
        for (auto [key, value] : {std::pair{"Dss", &l.Dss},
                                  {"Flg", &l.Flg},
                                  {"Tones", &l.Tones},
                                  {"CFU", &l.CFU},
                                  {"CFB", &l.CFB},
                                  {"CFN", &l.CFN},
                                  {"Follow", &l.Follow},
                                  {"MeNum", &l.MeNum}})
            texts.append({line + QLatin1String(key), *value});
        for (const TSimShort& e : s.Shorts.value(i))
            texts.append({QStringLiteral("[Short") + Ansi::ToUnicode(p.Num) + QStringLiteral("]"), e.Num});
    }
    for (const TSimShort& e : s.Mems)
        for (const QByteArray* v : {&e.Num, &e.Bits, &e.Call, &e.User})
            texts.append({QStringLiteral("[Mem]"), *v});
    for (const TSimRecordSeed& r : s.Records)
        texts.append({QStringLiteral("[Records") + Ansi::ToUnicode(r.Line) + QStringLiteral("]"), r.Text});
    for (const auto& [where, value] : texts)
        for (const char c : {'"', '<', '>'})
            if (value.contains(c))
                return QStringLiteral("%1 \"%2\" holds %3, which cannot be sent in an attribute")
                    .arg(where, Ansi::ToUnicode(value), QString(QLatin1Char(c)));
    return QString();
}
} // namespace

bool TScenario::Load(const QString& fileName) {
    if (!QFileInfo(fileName).isFile()) {
        Error = QStringLiteral("no scenario file %1").arg(fileName);
        return false;
    }
    const TIniFile ini(fileName);
    Fill(*this, ini);
    FillLists(*this, ini);
    Error = Check(*this);
    if (!Error.isEmpty()) Error = fileName + QStringLiteral(": ") + Error;
    return Error.isEmpty();
}

bool TScenario::LoadFromBytes(const QByteArray& bytes) {
    TIniFile ini{QString()};
    ini.LoadFromBytes(bytes);
    Fill(*this, ini);
    FillLists(*this, ini);
    Error = Check(*this);
    return Error.isEmpty();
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
