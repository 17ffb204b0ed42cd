#pragma once

#include <QString>
#include <QStringList>

class TIniFile;
class TRegistry;

// Option bits of the Main section.
enum TOption : unsigned {
    OptRelaxMinimize = 1,
    OptRingActivate = 2,
    OptNoRelaxActivate = 4,
    OptOnlyDisplay = 64,
    OptLocalDBF = 128,
};

// One configurable key of the phone face keyboard (section KeyPad).
struct TKeyPadKey {
    const char* name;
    int code;
};

// Everything the main form reads at start and writes at exit.
struct TMainSettings {
    // Main
    QString Lang = QStringLiteral("eng");
    unsigned Options = 0;
    bool DblClick = false;
    bool FlagNotWarnForIL = false;
    bool Trace = false;
    bool TraceErase = false;
    bool ShowDest = false;
    QString NotWarnForIL;
    bool LastTop = false;
    bool StableDisp = false;
    bool ChangeFixFce = false;
    int Hiding = 0;
    int ActInDbf = 0;
    // Tariff
    bool TariffEnabled = false;
    QString Currency = QStringLiteral("K\u010D");
    QString Delimiter = QStringLiteral(",");
    // Phone
    QString ToPSTN = QStringLiteral("0");
    QString Conference = QStringLiteral("#0");
    int OnOff = 20;
    // USR
    QString User;
    QString Pass;
    QString Line;
    QString Attr = QStringLiteral("STS-CTI-CMD");
    bool PbxUser = true;
    // Line-<Line>
    QString ME;
    // Sound
    QString SoundStart;
    QString SoundEnd;
    QString SoundOpen = QStringLiteral("Connect.wav");
    QString SoundClose = QStringLiteral("Exit.wav");
    QString SoundRing;
    // KeyPad, in the order they are written
    static constexpr int kKeyCount = 12;
    static const TKeyPadKey kKeyDefaults[kKeyCount];
    int KeyPad[kKeyCount];
    // Menu: enabled state of the Set submenu items
    static constexpr int kMenuCount = 6;
    static const char* const kMenuKeys[kMenuCount];
    bool MenuEnabled[kMenuCount];
    // Prefixes: "prefix=replacement" lines, "_" = empty replacement
    QStringList Prefixes;

    TMainSettings();

    bool Option(TOption o) const { return Options & o; }
    void SetOption(TOption o, bool on) { Options = on ? (Options | o) : (Options & ~unsigned(o)); }
    int KeyCode(const char* name) const;

    // iniExisted: whether the INI file was there; templateLang: Main/Lang of
    // the first-run template (only used when it was not).
    void Read(const TIniFile& ini, bool iniExisted, const QString& templateLang);
    void ReadLineSettings(const TIniFile& ini);
    void Write(TIniFile& ini) const;
    QString LineSection() const { return QStringLiteral("Line-") + Line; }
};

inline constexpr const char* kRegistryKey = "SOFTWARE\\K7 Varnostel a.s.\\Torva Lindar\\Lindar";

// The name of this installation's data folder (Lindar, Lindar1, ...), found or
// made in the registry for the executable's folder; empty on registry errors.
QString FindInstanceName(TRegistry& registry, const QString& exeFolder);
