#pragma once

#include "terminal/request.h"

#include <QString>

#include <array>
#include <cstdint>

// Feature flags of the line, in the order their tokens are written.
enum class TLineFlag { REM, CPT, CHS, AHS, ARP, UMV, CAC, NRD, DND, LCK, BLK, SNA };

// Key kinds of the key table (a key code is kind * 256 + param).
namespace KeyKind {
constexpr uint8_t None = 0;
constexpr uint8_t Dss = 1;
constexpr uint8_t Function = 2;
constexpr uint8_t Personal = 3;
constexpr uint8_t Common = 4;
constexpr uint8_t Feature = 5;
} // namespace KeyKind

struct TKey {
    uint8_t Kind = 0;
    uint8_t Param = 0;
    bool operator==(const TKey&) const = default;
};

// Values of a SYSINFO answer as read from the element (texts "" and numbers
// -1 when missing).
struct TSysInfo {
    QString Dss;
    QString Flg;
    int Key = -1;
    int LCD = -1;
    int SPK = -1;
    int Ringer = -1;
    int Head = -1;
    int Hand = -1;
    QString Tones;
    QString Dsc;
};

// Settings the exchange keeps for the own line.
class TLine {
public:
    static constexpr int kKeyCount = 112;
    static constexpr int kToneCount = 9;
    static constexpr int kExtCount = 4;

    uint8_t Terminal = 5;
    std::array<uint8_t, kExtCount> Ext{};
    uint8_t Flags = 0;
    uint8_t Flags2 = 0;
    int KeyCount = 0;
    std::array<TKey, kKeyCount> Keys{};
    int KeyVolume = 0;
    int LcdContrast = 0;
    int SpeakerVolume = 0;
    int RingerVolume = 0;
    int HeadsetVolume = 0;
    int HandsetVolume = 0;
    std::array<int, kToneCount> Tones{};
    QString CFU = QStringLiteral("-");
    QString CFB = QStringLiteral("-");
    QString CFN = QStringLiteral("-");
    QString Follow = QStringLiteral("-");
    QString BabyDest = QStringLiteral("-");
    QString ExtDest;
    QString MeText;
    QString MeNum;
    QString MeCall;
    QString MeBits;
    int MeDay = 0;
    int MeNight = 0;

    // Key table.
    int KeyCode(int index) const;
    // Stores code / 256 and code mod 256; indexes outside the table are ignored.
    void SetKeyCode(int index, int code);
    void ClearKeys(int from);
    // Recounts KeyCount: 1 + the highest key whose kind is not 0.
    void RecountKeys();
    // Dss text: 4 hexadecimal digits per key (kind, param). Groups beyond the
    // table are dropped, a group that is not 4 hexadecimal digits gives kind 0.
    void SetDssText(const QString& dss);
    QString DssText() const;

    bool Flag(TLineFlag flag) const;
    void SetFlag(TLineFlag flag, bool on);
    QString FlagsText() const;
    // Each flag is set when its token occurs anywhere in the text.
    void SetFlagsFromText(const QString& text);
    QString TonesText() const;
    // Up to nine "-" separated fields; a field that is not a number leaves its tone.
    void SetTonesFromText(const QString& text);

    // Applies the values of a SYSINFO GET/CHG answer (not Dsc, which belongs to the port table).
    void ApplySysInfoValues(const TSysInfo& info);
    // The attributes of a SYSINFO SET request after Type, Handle and Act.
    TAttributes SysInfoBody() const;

    void ResetForwarding();
    void SetForwarding(const QString& cfu, const QString& cfb, const QString& babyDest,
                       const QString& extDest, const QString& follow, const QString& cfn);
    // 0 CFU, 1 CFB, 2 CFN, 3 Follow (display form), 4 BabyDest as stored, other "-".
    QString ForwardingText(int kind) const;
    QString DestinationText(const QString& dest) const;
    void SetMobilityValues(const QString& text, const QString& call, int night, int day, const QString& bits,
                           const QString& num);
};
