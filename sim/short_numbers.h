#pragma once

#include "scenario.h"

#include <QByteArray>

#include <functional>

// The short number tables: 112 personal entries per extension line (SHORT)
// and 200 common ones (MEM). A line's mobility extension is kept as a common
// entry of its own, owned by the line (User), which others cannot write.
class TShortNumbers {
public:
    static constexpr int kPersonal = 112, kCommon = 200;
    explicit TShortNumbers(TScenario& scenario);

    // Which lines to tell, with the SYSINFO bitmaps of what changed.
    using TAnnounce = std::function<void(int line, const QByteArray& bitmaps)>;
    // A SHORT or MEM request of a session on `line` (cmd: it may write).
    void Request(int line, bool cmd, const QByteArray& unit,
                 const std::function<void(const QByteArray&)>& reply, const TAnnounce& announce);
    // Personals="..." Shorts="..." of every entry that exists, for SYSINFO GET.
    QByteArray Bitmaps(int line) const;
    // What COMM SHORT or MEM dials for an entry; empty when there is none.
    QByteArray DialString(int line, bool common, int pos) const;
    // The common entry that holds a line's mobility extension (-1: none).
    int MePos(int line) const;
    // Pos and User of a line's mobility extension, for its ME element.
    QByteArray MeAttributes(int line) const;
    // The line's mobility extension changed: its common entry did too.
    void MeChanged(int line, const TAnnounce& announce) const;

    // Every empty entry the line sees gets a made-up one; the bitmaps then
    // name all entries of both tables. Returns how many were made up.
    int FillAll(int line, QByteArray& bitmaps);

    // n bits as pairs of upper-case hexadecimal digits, bit j of byte k
    // standing for entry 8k + j.
    static QByteArray Bitmap(const QList<int>& positions, int size);

private:
    TSimShort Entry(int line, bool common, int pos) const;
    QList<TSimShort>& Personal(int line);

    TScenario& s_;
};
