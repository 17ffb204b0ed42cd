#pragma once

#include "directory/directory_settings.h"
#include "link/login_settings.h"
#include "platform/ini_keys.h"
#include "terminal/terminal_settings.h"

#include <QString>
#include <QStringList>

class TIniFile;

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

// Everything the main form reads at start and writes at exit. Keys() is the
// one table of its keys, in the order they are written.
struct TMainSettings {
    // Main
    QString Lang;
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
    // Tariff (Enabled is the login's call charges flag)
    QString Currency;
    QString Delimiter;
    // Phone
    QString ToPSTN;
    QString Conference;
    int OnOff = 20;
    // USR
    TLoginSettings Login;
    // Line-<Line>
    QString ME;
    // Sound
    QString SoundStart;
    QString SoundEnd;
    QString SoundOpen;
    QString SoundClose;
    QString SoundRing;
    // KeyPad, in the order they are written
    static constexpr int kKeyCount = 12;
    static const TKeyPadKey kKeyDefaults[kKeyCount];
    int KeyPad[kKeyCount];
    // Menu: enabled state of the Set submenu items
    static constexpr int kMenuCount = 6;
    static const char* const kMenuKeys[kMenuCount]; // Language, Password, Buttons, Forwarding, ME, Volume
    bool MenuEnabled[kMenuCount];
    // Prefixes: "prefix=replacement" lines, "_" = empty replacement
    QStringList Prefixes;
    // Selection: the global hot key that dials the selected text (0: none)
    int SelectionHotKey = 0;
    // Directory: the company directory
    TDirectorySettings Directory;

    TMainSettings();

    bool Option(TOption o) const { return Options & o; }
    void SetOption(TOption o, bool on) { Options = on ? (Options | o) : (Options & ~unsigned(o)); }
    int KeyCode(const char* name) const;

    // iniExisted: whether the INI file was there; templateLang: Main/Lang of
    // the first-run template (only used when it was not).
    void Read(const TIniFile& ini, bool iniExisted, const QString& templateLang);
    void ReadLineSettings(const TIniFile& ini);
    void Write(TIniFile& ini) const;
    // Writes the keys the application settings edit: all but the login's and the line's.
    void WriteEdited(TIniFile& ini) const;
    // Items of the Set submenu whose enabled state the session sets, whatever is stored.
    static bool MenuFollowsSession(int item) { return item >= 3 && item < kMenuCount; }
    QString LineSection() const { return QStringLiteral("Line-") + Login.Line; }
    TTerminalSettings TerminalSettings() const;

    template <class V> void Keys(V& v);
    // The line's own section, read again before every login.
    template <class V> void LineKeys(V& v) { v(LineSection(), "ME", ME, QString()); }
};

template <class V> void TMainSettings::Keys(V& v) {
    const QString main = QStringLiteral("Main"), tariff = QStringLiteral("Tariff"),
                  phone = QStringLiteral("Phone"), usr = QStringLiteral("USR"),
                  sound = QStringLiteral("Sound"), keyPad = QStringLiteral("KeyPad"),
                  menu = QStringLiteral("Menu");
    constexpr TKeep ro = TKeep::ReadOnly;
    v(main, "Lang", Lang, QStringLiteral("eng"));
    v.Bit(main, "RelaxMinimize", Options, OptRelaxMinimize);
    v.Bit(main, "RingActivate", Options, OptRingActivate);
    v.Bit(main, "NoRelaxActivate", Options, OptNoRelaxActivate);
    v.Bit(main, "LocalDBF", Options, OptLocalDBF);
    v.Bit(main, "OnlyDisplay", Options, OptOnlyDisplay);
    v(main, "DblClick", DblClick, false);
    v(main, "FlagNotWarnForIL", FlagNotWarnForIL, false, ro);
    v(main, "Trace", Trace, false, ro);
    v(main, "TraceErase", TraceErase, false, ro);
    v(main, "NotWarnForIL", NotWarnForIL, QString());
    v(main, "LastTop", LastTop, false);
    v(main, "ShowDest", ShowDest, false);
    v(main, "StableDisp", StableDisp, false, ro);
    v(main, "Hiding", Hiding, 0);
    v(main, "ActInDbf", ActInDbf, 0);
    v(main, "ChangeFixFce", ChangeFixFce, false);

    v(tariff, "Enabled", Login.Tariff, false);
    v(tariff, "Currency", Currency, QStringLiteral("K\u010D"));
    v(tariff, "Delimiter", Delimiter, QStringLiteral(","));

    v(phone, "ToPSTN", ToPSTN, QStringLiteral("0"));
    v(phone, "Conference", Conference, QStringLiteral("#0"));
    v(phone, "OnOff", OnOff, 20);

    v(usr, "User", Login.User, QString());
    v(usr, "Pass", Login.Pass, QString());
    v(usr, "Line", Login.Line, QString());
    v(usr, "Attr", Login.Attr, QStringLiteral("STS-CTI-CMD"));
    v.Word(usr, "Type", Login.PbxUser, true, "PBX", "VELD");

    LineKeys(v);

    v(sound, "Start", SoundStart, QString());
    v(sound, "End", SoundEnd, QString());
    v(sound, "Open", SoundOpen, QStringLiteral("Connect.wav"));
    v(sound, "Close", SoundClose, QStringLiteral("Exit.wav"));
    v(sound, "Ring", SoundRing, QString());

    for (int i = 0; i < kKeyCount; ++i)
        v(keyPad, kKeyDefaults[i].name, KeyPad[i], kKeyDefaults[i].code);
    for (int i = 0; i < kMenuCount; ++i)
        v(menu, kMenuKeys[i], MenuEnabled[i], true);
    v(QStringLiteral("Selection"), "HotKey", SelectionHotKey, 0);
    Directory.Keys(v);
}
