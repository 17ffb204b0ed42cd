#include "linesettings/forwarding.h"

#include "common/texts.h"
#include "terminal/pbx.h"
#include "terminal/unit_reader.h"

#include <algorithm>

namespace Forwarding {
namespace {

struct TRange {
    const char16_t* Prefix;
    int First; // the code of number 1
    int Count;
    int Label; // numbered text before the number
};
constexpr TRange kRanges[] = {{u"TRK", 224, 8, 8903}, {u"ARS", 233, 4, 8905}, {u"GRP", 240, 8, 8902}};

// The whole number after a prefix; -1 when the rest is not a number.
int NumberAfter(const QString& text, qsizetype from) {
    const QStringView rest = QStringView(text).mid(from);
    if (rest.isEmpty() || !std::all_of(rest.begin(), rest.end(), [](QChar c) { return c.isDigit(); }))
        return -1;
    bool ok = false;
    const int n = rest.toInt(&ok, 10);
    return ok ? n : -1;
}

int LineCode(const TPBX& pbx, const QString& text) {
    const int pos = pbx.LineIndexOf(text);
    return pos >= 0 && pos < TPBX::kMaxPorts ? pbx.Ports[size_t(pos)].Index : kNone;
}

} // namespace

int CodeOf(const TPBX& pbx, const QString& text) {
    if (text == u"OPER") return kOperator;
    if (text == u"MAIL") return kMail;
    if (text == u"VTS") return kVts;
    if (text == u"-") return kNone;
    for (const TRange& r : kRanges) {
        if (!text.startsWith(QStringView(r.Prefix))) continue;
        const int n = NumberAfter(text, 3);
        if (n >= 1) return n <= r.Count ? r.First + n - 1 : kNone;
        break; // ARS0, ARSX: perhaps a line's number
    }
    return LineCode(pbx, text);
}

QString TextOf(const TPBX& pbx, int code) {
    if (code == kOperator) return QStringLiteral("OPER");
    if (code == kMail) return QStringLiteral("MAIL");
    if (code == kVts) return QStringLiteral("VTS");
    for (const TRange& r : kRanges)
        if (code >= r.First && code < r.First + r.Count)
            return QStringView(r.Prefix).toString() + QString::number(code - r.First + 1);
    const QString line = code == kNone ? QString() : pbx.LineNumberByIndex(code);
    return line.isEmpty() ? QStringLiteral("-") : line;
}

} // namespace Forwarding

using namespace Forwarding;

TForwarding::TForwarding(const TPBX& pbx) : pbx_(pbx) {}

TRequest TForwarding::GetRequest(int handle) const {
    TRequest r;
    r.Add(QStringLiteral("Type"), QStringLiteral("PARAM"))
        .Add(QStringLiteral("Handle"), handle)
        .Add(QStringLiteral("Act"), QStringLiteral("GET"))
        .Add(QStringLiteral("What"), QStringLiteral("IL-FORW"));
    return r;
}

bool TForwarding::Apply(const QString& act, const TForwardValues& values) {
    if (act != u"GET") return false;
    received_ = true;
    values_ = values;
    kept_.clear();
    for (size_t i = 0; i < codes_.size(); ++i) {
        const QString& text = values.Targets[i];
        int code = CodeOf(pbx_, text);
        // A target the list cannot name stays as the exchange wrote it.
        if (code == kNone && !text.isEmpty() && text != u"-") {
            qsizetype at = kept_.indexOf(text);
            if (at < 0) {
                at = kept_.size();
                kept_.append(text);
            }
            code = kKept + int(at);
        }
        codes_[i] = code;
    }
    return true;
}

QList<TTarget> TForwarding::Targets() const {
    QList<TTarget> list{{kNone, QStringLiteral("-")}};
    for (int i = 0; i < pbx_.IlCount && i < pbx_.PortCount && i < TPBX::kMaxPorts; ++i) {
        const int code = pbx_.Ports[size_t(i)].Index;
        const QString label = pbx_.LineNumberByIndex(code);
        if (!label.isEmpty() && code >= 0 && code < kVts) list.append({code, label});
    }
    list.append({kOperator, Text(8900)});
    list.append({kMail, Text(8901)});
    for (const int text : {8902, 8903})
        for (const TRange& r : kRanges)
            if (r.Label == text)
                for (int n = 1; n <= r.Count; ++n)
                    list.append({r.First + n - 1, Text(text) + QString::number(n)});
    list.append({kVts, Text(8904)});
    for (int n = 1; n <= 4; ++n)
        list.append({233 + n - 1, Text(8905) + QString::number(n)});
    for (qsizetype i = 0; i < kept_.size(); ++i)
        list.append({kKept + int(i), kept_[i]});
    std::stable_sort(list.begin(), list.end(), [](const TTarget& a, const TTarget& b) {
        return QString::localeAwareCompare(a.Label, b.Label) < 0;
    });
    return list;
}

QString TForwarding::TextOf(int code) const {
    if (code >= kKept && code - kKept < kept_.size()) return kept_[code - kKept];
    return Forwarding::TextOf(pbx_, code);
}

std::optional<TRequest> TForwarding::OkRequest(int handle, const std::array<int, 4>& codes,
                                               const QString& babyDest, const QString& extDest) const {
    if (!received_) return std::nullopt;
    if (codes == codes_ && babyDest == values_.BabyDest && extDest == values_.ExtDest) return std::nullopt;
    auto target = [&](TForwardKind kind) { return TextOf(codes[size_t(kind)]); };
    TRequest r;
    r.Add(QStringLiteral("Type"), QStringLiteral("PARAM"))
        .Add(QStringLiteral("Handle"), handle)
        .Add(QStringLiteral("Act"), QStringLiteral("SET"))
        .Add(QStringLiteral("What"), QStringLiteral("IL-FORW"))
        .Add(QStringLiteral("CFU"), target(TForwardKind::Always))
        .Add(QStringLiteral("CFB"), target(TForwardKind::Busy))
        .Add(QStringLiteral("CFN"), target(TForwardKind::NoAnswer))
        .Add(QStringLiteral("Follow"), target(TForwardKind::FollowMe))
        .Add(QStringLiteral("ExtDest"), extDest)
        .Add(QStringLiteral("BabyDest"), babyDest);
    return r;
}

TForwardValues ForwardValuesOf(const TUnitReader& e) {
    TForwardValues values;
    const char* const names[] = {"CFU", "Follow", "CFB", "CFN"};
    for (size_t i = 0; i < values.Targets.size(); ++i)
        values.Targets[i] = e.Attribute(QString::fromLatin1(names[i]));
    values.BabyDest = e.Attribute(QStringLiteral("BabyDest"));
    values.ExtDest = e.Attribute(QStringLiteral("ExtDest"));
    return values;
}
