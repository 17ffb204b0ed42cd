#include "shell/settings_rules.h"

#include "platform/virtual_keys.h"

TSettingsEdit TSettingsEdit::Of(const TMainSettings& s) {
    TSettingsEdit e;
    e.RingActivate = s.Option(OptRingActivate);
    e.RelaxMinimize = s.Option(OptRelaxMinimize);
    e.NoRelaxActivate = s.Option(OptNoRelaxActivate);
    e.LocalDBF = s.Option(OptLocalDBF);
    e.OnlyDisplay = s.Option(OptOnlyDisplay);
    e.ShowDest = s.ShowDest;
    e.DblClick = s.DblClick;
    e.Tariff = s.Login.Tariff;
    e.Hiding = s.Hiding;
    e.ActInDbf = s.ActInDbf;
    e.ToPSTN = s.ToPSTN;
    e.Currency = s.Currency;
    e.Delimiter = s.Delimiter;
    e.SelectionHotKey = s.SelectionHotKey;
    e.Directory = s.Directory;
    e.Sounds = {s.SoundStart, s.SoundEnd, s.SoundOpen, s.SoundClose, s.SoundRing};
    for (int i = 0; i < TMainSettings::kKeyCount; ++i)
        e.KeyPad[size_t(i)] = s.KeyPad[i];
    for (int i = 0; i < TMainSettings::kMenuCount; ++i)
        e.Menu[size_t(i)] = s.MenuEnabled[i];
    return e;
}

void TSettingsEdit::StoreIn(TMainSettings& s) const {
    s.SetOption(OptRingActivate, RingActivate);
    s.SetOption(OptRelaxMinimize, RelaxMinimize);
    s.SetOption(OptNoRelaxActivate, NoRelaxActivate);
    s.SetOption(OptLocalDBF, LocalDBF);
    s.SetOption(OptOnlyDisplay, OnlyDisplay);
    s.ShowDest = ShowDest;
    s.DblClick = DblClick;
    s.Login.Tariff = Tariff;
    s.Hiding = Hiding;
    s.ActInDbf = ActInDbf;
    s.ToPSTN = ToPSTN;
    s.Currency = Currency;
    s.Delimiter = Delimiter;
    s.SelectionHotKey = SelectionHotKey;
    s.Directory = Directory.Normalised();
    s.SoundStart = Sounds[SoundStart];
    s.SoundEnd = Sounds[SoundEnd];
    s.SoundOpen = Sounds[SoundOpen];
    s.SoundClose = Sounds[SoundClose];
    s.SoundRing = Sounds[SoundRing];
    for (int i = 0; i < TMainSettings::kKeyCount; ++i)
        s.KeyPad[i] = KeyPad[size_t(i)];
    // The lines the session decides keep what the session set.
    for (int i = 0; i < TMainSettings::kMenuCount; ++i)
        if (!TMainSettings::MenuFollowsSession(i)) s.MenuEnabled[i] = Menu[size_t(i)];
}

TSettingsRules::TSettingsRules(const TSettingsEdit& start) : v_(start) {
    // The rules hold from the start: a value the lists do not have becomes one they have.
    if (v_.Hiding < 0 || v_.Hiding > 3) v_.Hiding = 0;
    SetLocalDbf(v_.LocalDBF);
    SetNoRelaxActivate(v_.NoRelaxActivate);
    if (v_.ActInDbf < 0 || v_.ActInDbf > 2) v_.ActInDbf = 2;
    v_.ToPSTN = DialCharacters(v_.ToPSTN);
}

void TSettingsRules::SetRingActivate(bool on) {
    if (RingActivateEnabled()) v_.RingActivate = on;
}

void TSettingsRules::SetNoRelaxActivate(bool on) {
    v_.NoRelaxActivate = on;
    if (on) v_.RingActivate = true;
}

void TSettingsRules::SetLocalDbf(bool on) {
    v_.LocalDBF = on;
    if (!on && v_.Hiding == 3) {
        v_.Hiding = 2;
        hidingStandsIn_ = true;
    } else if (on && hidingStandsIn_) {
        v_.Hiding = 3;
        hidingStandsIn_ = false;
    }
}

void TSettingsRules::SetHiding(int item) {
    if (item < 0 || item >= MinimizeItemCount()) return;
    v_.Hiding = item;
    hidingStandsIn_ = false;
}

void TSettingsRules::SetActInDbf(int page) {
    if (page >= 0 && page <= 2) v_.ActInDbf = page;
}

bool TSettingsRules::IsDialText(const QString& text) {
    for (QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'*' && c != u'#') return false;
    return true;
}

QString TSettingsRules::DialCharacters(const QString& text) {
    QString out;
    for (QChar c : text)
        if (IsDialText(QString(c))) out += c;
    return out;
}

bool TSettingsRules::SetToPstn(const QString& text) {
    if (!IsDialText(text)) return false;
    v_.ToPSTN = text;
    return true;
}

QList<int> TSettingsRules::DialKeyCodes() {
    QList<int> out;
    // Digits of both key rows, alone and with Shift (which gives "*" and "#" on many layouts).
    for (int shift : {0, VirtualKeys::kShift}) {
        for (int vk = 0x30; vk <= 0x39; ++vk)
            out << (vk | shift);
        for (int vk = 0x60; vk <= 0x6A; ++vk) // keypad digits and "*"
            out << (vk | shift);
    }
    return out;
}

TSettingsRules::TClash TSettingsRules::KeyClash(int index, int code) const {
    TClash clash;
    if (code == 0) return clash;
    for (int i = 0; i < TMainSettings::kKeyCount; ++i)
        if (i != index && v_.KeyPad[size_t(i)] == code) {
            clash.key = i;
            return clash;
        }
    for (qsizetype i = 0; i < reserved_.size(); ++i)
        if (reserved_[i].code == code) {
            clash.reserved = int(i);
            return clash;
        }
    return clash;
}

TSettingsRules::TClash TSettingsRules::SetKey(int index, int code) {
    if (index < 0 || index >= TMainSettings::kKeyCount) return {};
    const TClash clash = KeyClash(index, code);
    if (!clash.Any()) v_.KeyPad[size_t(index)] = code;
    return clash;
}

TSettingsRules::TClash TSettingsRules::SetSelectionHotKey(int code) {
    TClash clash = KeyClash(-1, code);
    clash.bare = code != 0 && !(code & (VirtualKeys::kCtrl | VirtualKeys::kAlt));
    if (!clash.Any()) v_.SelectionHotKey = code;
    return clash;
}

QString TSettingsRules::CleanText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.category() != QChar::Other_Control) out += c;
    return out;
}

void TSettingsRules::SetSound(int which, const QString& file) {
    if (which >= 0 && which < TSettingsEdit::SoundCount) v_.Sounds[size_t(which)] = CleanText(file);
}

bool TSettingsRules::MenuLineTicked(int line) const {
    if (line < 0 || line >= TMainSettings::kMenuCount) return false;
    return MenuLineLocked(line) || v_.Menu[size_t(line)];
}

void TSettingsRules::SetMenuLine(int line, bool ticked) {
    if (line >= 0 && line < TMainSettings::kMenuCount && !MenuLineLocked(line))
        v_.Menu[size_t(line)] = ticked;
}

QString TSettingsRules::MenuLineText(const QString& caption) {
    QString text = caption;
    const qsizetype amp = text.indexOf(u'&');
    if (amp >= 0) text.remove(amp, 1);
    return text;
}
