#pragma once

#include "terminal/pbx.h"

// The benchmarks' exchange: 56 extension lines, the own line first, a
// type 5 terminal with its default keys.
inline void FillBenchModel(TPBX& pbx) {
    pbx.AddPortInfo(QStringLiteral("SYS"), {}, {}, {}, {}, {}, -1);
    for (int i = 1; i <= TPBX::kMaxPorts; ++i)
        pbx.AddPortInfo(QStringLiteral("SYS"), QStringLiteral("IL%1").arg(i), QStringLiteral("SYS"),
                        QStringLiteral("CEC"), QString::number(20 + i), {}, 1);
    pbx.OwnPort = 0;
    pbx.Line.Terminal = 5;
    pbx.LoadDefaultKeys();
}
