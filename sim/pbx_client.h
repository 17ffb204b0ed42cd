#pragma once

#include "link/framing.h"
#include "pbx_sim.h"

#include <QPointer>
#include <QTcpSocket>

// One connection to the exchange and its session, shared by the files that
// make up the exchange.
struct TPbxSim::TClient {
    QPointer<QTcpSocket> socket;
    TUnitCutter cutter;
    int handle = -1;
    int line = -1; // port index of the session's line
    bool cmd = false, tariff = false;
    QByteArray user;
    QList<int> visible; // the lines whose history and accounts the user may read
};
