#pragma once

#include "linesettings/short_tables.h"
#include "terminal/memory_face.h"
#include "terminal/terminal_session.h"
#include "terminal/unit_reader.h"

#include <QTimer>

// A terminal session kept in memory with the command right on handle 7,
// and its short number tables open.
struct TShortSession {
    TMemoryFace face;
    TMemoryHost host;
    TTerminalSession s{face, face, host};
    TShortTables tables{s};
    TShortSession() {
        s.Opened(7, 0, false, true, "SYS");
        s.TimerLed->stop();
        tables.Open();
        host.Sent.clear();
    }
    // A SHORT or MEM element with these attributes.
    void Answer(TShortKind kind, const QByteArray& attributes) {
        const QByteArray e =
            "<ans Type=\"" + ShortNumbers::TypeName(kind).toLatin1() + "\" " + attributes + " />";
        tables.ProcessEntry(kind, TUnitReader(e, e));
    }
};
