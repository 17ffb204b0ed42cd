#pragma once

#include "terminal/pbx.h"

#include <QList>
#include <QString>

#include <cstdint>

// The two short number tables of the exchange: the line's personal ones
// (SHORT) and the exchange's common ones (MEM).
enum class TShortKind { Personal, Common };

// One short number entry.
struct TShortEntry {
    // Flag bits, named on the wire by Bits.
    static constexpr uint32_t kBC0 = 1, kBC1 = 2, kFSH = 4, kLSH = 128;

    uint32_t Flags = 0;
    int CallType = TPBX::kChoiceNone; // TPBX's trunk choice codes
    QString Text;
    QString Number;
    bool Enabled = true; // a common entry another line owns cannot be used here

    // The text, or the number when there is no text.
    QString Name() const { return Text.isEmpty() ? Number : Text; }
    bool operator==(const TShortEntry&) const = default;
};

namespace ShortNumbers {

constexpr int kPersonalCount = 112;
constexpr int kCommonCount = 200;
constexpr int Count(TShortKind kind) {
    return kind == TShortKind::Personal ? kPersonalCount : kCommonCount;
}
// The element type of a table: "SHORT" or "MEM".
QString TypeName(TShortKind kind);

// Flags from a Bits value: each of BC0, BC1, FSH and LSH found in it.
uint32_t FlagsFromBits(const QString& bits);
// The names of the set flags in the order BC0, BC1, FSH, LSH, joined by "-".
QString BitsText(uint32_t flags);

// The positions a bitmap names, in increasing order: pairs of upper-case
// hexadecimal digits, bit j of pair k standing for position 8k + j. A pair
// that is not such a number counts as 0; nothing at or beyond size is named.
QList<int> BitmapPositions(const QString& bitmap, int size);

// The characters of text that a dialled number may hold, as the dial keys
// give them (DialCharFilter); the others are left out.
QString DialText(const QString& text);

} // namespace ShortNumbers
