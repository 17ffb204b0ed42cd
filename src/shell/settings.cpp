#include "shell/settings.h"

#include "platform/ini_file.h"

const TKeyPadKey TMainSettings::kKeyDefaults[kKeyCount] = {
    {"SPK", 116},  {"VOL-UP", 117}, {"VOL-DOWN", 118}, {"FLASH", 119}, {"TRF", 120},     {"SPD", 121},
    {"SPK2", 110}, {"FLASH2", 70},  {"TRF2", 84},      {"SPD2", 83},   {"VOL-UP2", 107}, {"VOL-DOWN2", 109},
};

const char* const TMainSettings::kMenuKeys[kMenuCount] = {"Set-Language",   "Set-Password", "Set-Buttons",
                                                          "Set-Forwarding", "Set-ME",       "Set-Volume"};

namespace {
const QString kPrefixes = QStringLiteral("Prefixes");

// The writer of the table for every section but the login's and the line's.
class TEditedWriter {
public:
    explicit TEditedWriter(TIniFile& ini) : w_(ini) {}
    template <class... A> void operator()(const QString& s, A&&... a) {
        if (Edited(s)) w_(s, std::forward<A>(a)...);
    }
    template <class... A> void Bit(const QString& s, A&&... a) {
        if (Edited(s)) w_.Bit(s, std::forward<A>(a)...);
    }
    template <class... A> void Word(const QString& s, A&&... a) {
        if (Edited(s)) w_.Word(s, std::forward<A>(a)...);
    }

private:
    static bool Edited(const QString& section) {
        return section != u"USR" && !section.startsWith(QStringLiteral("Line-"));
    }
    TIniWriter w_;
};
} // namespace

TMainSettings::TMainSettings() {
    ResetSettings(*this);
    Prefixes = {QStringLiteral("+420=_"), QStringLiteral("+=00"), QStringLiteral("00420=_")};
}

int TMainSettings::KeyCode(const char* name) const {
    for (int i = 0; i < kKeyCount; ++i)
        if (qstrcmp(kKeyDefaults[i].name, name) == 0) return KeyPad[i];
    return 0;
}

void TMainSettings::Read(const TIniFile& ini, bool iniExisted, const QString& templateLang) {
    ReadSettingsFrom(*this, ini);
    Directory = Directory.Normalised();
    if (!iniExisted) Lang = templateLang;
    // The first run gets the usual prefixes; a file without the section has none.
    if (iniExisted)
        Prefixes = ini.ReadSectionValues(kPrefixes);
    else
        Prefixes = TMainSettings().Prefixes;
}

void TMainSettings::ReadLineSettings(const TIniFile& ini) {
    TIniReader v(ini);
    LineKeys(v);
}

void TMainSettings::Write(TIniFile& ini) const {
    WriteSettingsTo(*this, ini);
    ini.EraseSection(kPrefixes);
    for (const QString& line : Prefixes) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        ini.WriteString(kPrefixes, line.left(eq), line.mid(eq + 1));
    }
}

void TMainSettings::WriteEdited(TIniFile& ini) const {
    TEditedWriter v(ini);
    const_cast<TMainSettings&>(*this).Keys(v);
}

TTerminalSettings TMainSettings::TerminalSettings() const {
    TTerminalSettings t;
    t.ToPSTN = ToPSTN;
    t.Conference = Conference;
    t.Prefixes = Prefixes;
    t.View = {Delimiter, Currency, ShowDest, StableDisp, Option(OptLocalDBF), Hiding};
    return t;
}
