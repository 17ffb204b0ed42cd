#include "terminal/hex.h"
#include "terminal/lamp.h"
#include "terminal/pbx.h"

namespace {

// Two hexadecimal digits at pos, or 0 when they are not there.
uint8_t StateByte(const QString& text, qsizetype pos) {
    const int value = Hex::Byte(QStringView(text).mid(pos, 2));
    return value < 0 ? 0 : uint8_t(value);
}

bool IsAct(const QString& act) {
    return act == u"GET" || act == u"CHG";
}

} // namespace

void TPBX::SetPortStates(const QString& text) {
    if (text.isEmpty()) return;
    for (int port = 0; port < kMaxPorts && qsizetype(port) * 8 < text.size(); ++port)
        for (int s = 0; s < 4; ++s)
            PortStates[port][s] = StateByte(text, qsizetype(port) * 8 + s * 2);
    UpdateDssLamps();
}

uint8_t TPBX::DssLamp(uint8_t p) const {
    if (p == 0xFF) return Lamp::OFF;
    static constexpr std::array<uint8_t, 4> none{};
    const int own = OwnPort >= 0 && OwnPort < kMaxPorts ? OwnPort : -1;
    const auto& O = own >= 0 ? PortStates[own] : none;
    const int A = O[0] == 2 || O[0] == 8 || O[0] == 14 ? O[1] : 0xFF;
    const int B = O[0] == 1 || O[0] == 5 || O[0] == 7 || O[0] == 9 ? O[1] : 0xFF;

    int position;
    const int n = p & 0x1F;
    switch (p & 0xE0) {
    case 0x80:
        position = IlCount + n;
        break;
    case 0xA0:
        position = IlCount + CoCount + n;
        break;
    case 0xE0:
        // VOIP codes are 0xF0 + index: the index is the low four bits.
        position =
            (p & 0x10) ? IlCount + CoCount + GsCount + IsCount + (p & 0x0F) : IlCount + CoCount + GsCount + n;
        break;
    default:
        position = p;
        break;
    }
    const auto& T = position < kMaxPorts ? PortStates[position] : none;
    const bool ownParty = T[1] == own;
    const bool ownKey = p == own;
    switch (T[0]) {
    case 0:
        return Lamp::OFF;
    case 1:
        return ownParty || ownKey ? Lamp::GF : Lamp::RF;
    case 2:
    case 14:
        return T[1] == A ? Lamp::GON : Lamp::RON;
    case 5:
    case 7:
        return ownParty ? Lamp::GS : Lamp::RS;
    case 6:
        return Lamp::GS;
    case 8:
        if (O[0] == 1 && p == B) return Lamp::GF;
        if (ownKey) return Lamp::GON;
        return p < IlCount ? Lamp::RON : Lamp::RF;
    case 9:
        return ownParty || ownKey ? Lamp::GON : Lamp::RON;
    default:
        return ownKey ? Lamp::GON : Lamp::RON;
    }
}

void TPBX::UpdateDssLamps() {
    for (int i = 0; i < TLine::kKeyCount; ++i)
        if (Line.Keys[i].Kind == KeyKind::Dss) KeyLamps[i] = DssLamp(Line.Keys[i].Param);
}

void TPBX::SetGroupMode(const QString& act, int grp, const QString& state) {
    if (!IsAct(act)) return;
    if ((grp == 1 || grp == 2) && !state.isEmpty()) GroupMode[grp - 1] = char(state[0].toLatin1());
    UpdateFunctionLamps();
}

void TPBX::SetMenuState(int menu) {
    MenuActive = menu == 1;
    for (int i = 0; i < TLine::kKeyCount; ++i)
        if (Line.Keys[i] == TKey{KeyKind::Function, 25}) KeyLamps[i] = MenuActive ? Lamp::RON : Lamp::OFF;
}

void TPBX::SetLedCadences(const QString& act, const QString& cad) {
    if (!IsAct(act)) return;
    static_assert(std::tuple_size_v<decltype(Cadences)> == Lamp::kCadenceCount);
    Cadences = Lamp::ParseCadences(cad);
    ApplyCadenceLamps();
    UpdateFunctionLamps();
}

void TPBX::ApplyCadenceLamps() {
    const auto& t = Cadences;
    const bool slow0 = Lamp::Blinks(t[4]);
    for (int i = 0; i < TLine::kKeyCount; ++i) {
        if (Line.Keys[i].Kind != KeyKind::Function) continue;
        uint8_t& lamp = KeyLamps[i];
        switch (Line.Keys[i].Param) {
        case 23:
            lamp = t[0];
            break;
        case 26:
            lamp = t[1];
            break;
        case 28:
            lamp = t[2];
            break;
        case 32:
            lamp = t[3];
            break;
        case 0:
            lamp = slow0 ? Lamp::RS : Lamp::OFF;
            break;
        case 21:
            lamp = t[5];
            break;
        case 22:
            lamp = t[6];
            break;
        case 24:
            lamp = t[7];
            break;
        default:
            break;
        }
    }
}

void TPBX::RecomputeKeyLamps() {
    // A key keeps nothing of the lamp of the function it had before.
    KeyLamps.fill(Lamp::OFF);
    UpdateDssLamps();
    ApplyCadenceLamps();
    UpdateFunctionLamps();
}

void TPBX::UpdateFunctionLamps() {
    const TPortDesc* own = OwnPortDesc();
    const int g = own ? own->Grp : -1;
    const bool group = g == 1 || g == 2;
    auto lit = [](bool on) { return on ? Lamp::RON : Lamp::OFF; };
    for (int i = 0; i < TLine::kKeyCount; ++i) {
        if (Line.Keys[i].Kind != KeyKind::Function) continue;
        uint8_t& lamp = KeyLamps[i];
        switch (Line.Keys[i].Param) {
        case 1:
            if (group) lamp = lit(GroupMode[g - 1] == 'N');
            break;
        case 2:
            lamp = lit(Line.Flag(TLineFlag::DND));
            break;
        case 14:
            lamp = lit(Line.Flag(TLineFlag::LCK));
            break;
        case 17:
            if (group) lamp = lit(Line.MeDay != 0);
            break;
        case 18:
            if (group) lamp = lit(Line.MeNight != 0);
            break;
        case 19:
            if (group) lamp = lit(Line.MeDay != 0 || Line.MeNight != 0);
            break;
        case 20:
            lamp = lit(!Line.Flag(TLineFlag::SNA));
            break;
        case 25:
            lamp = lit(MenuActive);
            break;
        default:
            break;
        }
    }
}
