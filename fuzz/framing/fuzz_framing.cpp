// The receive buffer, the cutter and the assembler on arbitrary bytes in
// arbitrary chunks; the cutter must cut exactly what a plain model cuts.
#include "link/codec.h"
#include "link/framing.h"

#include <cstdint>
#include <string>

namespace {
// The cutting rules as plain code: each receive edited byte by byte, each
// unit found by a search from the first byte not yet cut.
class TModelCutter {
public:
    qsizetype Append(QByteArrayView bytes) {
        const qsizetype n =
            std::min<qsizetype>(bytes.size(), TUnitCutter::kCapacity - qsizetype(held_.size()));
        QByteArrayView in = bytes.first(n);
        if (skipping_) {
            const qsizetype gt = in.indexOf('>');
            if (gt < 0) return n;
            skipping_ = false;
            in = in.sliced(gt + 1);
        }
        for (const char c : in) {
            if (c == '\0') continue;
            if (c == '\b') {
                if (held_.size() > start_) held_.pop_back();
                continue;
            }
            held_.push_back(c);
        }
        return n;
    }
    bool Next(QByteArrayView& unit) {
        const size_t close = held_.find('>', start_);
        if (close == std::string::npos) return false;
        size_t s = start_;
        while (s < close && (held_[s] == '\r' || held_[s] == '\n'))
            ++s;
        unit = QByteArrayView(held_.data() + s, qsizetype(close + 1 - s));
        size_t after = close + 1;
        while (after < held_.size() && (held_[after] == '\r' || held_[after] == '\n'))
            ++after;
        start_ = after;
        return true;
    }
    bool Compact() {
        if (start_ == 0 && qsizetype(held_.size()) == TUnitCutter::kCapacity) {
            held_.clear();
            skipping_ = true;
            return true;
        }
        held_.erase(0, start_);
        start_ = 0;
        return false;
    }
    qsizetype Held() const { return qsizetype(held_.size() - start_); }

private:
    std::string held_;
    size_t start_ = 0;
    bool skipping_ = false;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the receive size.
    const qsizetype chunk = 1 + data[0] * 37;
    QByteArrayView rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TUnitCutter cutter;
    TModelCutter model;
    TElementAssembler assembler;
    while (!rest.isEmpty()) {
        const QByteArrayView piece = rest.first(std::min(rest.size(), chunk));
        const qsizetype taken = cutter.Append(piece);
        if (model.Append(piece) != taken) __builtin_trap();
        rest = rest.sliced(taken);
        QByteArrayView unit, expected;
        while (cutter.Next(unit)) {
            if (!model.Next(expected) || unit != expected) __builtin_trap();
            if (unit.isEmpty() || unit.back() != '>' || unit.size() > TUnitCutter::kCapacity)
                __builtin_trap();
            const bool pending = !assembler.PendingOpening().isEmpty();
            const QByteArrayView text = assembler.AssembleElement(unit);
            // Only a closing unit with no opening pending is dropped.
            if (text.isEmpty() && (pending || !unit.contains("</"))) __builtin_trap();
            Veld::GetIntAttribute(text, "Handle");
            Veld::GetMarkedAttribute(text, "Type");
        }
        if (model.Next(expected)) __builtin_trap();
        if (cutter.Compact() != model.Compact()) __builtin_trap();
        if (cutter.Held() != model.Held() || cutter.Held() > TUnitCutter::kCapacity) __builtin_trap();
    }
    return 0;
}
