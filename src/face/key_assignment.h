#pragma once

#include "terminal/request.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TIniFile;
class TTerminalCommands;

// One key assignment record: the function a key of the face was given, the
// caption its label got, and a third part (the number of a dial key).
struct TKeyRecord {
    static constexpr int kNoFunction = 899;
    int code = kNoFunction;
    QString caption;
    QString extra;
    bool operator==(const TKeyRecord&) const = default;
};

// A record's value "code,caption,extra". A caption or extra part that could
// be misread (a ",", a leading quote, blanks at either end) is written in
// double quotes with quotes doubled; plain parts are written as they are, so
// records written before quoting read unchanged. Line breaks cannot be kept
// in the file and become blanks.
QString FormatKeyRecord(const TKeyRecord& record);
// The code is the number before the first ",", 899 when it is not one;
// without a "," the whole record reads as 899 with empty parts. A part
// beginning with a quote that does not close before a "," or the end is
// read plainly.
TKeyRecord ParseKeyRecord(const QString& value);

// The key assignment records of the face (section "Skin-List" of the
// program's settings file), by key image name.
class TKeyAssignments {
public:
    static const QString kSection;

    void Load(const TIniFile& ini);
    // Erases the section and writes every record.
    void Save(TIniFile& ini) const;

    // Whether changes of the key of that name are recorded: key images whose
    // name begins with "ImageD".
    static bool Recorded(const QString& keyName);
    std::optional<TKeyRecord> Record(const QString& keyName) const;
    // Replaces the parts given and keeps the others (a new record starts as
    // code 899 with empty parts). Only recorded keys change, unless force.
    void Update(const QString& keyName, std::optional<int> code, std::optional<QString> caption,
                std::optional<QString> extra, bool force = false);
    const QStringList& Names() const { return names_; }

private:
    QStringList names_; // in file order, then in order of the first change
    QHash<QString, TKeyRecord> records_;
};

// The label text of a local key given the code: "1"-"9", "0" (10), "*" (11),
// "#" (12), else the language text 5000 + code.
QString KeyLabelText(int code, const std::function<QString(int)>& languageText);

// The number of a dial key as the user gave it: blanks dropped, an optional
// leading "S" (hang up afterwards), then digits, "*", "#", "(" and ")".
// Empty when the text is not such a number.
QString DialKeyNumber(const QString& text);
// What a click on a dial key with that number sends: the number without
// its "S" and brackets dialled as an internal number, then, after an "S",
// the hang-up.
TRequests DialKeyRequests(const QString& number, const TTerminalCommands& commands);
