#include "linesettings/mobility.h"

#include "common/helpers.h"
#include "common/texts.h"
#include "linesettings/short_entry.h"
#include "terminal/pbx.h"

namespace Mobility {
namespace {

// The option names of Bits in the order they are written.
constexpr const char16_t* kPassword = u"PSS";
constexpr const char16_t* kNoSms = u"NOS";
constexpr const char16_t* kSmsMeAccepted = u"CIS";
constexpr const char16_t* kSmsMeNotAccepted = u"NSA";
constexpr const char16_t* kSmsNotAccepted = u"NAS";

int ModeIndex(int value) {
    return value >= 0 && value < kModeCount ? value : 0;
}

} // namespace

QStringList ModeItems() {
    QStringList items{Text(3400), Text(3401), Text(3402)};
    for (int n = 2; n <= 9; ++n)
        items << Text(3403).arg(n);
    return items;
}

QStringList ReadHistory(const QString& text) {
    QStringList out;
    QString field;
    bool quoted = false, wasQuoted = false;
    auto end = [&] {
        if (!field.isEmpty() || wasQuoted) out << field;
        field.clear();
        wasQuoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != u'"') {
                field += c;
            } else if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += c;
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == u'"' && field.isEmpty()) {
            quoted = wasQuoted = true;
        } else if (c == u',') {
            end();
        } else {
            field += c;
        }
    }
    end();
    return out;
}

QString HistoryText(const QStringList& numbers) {
    QStringList fields;
    for (const QString& n : numbers) {
        if (n.isEmpty()) continue;
        if (n.contains(u',') || n.contains(u'"')) {
            QString q = n;
            q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            fields << u'"' + q + u'"';
        } else {
            fields << n;
        }
    }
    return fields.join(u',');
}

QString PlainText(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (const std::optional<QChar> kept = FoldDiacritics(c)) out += *kept;
    return out;
}

} // namespace Mobility

using namespace Mobility;

TRequest TMobility::GetRequest(int handle) const {
    TRequest r;
    r.Add(QStringLiteral("Type"), QStringLiteral("ME"))
        .Add(QStringLiteral("Handle"), handle)
        .Add(QStringLiteral("Act"), QStringLiteral("GET"));
    return r;
}

bool TMobility::Apply(const QString& act, const TMeValues& values) {
    if (act != u"GET") return false;
    received_ = true;
    values_ = values;
    callType_ = TPBX::ParseLineChoice(values.Call);
    return true;
}

TMeChoice TMobility::Choice() const {
    TMeChoice c;
    c.Text = values_.Text;
    c.Num = values_.Num;
    if (values_.Text.isEmpty()) return c;
    const QString& bits = values_.Bits;
    c.Password = bits.contains(QStringView(kPassword));
    c.Sms = !bits.contains(QStringView(kNoSms));
    c.SmsMeAccepted = bits.contains(QStringView(kSmsMeAccepted));
    c.SmsMeNotAccepted = bits.contains(QStringView(kSmsMeNotAccepted));
    c.SmsNotAccepted = bits.contains(QStringView(kSmsNotAccepted));
    c.Day = ModeIndex(values_.Day);
    c.Night = ModeIndex(values_.Night);
    return c;
}

TMeEnabling TMobility::Enabling(const TMeChoice& c) {
    TMeEnabling e;
    const bool number = !c.Num.isEmpty();
    e.Ok = number && !c.Text.isEmpty();
    e.Password = number;
    e.SmsOptions = number && c.Sms;
    e.SmsMeNotAccepted = e.SmsOptions && !c.SmsNotAccepted;
    return e;
}

QString TMobility::BitsText(const TMeChoice& c) {
    QString bits;
    const std::pair<bool, const char16_t*> names[] = {{c.Password, kPassword},
                                                      {!c.Sms, kNoSms},
                                                      {c.SmsMeAccepted, kSmsMeAccepted},
                                                      {c.SmsMeNotAccepted, kSmsMeNotAccepted},
                                                      {c.SmsNotAccepted, kSmsNotAccepted}};
    for (const auto& [set, name] : names)
        if (set) JoinDash(bits, QString::fromUtf16(name));
    return bits;
}

std::optional<TRequest> TMobility::OkRequest(int handle, const TMeChoice& choice) const {
    if (!Enabled()) return std::nullopt;
    const QString text = PlainText(choice.Text);
    const QString number = ShortNumbers::DialText(choice.Num);
    if (text.isEmpty() || number.isEmpty()) return std::nullopt;
    TRequest r;
    r.Add(QStringLiteral("Type"), QStringLiteral("ME"))
        .Add(QStringLiteral("Handle"), handle)
        .Add(QStringLiteral("Act"), QStringLiteral("SET"))
        .Add(QStringLiteral("Text"), text)
        .Add(QStringLiteral("Num"), number)
        .Add(QStringLiteral("Bits"), BitsText(choice))
        .Add(QStringLiteral("Day"), ModeIndex(choice.Day))
        .Add(QStringLiteral("Night"), ModeIndex(choice.Night))
        .Add(QStringLiteral("Call"), TPBX::LineChoiceText(callType_));
    return r;
}

int TMeHistory::Add(const QString& number) {
    if (number.isEmpty()) return -1;
    qsizetype at = numbers_.indexOf(number);
    if (at < 0) {
        at = numbers_.size();
        numbers_ << number;
    }
    return int(at);
}
