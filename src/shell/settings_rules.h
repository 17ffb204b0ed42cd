#pragma once

#include "shell/settings.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// What the application settings dialog edits, as plain values.
struct TSettingsEdit {
    bool RingActivate = false;
    bool RelaxMinimize = false;
    bool ShowDest = false;
    bool NoRelaxActivate = false;
    bool LocalDBF = false;
    bool OnlyDisplay = false;
    bool DblClick = false;
    bool Tariff = false;
    int Hiding = 0;   // "Minimize to": 0 task bar, 1 tray, 2 tray info, 3 tray info with the phone book
    int ActInDbf = 0; // phone book page for a call: 0 contacts, 1 numbers, 2 note
    QString ToPSTN;
    QString Currency;
    QString Delimiter;
    enum { SoundStart, SoundEnd, SoundOpen, SoundClose, SoundRing, SoundCount };
    std::array<QString, SoundCount> Sounds;
    std::array<int, TMainSettings::kKeyCount> KeyPad{}; // in the order of TMainSettings::KeyPad
    // The skin editing options (the skins' own section)
    bool SkinModify = false;
    bool SkinModifyFont = false;
    bool SkinModifyFce = false;
    std::array<bool, TMainSettings::kMenuCount> Menu{}; // the Set submenu's items enabled
    // The desktop: the hot key that dials the selected text, the company directory
    int SelectionHotKey = 0;
    bool SelectionAvailable = true; // the desktop lets the program have a global hot key
    TDirectorySettings Directory;
    std::optional<QString> DirectoryPassword; // typed in the dialog; never in the settings file

    // The values of the settings (skin options aside).
    static TSettingsEdit Of(const TMainSettings& s);
    // Stores the values in the settings (skin options aside).
    void StoreIn(TMainSettings& s) const;
};

// A key the hot keys may not take: a command's shortcut, or a dialling key.
struct TReservedKey {
    int code;     // virtual-key code with the modifier bits
    QString name; // what it does, for the message
};

// The dialog's rules over its values, without widgets: the dialog shows
// what this says and hands every change of the user to it.
class TSettingsRules {
public:
    explicit TSettingsRules(const TSettingsEdit& start);

    const TSettingsEdit& Values() const { return v_; }

    // Window behaviour. While "activate on every call state" is on, "activate
    // on ringing" is forced on and cannot be changed; turning the first off
    // leaves the second as it is.
    void SetRingActivate(bool on);
    void SetNoRelaxActivate(bool on);
    bool RingActivateEnabled() const { return !v_.NoRelaxActivate; }
    void SetRelaxMinimize(bool on) { v_.RelaxMinimize = on; }
    void SetShowDest(bool on) { v_.ShowDest = on; }

    // The phone book and "Minimize to": the last item exists only with the
    // local phone book; the choice is always an item of the list (without
    // the phone book, "Tray Info" stands for "Tray Info with DBF" and goes
    // back to it when the phone book is turned on again).
    void SetLocalDbf(bool on);
    void SetHiding(int item);
    int MinimizeItemCount() const { return v_.LocalDBF ? 4 : 3; }
    bool PhoneBookChoiceVisible() const { return v_.LocalDBF; }
    bool PhoneBookChoiceEnabled() const { return v_.Hiding == 3; }
    void SetActInDbf(int page);

    // Phone: the outside line prefix takes dial characters only.
    static bool IsDialText(const QString& text);
    // The dial characters of text, the others left out.
    static QString DialCharacters(const QString& text);
    // false (and nothing changes) when text is not dial characters.
    bool SetToPstn(const QString& text);
    void SetDblClick(bool on) { v_.DblClick = on; }

    // Hot keys: a key may not be two things. The clash of code for key index
    // (an index of TMainSettings::KeyPad); none when code is 0 (no key).
    struct TClash {
        int key = -1;      // the other hot key that has it
        int reserved = -1; // the index of the reserved key that it is
        bool bare = false; // a global hot key without Ctrl or Alt
        bool Any() const { return key >= 0 || reserved >= 0 || bare; }
    };
    TClash KeyClash(int index, int code) const;
    // Stores the key unless it clashes.
    TClash SetKey(int index, int code);
    void SetReserved(const QList<TReservedKey>& reserved) { reserved_ = reserved; }
    const QList<TReservedKey>& Reserved() const { return reserved_; }
    // The keys the dialling keys would clash with: digits, "*" and "#".
    static QList<int> DialKeyCodes();

    // The global hot key that dials the selected text: with Ctrl or Alt
    // (it takes the key from every program), no key of the window's.
    TClash SetSelectionHotKey(int code);
    void SetDirectory(const TDirectorySettings& directory) { v_.Directory = directory; }
    void SetDirectoryPassword(const QString& password) { v_.DirectoryPassword = password; }

    // Texts: sounds, currency and delimiter keep no line breaks or other
    // control characters (they would break the settings file's line).
    void SetSound(int which, const QString& file);
    void SetCurrency(const QString& text) { v_.Currency = CleanText(text); }
    void SetDelimiter(const QString& text) { v_.Delimiter = CleanText(text); }
    static QString CleanText(const QString& text);

    void SetTariff(bool on) { v_.Tariff = on; }
    void SetOnlyDisplay(bool on) { v_.OnlyDisplay = on; }
    void SetSkinModifyFont(bool on) { v_.SkinModifyFont = on; }
    void SetSkinModifyFce(bool on) { v_.SkinModifyFce = on; }

    // The Set menu check list: the lines the session decides cannot be
    // unticked (shown ticked and disabled).
    static bool MenuLineLocked(int line) { return TMainSettings::MenuFollowsSession(line); }
    bool MenuLineTicked(int line) const;
    void SetMenuLine(int line, bool ticked);
    // The caption of a menu item as a line: its first "&" removed.
    static QString MenuLineText(const QString& caption);

private:
    TSettingsEdit v_;
    bool hidingStandsIn_ = false; // "Tray Info" was chosen for the removed last item
    QList<TReservedKey> reserved_;
};
