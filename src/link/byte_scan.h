#pragma once

// Short-range byte and substring search for the framing and attribute reads.
// Units are a few dozen bytes and what is sought lies near their start, so
// 16-byte block compares inline beat a library call that must first set up
// for long ranges. Nothing here reads outside [p, p + n).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Veld::Scan {

#if defined(__SSE2__)
// Walks the candidate positions [0, starts), starts >= 16, in 16-byte
// blocks; the last block overlaps the one before and skips what that one
// saw. mask(at) marks the positions at .. at + 15 worth a look, accept(at)
// checks one. Returns the first accepted position, or -1.
template <class Mask, class Accept>
inline std::ptrdiff_t ScanBlocks(std::ptrdiff_t starts, Mask mask, Accept accept) {
    // bits marks positions from `from` on.
    auto look = [&](unsigned bits, std::ptrdiff_t from) -> std::ptrdiff_t {
        for (; bits; bits &= bits - 1) {
            const std::ptrdiff_t at = from + __builtin_ctz(bits);
            if (accept(at)) return at;
        }
        return -1;
    };
    // What is sought lies mostly in the first block: look there alone first.
    if (const std::ptrdiff_t at = look(mask(0), 0); at >= 0) return at;
    std::ptrdiff_t i = 16;
    // Then two blocks a step: one branch per 32 positions.
    for (; i + 32 <= starts; i += 32)
        if (const std::ptrdiff_t at = look(mask(i) | mask(i + 16) << 16, i); at >= 0) return at;
    if (i + 16 <= starts) {
        if (const std::ptrdiff_t at = look(mask(i), i); at >= 0) return at;
        i += 16;
    }
    if (i == starts) return -1;
    const std::ptrdiff_t last = starts - 16;
    return look(mask(last) >> (i - last), i);
}

inline __m128i Load16(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline unsigned Equal16(const char* p, __m128i want) {
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(Load16(p), want)));
}
// Positions i of the block at p where p[i] is a and q[i] is b.
inline unsigned EqualBoth16(const char* p, __m128i a, const char* q, __m128i b) {
    return unsigned(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(Load16(p), a), _mm_cmpeq_epi8(Load16(q), b))));
}
#endif

// Offset of the first c in [p, p + n), or -1.
inline std::ptrdiff_t FindByte(const char* p, std::ptrdiff_t n, char c) {
#if defined(__SSE2__)
    if (n >= 16) {
        const __m128i want = _mm_set1_epi8(c);
        return ScanBlocks(
            n, [&](std::ptrdiff_t at) { return Equal16(p + at, want); }, [](std::ptrdiff_t) { return true; });
    }
#endif
    for (std::ptrdiff_t i = 0; i < n; ++i)
        if (p[i] == c) return i;
    return -1;
}

// Offset of the first needle in [p, p + n), or -1, for a needle whose bytes
// at 0 and at `probe` are a and b and whose whole is confirmed by rest(at).
template <class Rest>
inline std::ptrdiff_t FindFiltered(const char* p, std::ptrdiff_t n, std::ptrdiff_t length, char a,
                                   std::ptrdiff_t probe, char b, Rest rest) {
    const std::ptrdiff_t starts = n - length + 1;
#if defined(__SSE2__)
    if (starts >= 16) {
        const __m128i wantA = _mm_set1_epi8(a);
        const __m128i wantB = _mm_set1_epi8(b);
        return ScanBlocks(
            starts, [&](std::ptrdiff_t at) { return EqualBoth16(p + at, wantA, p + at + probe, wantB); },
            rest);
    }
#endif
    for (std::ptrdiff_t at = 0; at < starts; ++at)
        if (p[at] == a && p[at + probe] == b && rest(at)) return at;
    return -1;
}

// Whether the two-byte pair ab occurs in [p, p + n). Only whether, not
// where: the blocks need no position search, and the last one may overlap.
inline bool HasPair(const char* p, std::ptrdiff_t n, char a, char b) {
    const std::ptrdiff_t starts = n - 1;
#if defined(__SSE2__)
    if (starts >= 16) {
        const __m128i wantA = _mm_set1_epi8(a);
        const __m128i wantB = _mm_set1_epi8(b);
        auto mask = [&](std::ptrdiff_t at) { return EqualBoth16(p + at, wantA, p + at + 1, wantB); };
        for (std::ptrdiff_t i = 0; i + 16 <= starts; i += 16)
            if (mask(i)) return true;
        return mask(starts - 16) != 0;
    }
#endif
    for (std::ptrdiff_t at = 0; at < starts; ++at)
        if (p[at] == a && p[at + 1] == b) return true;
    return false;
}

// Offset of the first needle in [p, p + n), or -1. The needle is `head`
// (m >= 1 bytes) followed by the t bytes of `tail`, so a name and what
// follows it are sought as one piece without joining them first.
inline std::ptrdiff_t FindBytes(const char* p, std::ptrdiff_t n, const char* head, std::ptrdiff_t m,
                                const char* tail = nullptr, std::ptrdiff_t t = 0) {
    const std::ptrdiff_t length = m + t;
    if (length > n) return -1;
    if (length == 1) return FindByte(p, n, head[0]);
    // The second filter byte: the first of the tail, or the last of the head.
    const std::ptrdiff_t probe = t ? m : m - 1;
    return FindFiltered(p, n, length, head[0], probe, t ? tail[0] : head[m - 1], [&](std::ptrdiff_t at) {
        for (std::ptrdiff_t k = 1; k < m; ++k)
            if (p[at + k] != head[k]) return false;
        for (std::ptrdiff_t k = 1; k < t; ++k)
            if (p[at + m + k] != tail[k]) return false;
        return true;
    });
}

// a[K] == b[K] for every K, spelled out at compile time (memcmp of a few
// bytes is a library call).
template <std::ptrdiff_t... K>
inline bool SameBytes(const char* a, const char* b, std::integer_sequence<std::ptrdiff_t, K...>) {
    return ((a[K] == b[K]) && ...);
}

// Offset of the first `name="` in [p, p + n), or -1, for a name of M >= 1
// bytes known where the call is compiled: candidates hold the name's first
// byte with "=" M bytes on. A short name's rest and the `="` behind it are
// confirmed by one 8-byte compare where the unit has room for the load,
// else byte by byte.
template <std::ptrdiff_t M>
inline std::ptrdiff_t FindAttributeName(const char* p, std::ptrdiff_t n, const char* name) {
    static_assert(M >= 1);
    return FindFiltered(p, n, M + 2, name[0], M, '=', [&](std::ptrdiff_t at) {
        if constexpr (M + 1 <= 8) {
            if (at + 9 <= n) {
                // Little-endian: byte k of the load is the k-th byte after at.
                std::uint64_t want = 0;
                for (std::ptrdiff_t k = 1; k < M; ++k)
                    want |= std::uint64_t(static_cast<unsigned char>(name[k])) << (8 * (k - 1));
                want |= std::uint64_t('=') << (8 * (M - 1)) | std::uint64_t('"') << (8 * M);
                constexpr std::uint64_t kMask =
                    M + 1 == 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * (M + 1))) - 1;
                std::uint64_t got;
                std::memcpy(&got, p + at + 1, 8);
                return (got & kMask) == want;
            }
        }
        return SameBytes(p + at + 1, name + 1, std::make_integer_sequence<std::ptrdiff_t, M - 1>()) &&
               p[at + M + 1] == '"';
    });
}

} // namespace Veld::Scan
