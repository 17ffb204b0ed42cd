#pragma once

#include "platform/ini_file.h"

#include <QString>

// Settings tables: a settings type lists each of its keys once, in a member
// template Keys(visitor), with section, key, default and whether it is written
// back; reading, writing and the defaults all run that one table:
//
//   template <class V> void Keys(V& v) {
//       v(kMain, "Lang", Lang, QStringLiteral("eng"));
//       v(kMain, "Trace", Trace, false, TKeep::ReadOnly);
//       v.Bit(kMain, "RingActivate", Options, OptRingActivate);
//       v.Word(kUsr, "Type", PbxUser, true, "PBX", "VELD");
//   }
enum class TKeep { Written, ReadOnly };

// Sets every value to its default.
class TIniDefaults {
public:
    template <class T, class D>
    void operator()(const QString&, const char*, T& value, const D& def, TKeep = TKeep::Written) {
        value = T(def);
    }
    void Bit(const QString&, const char*, unsigned& bits, unsigned bit, bool def = false) {
        bits = def ? (bits | bit) : (bits & ~bit);
    }
    void Word(const QString&, const char*, bool& value, bool def, const char*, const char*) { value = def; }
};

// Reads every value, the default where the file has none or a bad one.
class TIniReader {
public:
    explicit TIniReader(const TIniFile& ini) : ini_(ini) {}
    void operator()(const QString& s, const char* key, QString& value, const QString& def,
                    TKeep = TKeep::Written) {
        value = ini_.ReadString(s, QLatin1String(key), def);
    }
    void operator()(const QString& s, const char* key, int& value, int def, TKeep = TKeep::Written) {
        value = ini_.ReadInteger(s, QLatin1String(key), def);
    }
    void operator()(const QString& s, const char* key, bool& value, bool def, TKeep = TKeep::Written) {
        value = ini_.ReadBool(s, QLatin1String(key), def);
    }
    void Bit(const QString& s, const char* key, unsigned& bits, unsigned bit, bool def = false) {
        bits = ini_.ReadBool(s, QLatin1String(key), def) ? (bits | bit) : (bits & ~bit);
    }
    // A flag stored as one of two words; only the exact first word sets it.
    void Word(const QString& s, const char* key, bool& value, bool def, const char* yes, const char*) {
        value = ini_.ReadString(s, QLatin1String(key), def ? QLatin1String(yes) : QString()) ==
                QLatin1String(yes);
    }

private:
    const TIniFile& ini_;
};

// Writes every value that is written back.
class TIniWriter {
public:
    explicit TIniWriter(TIniFile& ini) : ini_(ini) {}
    void operator()(const QString& s, const char* key, const QString& value, const QString&,
                    TKeep keep = TKeep::Written) {
        if (keep == TKeep::Written) ini_.WriteString(s, QLatin1String(key), value);
    }
    void operator()(const QString& s, const char* key, int value, int, TKeep keep = TKeep::Written) {
        if (keep == TKeep::Written) ini_.WriteInteger(s, QLatin1String(key), value);
    }
    void operator()(const QString& s, const char* key, bool value, bool, TKeep keep = TKeep::Written) {
        if (keep == TKeep::Written) ini_.WriteBool(s, QLatin1String(key), value);
    }
    void Bit(const QString& s, const char* key, unsigned bits, unsigned bit, bool = false) {
        ini_.WriteBool(s, QLatin1String(key), bits & bit);
    }
    void Word(const QString& s, const char* key, bool value, bool, const char* yes, const char* no) {
        ini_.WriteString(s, QLatin1String(key), QLatin1String(value ? yes : no));
    }

private:
    TIniFile& ini_;
};

// The three runs of a settings type's table.
template <class T> void ResetSettings(T& settings) {
    TIniDefaults v;
    settings.Keys(v);
}
template <class T> void ReadSettingsFrom(T& settings, const TIniFile& ini) {
    TIniReader v(ini);
    settings.Keys(v);
}
// The table only reads the values: the writer takes them by value.
template <class T> void WriteSettingsTo(const T& settings, TIniFile& ini) {
    TIniWriter v(ini);
    const_cast<T&>(settings).Keys(v);
}
