#include "link/framing.h"

#include "link/byte_scan.h"

#include <cstring>

TUnitCutter::TUnitCutter() {
    buffer_.resize(kCapacity + 1);
}

void TUnitCutter::Clear() {
    start_ = end_ = 0;
    skipping_ = false;
}

qsizetype TUnitCutter::Append(QByteArrayView bytes) {
    const qsizetype n = std::min(bytes.size(), Free());
    std::memcpy(Tail(), bytes.data(), size_t(n));
    Commit(n);
    return n;
}

void TUnitCutter::Commit(qsizetype n) {
    char* const base = buffer_.data();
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

bool TUnitCutter::Next(QByteArrayView& unit) {
    const char* const base = buffer_.constData();
    const qsizetype at = Veld::Scan::FindByte(base + start_, end_ - start_, '>');
    if (at < 0) return false;
    const qsizetype close = start_ + at;
    qsizetype s = start_;
    while (s < close && (base[s] == '\r' || base[s] == '\n'))
        ++s;
    unit = QByteArrayView(base + s, close + 1 - s);
    qsizetype after = close + 1;
    while (after < end_ && (base[after] == '\r' || base[after] == '\n'))
        ++after;
    start_ = after;
    return true;
}

bool TUnitCutter::Compact() {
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

char* TElementAssembler::Room(qsizetype size) {
    if (qsizetype(joined_.size()) < size) joined_.resize(size_t(size));
    return joined_.data();
}

QByteArrayView TElementAssembler::AssembleElement(QByteArrayView unit) {
    const qsizetype n = unit.size();
    if (pending_ == 0) {
        // Most units close themselves at their end; look there first.
        const bool closesAtEnd = n >= 2 && unit[n - 2] == '/' && unit[n - 1] == '>';
        if (!closesAtEnd && n > 0 && Veld::Scan::FindPair(unit.data(), n, '/', '>') < 0) {
            std::memcpy(Room(n), unit.data(), size_t(n));
            pending_ = n;
        }
        return unit;
    }
    const qsizetype length = pending_ + n;
    char* const out = Room(length);
    std::memcpy(out + pending_, unit.data(), size_t(n));
    // A closing unit is nearly always "</tag>": look at its start first.
    const bool closing =
        (n >= 2 && unit[0] == '<' && unit[1] == '/') || Veld::Scan::FindPair(unit.data(), n, '<', '/') >= 0;
    if (closing) pending_ = 0;
    return QByteArrayView(out, length);
}
