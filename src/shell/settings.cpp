#include "shell/settings.h"

#include "platform/ini_file.h"
#include "platform/registry_store.h"

#include <QRegularExpression>

const TKeyPadKey TMainSettings::kKeyDefaults[kKeyCount] = {
    {"SPK", 116},  {"VOL-UP", 117}, {"VOL-DOWN", 118}, {"FLASH", 119},   {"TRF", 120},       {"SPD", 121},
    {"SPK2", 110}, {"FLASH2", 70},  {"TRF2", 84},      {"SPD2", 83},     {"VOL-UP2", 107},   {"VOL-DOWN2", 109},
};

const char* const TMainSettings::kMenuKeys[kMenuCount] = {"Set-Language",   "Set-Password", "Set-Buttons",
                                                          "Set-Forwarding", "Set-ME",       "Set-Volume"};

namespace {

const QString kMain = QStringLiteral("Main");
const QString kTariff = QStringLiteral("Tariff");
const QString kPhone = QStringLiteral("Phone");
const QString kUsr = QStringLiteral("USR");
const QString kSound = QStringLiteral("Sound");
const QString kKeyPadSection = QStringLiteral("KeyPad");
const QString kMenu = QStringLiteral("Menu");
const QString kPrefixes = QStringLiteral("Prefixes");

struct OptionKey {
    const char* key;
    TOption bit;
};
constexpr OptionKey kOptionKeys[] = {{"RelaxMinimize", OptRelaxMinimize},
                                     {"RingActivate", OptRingActivate},
                                     {"NoRelaxActivate", OptNoRelaxActivate},
                                     {"LocalDBF", OptLocalDBF},
                                     {"OnlyDisplay", OptOnlyDisplay}};

QString L(const char* s) { return QString::fromLatin1(s); }

} // namespace

TMainSettings::TMainSettings() {
    for (int i = 0; i < kKeyCount; ++i) KeyPad[i] = kKeyDefaults[i].code;
    for (bool& b : MenuEnabled) b = true;
}

int TMainSettings::KeyCode(const char* name) const {
    for (int i = 0; i < kKeyCount; ++i)
        if (qstrcmp(kKeyDefaults[i].name, name) == 0) return KeyPad[i];
    return 0;
}

void TMainSettings::Read(const TIniFile& ini, bool iniExisted, const QString& templateLang) {
    const TMainSettings def;
    Lang = iniExisted ? ini.ReadString(kMain, QStringLiteral("Lang"), def.Lang) : templateLang;
    Options = 0;
    for (const OptionKey& o : kOptionKeys) SetOption(o.bit, ini.ReadBool(kMain, L(o.key), false));
    DblClick = ini.ReadBool(kMain, QStringLiteral("DblClick"), def.DblClick);
    FlagNotWarnForIL = ini.ReadBool(kMain, QStringLiteral("FlagNotWarnForIL"), def.FlagNotWarnForIL);
    Trace = ini.ReadBool(kMain, QStringLiteral("Trace"), def.Trace);
    TraceErase = ini.ReadBool(kMain, QStringLiteral("TraceErase"), def.TraceErase);
    ShowDest = ini.ReadBool(kMain, QStringLiteral("ShowDest"), def.ShowDest);
    NotWarnForIL = ini.ReadString(kMain, QStringLiteral("NotWarnForIL"), def.NotWarnForIL);
    LastTop = ini.ReadBool(kMain, QStringLiteral("LastTop"), def.LastTop);
    StableDisp = ini.ReadBool(kMain, QStringLiteral("StableDisp"), def.StableDisp);
    ChangeFixFce = ini.ReadBool(kMain, QStringLiteral("ChangeFixFce"), def.ChangeFixFce);
    Hiding = ini.ReadInteger(kMain, QStringLiteral("Hiding"), def.Hiding);
    ActInDbf = ini.ReadInteger(kMain, QStringLiteral("ActInDbf"), def.ActInDbf);

    TariffEnabled = ini.ReadBool(kTariff, QStringLiteral("Enabled"), def.TariffEnabled);
    Currency = ini.ReadString(kTariff, QStringLiteral("Currency"), def.Currency);
    Delimiter = ini.ReadString(kTariff, QStringLiteral("Delimiter"), def.Delimiter);

    ToPSTN = ini.ReadString(kPhone, QStringLiteral("ToPSTN"), def.ToPSTN);
    Conference = ini.ReadString(kPhone, QStringLiteral("Conference"), def.Conference);
    OnOff = ini.ReadInteger(kPhone, QStringLiteral("OnOff"), def.OnOff);

    User = ini.ReadString(kUsr, QStringLiteral("User"), def.User);
    Pass = ini.ReadString(kUsr, QStringLiteral("Pass"), def.Pass);
    Line = ini.ReadString(kUsr, QStringLiteral("Line"), def.Line);
    Attr = ini.ReadString(kUsr, QStringLiteral("Attr"), def.Attr);
    PbxUser = ini.ReadString(kUsr, QStringLiteral("Type"), QStringLiteral("PBX")) == u"PBX";
    ReadLineSettings(ini);

    SoundStart = ini.ReadString(kSound, QStringLiteral("Start"), def.SoundStart);
    SoundEnd = ini.ReadString(kSound, QStringLiteral("End"), def.SoundEnd);
    SoundOpen = ini.ReadString(kSound, QStringLiteral("Open"), def.SoundOpen);
    SoundClose = ini.ReadString(kSound, QStringLiteral("Close"), def.SoundClose);
    SoundRing = ini.ReadString(kSound, QStringLiteral("Ring"), def.SoundRing);

    for (int i = 0; i < kKeyCount; ++i)
        KeyPad[i] = ini.ReadInteger(kKeyPadSection, L(kKeyDefaults[i].name), kKeyDefaults[i].code);
    for (int i = 0; i < kMenuCount; ++i) MenuEnabled[i] = ini.ReadBool(kMenu, L(kMenuKeys[i]), true);

    if (iniExisted) {
        Prefixes = ini.ReadSectionValues(kPrefixes);
    } else {
        Prefixes = {QStringLiteral("+420=_"), QStringLiteral("+=00"), QStringLiteral("00420=_")};
    }
}

