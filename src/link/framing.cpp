#include "link/framing.h"

#include "link/byte_scan.h"

#include <cstring>

void TUnitCutter::Clear() {
    start_ = end_ = 0;
    afterUnit_ = skipping_ = false;
}

qsizetype TUnitCutter::RestStart() const {
    qsizetype s = start_;
    if (afterUnit_)
        while (s < end_ && IsLineEnd(buffer_[s]))
            ++s;
    return s;
}

qsizetype TUnitCutter::Append(QByteArrayView bytes) {
    const qsizetype n = std::min(bytes.size(), Free());
    std::memcpy(Tail(), bytes.data(), size_t(n));
    Commit(n);
    return n;
}

void TUnitCutter::Commit(qsizetype n) {
    char* const base = buffer_.data();
    if (afterUnit_) {
        // The line ends behind the last unit are gone before new bytes come.
        start_ = RestStart();
        afterUnit_ = false;
    }
    qsizetype from = end_;
    const qsizetype stop = end_ + n;
    if (skipping_) {
        const void* gt = std::memchr(base + from, '>', size_t(n));
        if (!gt) {
            return; // all of it belongs to the dropped unit
        }
        from = static_cast<const char*>(gt) - base + 1;
        skipping_ = false;
    }
    // Fast path: nothing to edit.
    const qsizetype len = stop - from;
    if (!std::memchr(base + from, '\b', size_t(len)) && !std::memchr(base + from, '\0', size_t(len))) {
        if (from != end_) std::memmove(base + end_, base + from, size_t(len));
        end_ += len;
        return;
    }
    // A backspace may not reach into a unit already cut.
    qsizetype w = end_;
    for (qsizetype r = from; r < stop; ++r) {
        const char c = base[r];
        if (c == '\0') continue;
        if (c == '\b') {
            if (w > start_) --w;
            continue;
        }
        base[w++] = c;
    }
    end_ = w;
}

bool TUnitCutter::Compact() {
    start_ = RestStart();
    afterUnit_ = false;
    if (start_ == 0 && end_ == kCapacity) {
        // No ">" in a full buffer: drop it and skip to the next ">".
        start_ = end_ = 0;
        skipping_ = true;
        return true;
    }
    if (start_ > 0) {
        char* const base = buffer_.data();
        std::memmove(base, base + start_, size_t(end_ - start_));
        end_ -= start_;
        start_ = 0;
    }
    return false;
}

QByteArrayView TElementAssembler::AssembleOther(QByteArrayView unit) {
    const qsizetype n = unit.size();
    if (pending_ == 0) {
        if (IsClosing(unit)) return QByteArrayView();
        if (n > 0 && !Veld::Scan::HasPair(unit.data(), n, '/', '>')) {
            std::memcpy(Room(n), unit.data(), size_t(n));
            pending_ = n;
        }
        return unit;
    }
    const qsizetype length = pending_ + n;
    char* const out = Room(length);
    std::memcpy(out + pending_, unit.data(), size_t(n));
    if (IsClosing(unit)) pending_ = 0;
    return QByteArrayView(out, length);
}
