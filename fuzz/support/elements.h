#pragma once

#include "link/framing.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Feeds the bytes through the link's unit cutter and element assembler as
// they would come from the socket, and hands each element on:
// element(unit, text) with the raw unit and the assembled element text.
template <class F> void ForEachElement(const uint8_t* data, size_t size, F&& element) {
    TUnitCutter cutter;
    TElementAssembler assembler;
    size_t at = 0;
    while (at < size) {
        const size_t n = std::min(size - at, size_t(cutter.Free()));
        if (n == 0) break;
        std::memcpy(cutter.Tail(), data + at, n);
        cutter.Commit(qsizetype(n));
        at += n;
        QByteArrayView view;
        while (cutter.Next(view)) {
            const QByteArray unit = view.toByteArray();
            const QByteArray text = assembler.AssembleElement(unit).toByteArray();
            element(unit, text);
        }
        cutter.Compact();
    }
}
