#pragma once

#include "terminal/request.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

class TPBX;
class TUnitReader;

// The line's forwarding at the exchange without widgets: the targets as the
// dialog lists them, the target texts of the wire read as codes and written
// back, and what OK sends.
namespace Forwarding {

constexpr int kNone = 255;
constexpr int kOperator = 254;
constexpr int kMail = 253;
constexpr int kVts = 232;
// Targets the codes cannot name (an unknown text, a group or trunk beyond the
// listed ones) keep their text under a code of their own from here on.
constexpr int kKept = 256;

// A target's code from its text on the wire; kNone when it names nothing.
int CodeOf(const TPBX& pbx, const QString& text);
// The text on the wire of a listed code; "-" when it names nothing.
QString TextOf(const TPBX& pbx, int code);

struct TTarget {
    int Code = kNone;
    QString Label;
};

} // namespace Forwarding

// The four targets in the order of the dialog's combos.
enum class TForwardKind { Always, FollowMe, Busy, NoAnswer };

struct TForwardValues {
    std::array<QString, 4> Targets{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                                   QStringLiteral("-")};
    QString BabyDest, ExtDest;
};

// The values of a PARAM IL-FORW element (its CFU, Follow, CFB, CFN, BabyDest
// and ExtDest attributes).
TForwardValues ForwardValuesOf(const TUnitReader& element);

// The dialog's state: the values the exchange gave (once its GET answer came)
// and the target list the combos show. A target text the codes cannot name is
// listed under its own text and written back as it came.
class TForwarding {
public:
    explicit TForwarding(const TPBX& pbx);

    TRequest GetRequest(int handle) const;
    // A PARAM element's values; only a GET answer is taken. True when taken.
    bool Apply(const QString& act, const TForwardValues& values);
    bool Received() const { return received_; }

    // Every target, sorted by label, the kept texts among them.
    QList<Forwarding::TTarget> Targets() const;
    int Code(TForwardKind kind) const { return codes_[size_t(kind)]; }
    const TForwardValues& Values() const { return values_; }

    // The SET that OK sends for the chosen codes and texts; none before the
    // exchange's answer, and none when nothing changed.
    std::optional<TRequest> OkRequest(int handle, const std::array<int, 4>& codes, const QString& babyDest,
                                      const QString& extDest) const;

private:
    QString TextOf(int code) const;
    const TPBX& pbx_;
    bool received_ = false;
    TForwardValues values_;
    std::array<int, 4> codes_{Forwarding::kNone, Forwarding::kNone, Forwarding::kNone, Forwarding::kNone};
    QList<QString> kept_;
};
