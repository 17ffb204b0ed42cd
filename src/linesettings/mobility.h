#pragma once

#include "terminal/request.h"

#include <QString>
#include <QStringList>

#include <optional>

// The line's mobility extension at the exchange without widgets: the values
// of its ME answer, the dialog's choices and their rules, the number history
// kept in the settings, and the SET that OK sends.
namespace Mobility {

// Items of the day and night mode lists.
constexpr int kModeCount = 11;
QStringList ModeItems();

// The history text of the settings file: the numbers joined by ","; a number
// holding "," or '"' is written in double quotes (a quote doubled), so that
// every entry reads back as it was. Plain lists of older files read the same.
QStringList ReadHistory(const QString& text);
QString HistoryText(const QStringList& numbers);

// Text without the characters the exchange's text refuses (a double quote,
// ">", "?", the spacing accent, degree and diaeresis marks), accented letters
// as their plain letters.
QString PlainText(const QString& text);

} // namespace Mobility

// The values of an ME element.
struct TMeValues {
    QString Text, Num, Bits, Call;
    int Day = -1, Night = -1;
};

// What the dialog shows and edits.
struct TMeChoice {
    QString Text, Num;
    bool Password = false;         // PSS, kept as it came
    bool Sms = true;               // NOS when clear
    bool SmsMeAccepted = false;    // CIS
    bool SmsMeNotAccepted = false; // NSA
    bool SmsNotAccepted = false;   // NAS
    int Day = 0, Night = 0;        // mode list indexes
    bool operator==(const TMeChoice&) const = default;
};

// Which controls the choice enables.
struct TMeEnabling {
    bool Ok = false;
    bool Password = false;
    bool SmsOptions = false; // the three SMS option boxes
    bool SmsMeNotAccepted = false;
};

class TMobility {
public:
    TRequest GetRequest(int handle) const;
    // An ME element's values; only a GET answer is taken. True when taken.
    bool Apply(const QString& act, const TMeValues& values);
    bool Received() const { return received_; }
    // The exchange has a mobility extension for the line (its answer has a text).
    bool Enabled() const { return received_ && !values_.Text.isEmpty(); }
    const TMeValues& Values() const { return values_; }
    // The kept call type; "no change" until an answer names one.
    int CallType() const { return callType_; }

    // The answer's values as the dialog shows them.
    TMeChoice Choice() const;
    static TMeEnabling Enabling(const TMeChoice& choice);
    static QString BitsText(const TMeChoice& choice);

    // The SET that OK sends; none before the answer, for a line without the
    // feature, or while text or number is empty. The number keeps its dial
    // characters only, the text its plain ones, written as typed.
    std::optional<TRequest> OkRequest(int handle, const TMeChoice& choice) const;

private:
    bool received_ = false;
    TMeValues values_;
    int callType_ = 255;
};

// The number history of one line, as the dialog's list edits it.
class TMeHistory {
public:
    explicit TMeHistory(const QString& text = {}) : numbers_(Mobility::ReadHistory(text)) {}
    const QStringList& Numbers() const { return numbers_; }
    // The list with number in it (added at the end when missing); its index.
    int Add(const QString& number);
    bool Remove(const QString& number) { return numbers_.removeAll(number) > 0; }
    QString Text() const { return Mobility::HistoryText(numbers_); }

private:
    QStringList numbers_;
};
