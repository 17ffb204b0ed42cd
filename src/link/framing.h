#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "link/byte_scan.h"

#include <array>
#include <vector>

// Cuts the received byte stream into units, each ending with the first ">".
// The buffer holds at most kCapacity bytes; units are cut by offsets and the
// unfinished rest is moved to the front once per receive.
class TUnitCutter {
public:
    static constexpr qsizetype kCapacity = 8000;

    // Room for the next receive, and where it goes.
    qsizetype Free() const { return kCapacity - end_; }
    char* Tail() { return buffer_.data() + end_; }
    // Takes n bytes written at Tail(): a backspace removes itself and the
    // byte before it, NUL bytes are dropped, and after an oversized unit
    // everything up to the next ">" is skipped.
    void Commit(qsizetype n);
    // Copies bytes in (at most Free()); returns how many were taken.
    qsizetype Append(QByteArrayView bytes);
    // The next complete unit without the CR/LF around it; false when none.
    // The view stays valid until the next Commit, Append or Compact.
    [[gnu::always_inline]] bool Next(QByteArrayView& unit) {
        const char* const base = buffer_.data();
        const qsizetype at = Veld::Scan::FindByte(base + start_, end_ - start_, '>');
        if (at < 0) return false;
        // Line ends in front of the unit; the ">" stops the skip. Those
        // behind the last unit cut go in Compact, Held and Commit.
        qsizetype s = start_;
        if (base[s] == '\r' && base[s + 1] == '\n') s += 2;
        while (IsLineEnd(base[s]))
            ++s;
        unit = QByteArrayView(base + s, start_ + at + 1 - s);
        start_ += at + 1;
        afterUnit_ = true;
        return true;
    }
    // Moves the unfinished rest to the front. When the buffer is full and
    // holds no ">", the rest is an oversized unit: it is dropped, and true
    // is returned (the skipping of its tail follows in Commit).
    bool Compact();
    void Clear();
    qsizetype Held() const { return end_ - RestStart(); }

private:
    static bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
    // Where the unfinished rest begins: past the line ends that follow the
    // last unit cut.
    qsizetype RestStart() const;

    std::array<char, kCapacity + 1> buffer_{};
    qsizetype start_ = 0;    // first byte not yet cut
    qsizetype end_ = 0;      // end of the bytes held
    bool afterUnit_ = false; // start_ is just behind a unit's ">"
    bool skipping_ = false;
};

// Joins multi-unit elements: an opening unit without "/>" stays pending and
// goes in front of every later unit up to the closing one with "</".
class TElementAssembler {
public:
    // The text handed to the unit's handler; valid until the next call.
    // Most units stand alone and end with "/>": they pass straight through.
    // A closing unit with no opening pending (its opening was dropped) is
    // dropped too: the text is empty, and the caller traces it.
    QByteArrayView AssembleElement(QByteArrayView unit) {
        const qsizetype n = unit.size();
        if (pending_ == 0 && n >= 2 && unit[n - 2] == '/' && unit[n - 1] == '>') return unit;
        return AssembleOther(unit);
    }
    QByteArrayView PendingOpening() const { return QByteArrayView(joined_.data(), pending_); }
    void Clear() { pending_ = 0; }

private:
    QByteArrayView AssembleOther(QByteArrayView unit);
    // A closing unit is nearly always "</tag>": its start is looked at first.
    static bool IsClosing(QByteArrayView unit) {
        const qsizetype n = unit.size();
        return (n >= 2 && unit[0] == '<' && unit[1] == '/') || Veld::Scan::HasPair(unit.data(), n, '<', '/');
    }
    // The pending opening stays at the front of joined_; each later unit is
    // written behind it, so only the unit itself is copied.
    char* Room(qsizetype size) {
        if (size > qsizetype(joined_.size())) joined_.resize(size_t(size));
        return joined_.data();
    }
    std::vector<char> joined_;
    qsizetype pending_ = 0;
};
