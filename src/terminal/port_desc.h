#pragma once

#include <QString>

#include <cstdint>

// One port of the exchange as listed by its PBXINFO answer.
struct TPortDesc {
    // Code of a port whose identifier has no known prefix (or whose number is
    // out of its kind's range): wider than a key parameter, so no DSS key matches.
    static constexpr uint16_t kNoCode = 0x100;

    QString Name;
    QString Port;
    QString Type;
    QString Num;
    QString Dsc;
    uint16_t Code = kNoCode;
    uint8_t Index = 0;
    int Grp = -1;
};

// Kind of a port by the prefix of its identifier.
enum class TPortKind { IL, CO, GS, IS, VOIP, Other };

struct TPortCode {
    TPortKind Kind = TPortKind::Other;
    uint16_t Code = TPortDesc::kNoCode;
    uint8_t Index = 0;
};

// Kind, DSS code and index of a port identifier ("IL1" -> code 0, "CO3" -> 0x82, "VOIP12" -> 0xFB).
TPortCode PortCodeOf(const QString& port);
