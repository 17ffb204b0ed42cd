// The receive buffer, the cutter and the assembler on arbitrary bytes in arbitrary chunks.
#include "link/codec.h"
#include "link/framing.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the receive size.
    const qsizetype chunk = 1 + data[0] * 37;
    QByteArrayView rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TUnitCutter cutter;
    TElementAssembler assembler;
    while (!rest.isEmpty()) {
        const qsizetype taken = cutter.Append(rest.first(std::min(rest.size(), chunk)));
        rest = rest.sliced(taken);
        QByteArrayView unit;
        while (cutter.Next(unit)) {
            if (unit.isEmpty() || unit.back() != '>' || unit.size() > TUnitCutter::kCapacity) __builtin_trap();
            const QByteArrayView text = assembler.AssembleElement(unit);
            Veld::GetIntAttribute(text, "Handle");
            Veld::GetMarkedAttribute(text, "Type");
        }
        cutter.Compact();
        if (cutter.Held() > TUnitCutter::kCapacity) __builtin_trap();
    }
    return 0;
}
