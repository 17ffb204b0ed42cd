// Arbitrary bytes cut into units and joined into elements as the link does,
// read as the line's settings the program keeps from the exchange: the
// SYSINFO answer (key table and the short number bitmaps) applied by the
// terminal, the bitmaps asked for by the short number tables, the SHORT and
// MEM answers, and the forwarding values of a PARAM answer. The tables keep
// their sizes, names stay within them, and the forwarding requests are whole.
#include "linesettings/forwarding.h"
#include "linesettings/short_tables.h"
#include "link/codec.h"
#include "link/framing.h"
#include "support/elements.h"
#include "terminal/memory_face.h"
#include "terminal/terminal_session.h"
#include "terminal/unit_reader.h"

#include <cstdint>
#include <cstring>

namespace {
void Forward(TForwarding& forwarding, const TPBX& pbx, const TUnitReader& e) {
    const TForwardValues values = ForwardValuesOf(e);
    if (!forwarding.Apply(e.Attribute(QStringLiteral("Act")), values)) return;
    const QList<Forwarding::TTarget> targets = forwarding.Targets();
    std::array<int, 4> codes{};
    for (size_t i = 0; i < codes.size(); ++i) {
        codes[i] = targets.isEmpty() ? Forwarding::kNone : targets[qsizetype(i) % targets.size()].Code;
        (void)Forwarding::TextOf(pbx, codes[i]);
    }
    (void)forwarding.OkRequest(7, codes, values.BabyDest, values.ExtDest);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryFace face({QStringLiteral("LabelDISP"), QStringLiteral("LabelKEYS")});
    TMemoryHost host;
    TTerminalSession terminal(face, face, host);
    TShortTables shorts(terminal);
    shorts.Open();
    TForwarding forwarding(terminal.Pbx);
    QObject::connect(&terminal, &TTerminalSession::elementApplied, &shorts,
                     [&shorts](const TEventOutcome& out) {
                         if (!out.ShortLists) return;
                         shorts.ProcessList(TShortKind::Personal, out.ShortAct, out.Personals);
                         shorts.ProcessList(TShortKind::Common, out.ShortAct, out.Shorts);
                     });
    ForEachElement(data, size, [&](const QByteArray& unit, const QByteArray& text) {
        const QByteArray type = Veld::GetAttribute(text, "Type");
        if (type == "SHORT" || type == "MEM") {
            shorts.ProcessEntry(type == "SHORT" ? TShortKind::Personal : TShortKind::Common,
                                TUnitReader(text, unit));
        } else if (type == "PARAM") {
            const TUnitReader e(text, unit);
            if (e.Attribute(QStringLiteral("What")) == u"IL-FORW") Forward(forwarding, terminal.Pbx, e);
            terminal.Dispatch(QStringLiteral("PARAM"), text, unit);
        } else {
            terminal.Dispatch(QString::fromLatin1(type), text, unit);
        }
    });
    if (shorts.Names(TShortKind::Personal).size() > 112 || shorts.Names(TShortKind::Common).size() > 200)
        __builtin_trap();
    for (int pos = -1; pos <= 200; ++pos) {
        (void)shorts.EntryName(TShortKind::Personal, pos);
        (void)shorts.EntryName(TShortKind::Common, pos);
    }
    if (terminal.Pbx.Line.KeyCount < 0 || terminal.Pbx.Line.KeyCount > TLine::kKeyCount) __builtin_trap();
    shorts.Close();
    return 0;
}
