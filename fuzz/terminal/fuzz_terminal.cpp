// Arbitrary bytes cut into units and joined into elements as the link does,
// read through the element reader and applied as terminal elements of every
// type: the model's fixed tables never grow beyond their bounds.
#include "link/codec.h"
#include "link/framing.h"
#include "support/elements.h"
#include "terminal/call_view.h"
#include "terminal/lamp_frames.h"
#include "terminal/memory_face.h"
#include "terminal/pbx.h"
#include "terminal/terminal_events.h"
#include "terminal/terminal_session.h"
#include "terminal/unit_reader.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryFace face({QStringLiteral("LabelDISP"), QStringLiteral("LabelKEYS"), QStringLiteral("LabelTAR")});
    TMemoryHost host;
    TTerminalSession session(face, face, host);
    ForEachElement(data, size, [&](const QByteArray& unit, const QByteArray& text) {
        const QString type = QString::fromLatin1(Veld::GetAttribute(text, "Type"));
        session.Dispatch(type, text, unit);
    });
    const TPBX& pbx = session.Pbx;
    if (pbx.PortCount < 0 || pbx.PortCount > TPBX::kMaxPorts) __builtin_trap();
    if (pbx.AudioCount > TPBX::kMaxAudioPorts) __builtin_trap();
    if (pbx.Line.KeyCount < 0 || pbx.Line.KeyCount > TLine::kKeyCount) __builtin_trap();
    if (session.View.CallParties.size() > TCallView::kMaxParties) __builtin_trap();
    session.TimerLedTimer();
    if (face.BadDraws > 0) __builtin_trap();
    return 0;
}
