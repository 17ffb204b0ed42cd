#include "terminal/port_desc.h"

namespace {

struct TPrefix {
    const char16_t* text;
    qsizetype length;
    TPortKind kind;
    uint16_t base;
    int maxNumber; // numbers 1..maxNumber fit the kind's code range
};

// IL codes 0x00-0x7F, CO 0x80-0x9F, GS 0xA0-0xBF, IS 0xE0-0xEF, VOIP 0xF0-0xFE (0xFF is "no port").
constexpr TPrefix kPrefixes[] = {
    {u"IL", 2, TPortKind::IL, 0x00, 128},    {u"CO", 2, TPortKind::CO, 0x80, 32},
    {u"GS", 2, TPortKind::GS, 0xA0, 32},     {u"IS", 2, TPortKind::IS, 0xE0, 16},
    {u"VOIP", 4, TPortKind::VOIP, 0xF0, 15},
};

} // namespace

TPortCode PortCodeOf(const QString& port) {
    TPortCode result;
    for (const TPrefix& prefix : kPrefixes) {
        const QStringView text(prefix.text, prefix.length);
        if (!port.startsWith(text)) continue;
        bool ok = false;
        int n = port.mid(prefix.length).trimmed().toInt(&ok, 10);
        if (!ok) n = 0;
        result.Kind = prefix.kind;
        result.Index = static_cast<uint8_t>(n - 1);
        if (n >= 1 && n <= prefix.maxNumber) result.Code = static_cast<uint16_t>(prefix.base | (n - 1));
        return result;
    }
    return result;
}
