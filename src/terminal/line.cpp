#include "terminal/line.h"

#include "common/helpers.h"
#include "common/texts.h"
#include "terminal/hex.h"

namespace {

struct TFlagToken {
    const char16_t* token;
    bool second; // Flags2 rather than Flags
    uint8_t bit;
};

// In TLineFlag order, which is also the order of FlagsText.
constexpr TFlagToken kFlagTokens[] = {
    {u"REM", false, 0x01}, {u"CPT", false, 0x02}, {u"CHS", false, 0x04}, {u"AHS", false, 0x08},
    {u"ARP", false, 0x10}, {u"UMV", false, 0x20}, {u"CAC", false, 0x40}, {u"NRD", false, 0x80},
    {u"DND", true, 0x01},  {u"LCK", true, 0x04},  {u"BLK", true, 0x08},  {u"SNA", true, 0x10},
};

QString Hex2(int value) {
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

int TLine::KeyCode(int index) const {
    if (index < 0 || index >= KeyCount || index >= kKeyCount) return 0;
    return Keys[index].Kind * 256 + Keys[index].Param;
}

void TLine::SetKeyCode(int index, int code) {
    if (index < 0 || index >= kKeyCount) return;
    Keys[index] = {uint8_t((code >> 8) & 0xFF), uint8_t(code & 0xFF)};
    RecountKeys();
}

void TLine::ClearKeys(int from) {
    for (int i = qMax(from, 0); i < kKeyCount; ++i)
        Keys[i] = {};
    KeyCount = 0;
}

void TLine::RecountKeys() {
    KeyCount = 0;
    for (int i = kKeyCount - 1; i >= 0; --i)
        if (Keys[i].Kind != KeyKind::None) {
            KeyCount = i + 1;
            break;
        }
}

void TLine::SetDssText(const QString& dss) {
    Keys.fill({});
    int count = 0;
    for (qsizetype pos = 0; pos < dss.size() && count < kKeyCount; pos += 4, ++count) {
        const QStringView group = QStringView(dss).mid(pos, 4);
        const int kind = Hex::Byte(group.left(2));
        const int param = group.size() == 4 ? Hex::Byte(group.mid(2)) : -1;
        if (kind >= 0 && param >= 0) Keys[count] = {uint8_t(kind), uint8_t(param)};
    }
    KeyCount = count;
}

QString TLine::DssText() const {
    QString text;
    for (int i = 0; i < KeyCount && i < kKeyCount; ++i)
        text += Hex2(Keys[i].Kind) + Hex2(Keys[i].Param);
    return text;
}

bool TLine::Flag(TLineFlag flag) const {
    const TFlagToken& f = kFlagTokens[int(flag)];
    return ((f.second ? Flags2 : Flags) & f.bit) != 0;
}

void TLine::SetFlag(TLineFlag flag, bool on) {
    const TFlagToken& f = kFlagTokens[int(flag)];
    uint8_t& bits = f.second ? Flags2 : Flags;
    bits = on ? uint8_t(bits | f.bit) : uint8_t(bits & ~f.bit);
}

QString TLine::FlagsText() const {
    QString text;
    for (int i = 0; i < int(std::size(kFlagTokens)); ++i)
        if (Flag(TLineFlag(i))) JoinDash(text, QString::fromUtf16(kFlagTokens[i].token));
    return text;
}

void TLine::SetFlagsFromText(const QString& text) {
    for (int i = 0; i < int(std::size(kFlagTokens)); ++i)
        SetFlag(TLineFlag(i), text.contains(QStringView(kFlagTokens[i].token)));
}

QString TLine::TonesText() const {
    QString text;
    for (int i = 0; i < kToneCount; ++i) {
        if (i) text += u'-';
        text += QString::number(Tones[i]);
    }
    return text;
}

void TLine::SetTonesFromText(const QString& text) {
    QStringView rest(text);
    for (int i = 0; i < kToneCount && !rest.isEmpty(); ++i) {
        const qsizetype dash = rest.indexOf(u'-');
        const QStringView field = dash < 0 ? rest : rest.left(dash);
        rest = dash < 0 ? QStringView() : rest.mid(dash + 1);
        bool ok = false;
        const int value = field.toInt(&ok, 10);
        if (ok) Tones[i] = value;
    }
}

void TLine::ApplySysInfoValues(const TSysInfo& info) {
    SetDssText(info.Dss);
    SetFlagsFromText(info.Flg);
    KeyVolume = info.Key;
    LcdContrast = info.LCD;
    SpeakerVolume = info.SPK;
    RingerVolume = info.Ringer;
    HeadsetVolume = info.Head;
    HandsetVolume = info.Hand;
    SetTonesFromText(info.Tones);
}

TAttributes TLine::SysInfoBody() const {
    return {
        {QStringLiteral("Dss"), DssText()},
        {QStringLiteral("Flg"), FlagsText()},
        {QStringLiteral("Key"), QString::number(KeyVolume)},
        {QStringLiteral("LCD"), QString::number(LcdContrast)},
        {QStringLiteral("SPK"), QString::number(SpeakerVolume)},
        {QStringLiteral("Ringer"), QString::number(RingerVolume)},
        {QStringLiteral("Head"), QString::number(HeadsetVolume)},
        {QStringLiteral("Hand"), QString::number(HandsetVolume)},
        {QStringLiteral("Tones"), TonesText()},
    };
}

void TLine::ResetForwarding() {
    const QString none = QStringLiteral("-");
    CFU = CFB = CFN = Follow = BabyDest = none;
    ExtDest.clear();
}

void TLine::SetForwarding(const QString& cfu, const QString& cfb, const QString& babyDest,
                          const QString& extDest, const QString& follow, const QString& cfn) {
    CFU = cfu;
    CFB = cfb;
    BabyDest = babyDest;
    ExtDest = extDest;
    Follow = follow;
    CFN = cfn;
}

QString TLine::ForwardingText(int kind) const {
    switch (kind) {
    case 0:
        return DestinationText(CFU);
    case 1:
        return DestinationText(CFB);
    case 2:
        return DestinationText(CFN);
    case 3:
        return DestinationText(Follow);
    case 4:
        return BabyDest;
    default:
        return QStringLiteral("-");
    }
}

QString TLine::DestinationText(const QString& dest) const {
    if (dest == u"OPER") return Text(1100);
    if (dest == u"MAIL") return Text(1101);
    if (dest.startsWith(u"GRP")) return Text(1102) + dest.mid(3);
    if (dest.startsWith(u"TRK")) return Text(1103) + dest.mid(3);
    if (dest == u"VTS") return Text(1104) + ExtDest;
    if (dest.startsWith(u"ARS")) return Text(1105) + dest.mid(3, 1) + QStringLiteral(":") + ExtDest;
    return dest;
}

void TLine::SetMobilityValues(const QString& text, const QString& call, int night, int day,
                              const QString& bits, const QString& num) {
    MeText = text;
    MeNum = num;
    if (!text.isEmpty()) {
        MeDay = day;
        MeNight = night;
        MeBits = bits;
        MeCall = call;
    } else {
        MeDay = MeNight = 0;
        MeBits.clear();
        MeCall.clear();
    }
}
