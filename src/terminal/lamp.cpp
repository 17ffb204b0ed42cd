#include "terminal/lamp.h"

namespace Lamp {

uint8_t FromToken(const QString& token) {
    static const QString names = QStringLiteral("OFF-RON-GON-RF -RS -GF -GS -");
    static constexpr uint8_t codes[] = {OFF, RON, GON, RF, RS, GF, GS};
    if (token.isEmpty()) return OFF;
    const qsizetype q = names.indexOf(token);
    if (q < 0) return OFF;
    return codes[q / 4];
}

std::array<uint8_t, kCadenceCount> ParseCadences(const QString& cad) {
    std::array<uint8_t, kCadenceCount> result;
    QStringView rest(cad);
    for (uint8_t& code : result) {
        const qsizetype dash = rest.indexOf(u'-');
        QStringView token = dash < 0 ? rest : rest.left(dash);
        rest = dash < 0 ? QStringView() : rest.mid(dash + 1);
        code = FromToken(token.toString());
    }
    return result;
}

int Frame(uint8_t code, uint32_t fast, uint32_t slow, bool twoColour) {
    const int k = twoColour ? 2 : 1;
    switch (code) {
    case RS:
        return int(slow % 2);
    case RON:
        return 1;
    case RF:
        return int(fast % 2);
    case GS:
        return k * int(slow % 2);
    case GON:
        return k;
    case GF:
        return k * int(fast % 2);
    default:
        return 0;
    }
}

bool Blinks(uint8_t code) {
    return code == RS || code == RF || code == GS || code == GF;
}

} // namespace Lamp
