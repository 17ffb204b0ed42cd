// Arbitrary bytes cut into units and joined into elements as the link does,
// routed like the program routes them: the terminal first, then the queue
// lists (RING, HOLD, PARK). Every shown line stays a line of its list, a
// double click on any row never reaches past it, and an END empties a list.
#include "link/codec.h"
#include "link/dispatch_table.h"
#include "link/framing.h"
#include "queues/queues.h"
#include "support/elements.h"
#include "terminal/memory_face.h"
#include "terminal/terminal_session.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryFace face({QStringLiteral("LabelDISP")});
    TMemoryHost host;
    TTerminalSession terminal(face, face, host);
    TDispatchTable dispatch;
    for (const char* type : {"RING", "HOLD", "PARK", "STATE", "CALL"})
        dispatch.SetHandler(type, [&terminal, type](const QByteArray& text, const QByteArray& unit) {
            terminal.Dispatch(QString::fromLatin1(type), text, unit);
        });
    TQueues queues(terminal, dispatch);
    ForEachElement(data, size, [&](const QByteArray& unit, const QByteArray& text) {
        dispatch.Route(Veld::GetAttributeView(text, "Type"), text, unit);
    });
    for (TQueueKind kind : {TQueueKind::Fronts, TQueueKind::Helds, TQueueKind::Parks}) {
        TQueueList& list = queues.List(kind);
        if (list.rowCount() != list.Rows().size()) __builtin_trap();
        for (int row = -1; row <= list.rowCount(); ++row) {
            (void)list.data(list.index(row, 0), Qt::DisplayRole);
            queues.DoubleClick(kind, row);
        }
        list.Apply(QStringLiteral("END"), -1, {}, {}, {});
        for (const TQueueRow& r : list.Rows())
            if (r.Call) __builtin_trap();
    }
    return 0;
}
