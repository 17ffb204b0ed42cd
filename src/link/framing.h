#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// Cuts the received byte stream into units, each ending with the first ">".
// The buffer holds at most kCapacity bytes; units are cut by offsets and the
// unfinished rest is moved to the front once per receive.
class TUnitCutter {
public:
    static constexpr qsizetype kCapacity = 8000;

    TUnitCutter();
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
    bool Next(QByteArrayView& unit);
    // Moves the unfinished rest to the front. When the buffer is full and
    // holds no ">", the rest is an oversized unit: it is dropped, and true
    // is returned (the skipping of its tail follows in Commit).
    bool Compact();
    void Clear();
    qsizetype Held() const { return end_ - start_; }

private:
    QByteArray buffer_;
    qsizetype start_ = 0; // first byte not yet cut
    qsizetype end_ = 0;   // end of the bytes held
    bool skipping_ = false;
};

// Joins multi-unit elements: an opening unit without "/>" stays pending and
// goes in front of every later unit up to the closing one with "</".
class TElementAssembler {
public:
    // The text handed to the unit's handler; valid until the next call.
    QByteArrayView AssembleElement(QByteArrayView unit);
    QByteArrayView PendingOpening() const { return QByteArrayView(joined_.data(), pending_); }
    void Clear() { pending_ = 0; }

private:
    // The pending opening stays at the front of joined_; each later unit is
    // written behind it, so only the unit itself is copied.
    char* Room(qsizetype size);
    std::vector<char> joined_;
    qsizetype pending_ = 0;
};