void TMainSettings::ReadLineSettings(const TIniFile& ini) {
    ME = ini.ReadString(LineSection(), QStringLiteral("ME"), QString());
}

void TMainSettings::Write(TIniFile& ini) const {
    ini.WriteString(kMain, QStringLiteral("Lang"), Lang);
    ini.WriteBool(kMain, QStringLiteral("RelaxMinimize"), Option(OptRelaxMinimize));
    ini.WriteBool(kMain, QStringLiteral("RingActivate"), Option(OptRingActivate));
    ini.WriteBool(kMain, QStringLiteral("NoRelaxActivate"), Option(OptNoRelaxActivate));
    ini.WriteBool(kMain, QStringLiteral("LocalDBF"), Option(OptLocalDBF));
    ini.WriteBool(kMain, QStringLiteral("OnlyDisplay"), Option(OptOnlyDisplay));
    ini.WriteBool(kMain, QStringLiteral("DblClick"), DblClick);
    ini.WriteString(kMain, QStringLiteral("NotWarnForIL"), NotWarnForIL);
    ini.WriteBool(kMain, QStringLiteral("LastTop"), LastTop);
    ini.WriteBool(kMain, QStringLiteral("ShowDest"), ShowDest);
    ini.WriteInteger(kMain, QStringLiteral("Hiding"), Hiding);
    ini.WriteInteger(kMain, QStringLiteral("ActInDbf"), ActInDbf);
    ini.WriteBool(kMain, QStringLiteral("ChangeFixFce"), ChangeFixFce);

    ini.WriteBool(kTariff, QStringLiteral("Enabled"), TariffEnabled);
    ini.WriteString(kTariff, QStringLiteral("Currency"), Currency);
    ini.WriteString(kTariff, QStringLiteral("Delimiter"), Delimiter);

    ini.WriteString(kPhone, QStringLiteral("ToPSTN"), ToPSTN);
    ini.WriteString(kPhone, QStringLiteral("Conference"), Conference);
    ini.WriteInteger(kPhone, QStringLiteral("OnOff"), OnOff);

    ini.WriteString(kUsr, QStringLiteral("User"), User);
    ini.WriteString(kUsr, QStringLiteral("Pass"), Pass);
    ini.WriteString(kUsr, QStringLiteral("Line"), Line);
    ini.WriteString(kUsr, QStringLiteral("Attr"), Attr);
    ini.WriteString(kUsr, QStringLiteral("Type"), PbxUser ? QStringLiteral("PBX") : QStringLiteral("VELD"));

    ini.WriteString(LineSection(), QStringLiteral("ME"), ME);

    ini.WriteString(kSound, QStringLiteral("Start"), SoundStart);
    ini.WriteString(kSound, QStringLiteral("End"), SoundEnd);
    ini.WriteString(kSound, QStringLiteral("Open"), SoundOpen);
    ini.WriteString(kSound, QStringLiteral("Close"), SoundClose);
    ini.WriteString(kSound, QStringLiteral("Ring"), SoundRing);

    for (int i = 0; i < kKeyCount; ++i) ini.WriteInteger(kKeyPadSection, L(kKeyDefaults[i].name), KeyPad[i]);
    for (int i = 0; i < kMenuCount; ++i) ini.WriteBool(kMenu, L(kMenuKeys[i]), MenuEnabled[i]);

    ini.EraseSection(kPrefixes);
    for (const QString& line : Prefixes) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        ini.WriteString(kPrefixes, line.left(eq), line.mid(eq + 1));
    }
}

QString FindInstanceName(TRegistry& registry, const QString& exeFolder) {
    if (!registry.OpenKey(QString::fromLatin1(kRegistryKey), true)) return QString();
    const QStringList names = registry.GetValueNames();
    QString name;
    if (names.isEmpty()) {
        name = QStringLiteral("Lindar");
    } else {
        static const QRegularExpression number(QStringLiteral("Lindar(\\d+)"));
        int largest = 0;
        for (const QString& value : names) {
            const QString data = registry.ReadString(value);
            const QRegularExpressionMatch m = number.match(data);
            if (m.hasMatch()) largest = qMax(largest, m.captured(1).toInt());
            if (value.compare(exeFolder, Qt::CaseInsensitive) == 0) {
                registry.CloseKey();
                return data;
            }
        }
        name = QStringLiteral("Lindar") + QString::number(largest + 1);
    }
    const bool stored = registry.WriteString(exeFolder, name);
    registry.CloseKey();
    return stored ? name : QString();
}
