// What the exchange writes into its record lists: finished calls, logins,
// settings and password changes, and the recordings of some calls.
#include "pbx_sim.h"

void TPbxSim::Log(int line, const QByteArray& text) {
    if (Records && line >= 0) Records->Add(line, TRecordLists::Log, QDateTime::currentDateTime(), {text});
}

void TPbxSim::CallEnded(const TCallModel::TCallEnd& call) {
    if (!Records) return;
    const QByteArray own = Scenario.Ports.value(call.Line).Num;
    const QByteArray way = !call.Inbound ? "OUT" : call.Answered ? "IN" : "INN";
    Records->Add(call.Line, TRecordLists::Hist, call.Began,
                 {own,
                  {},
                  way,
                  call.Peer.Port,
                  call.Peer.Number,
                  "0",
                  QByteArray::number(call.RingSecs),
                  QByteArray::number(call.CallSecs)});
    if (call.Peer.Line < 0)
        Records->Add(call.Line, TRecordLists::Acc, call.Began,
                     {way, call.Answered ? "OK" : "NA", own, call.Peer.Number, QByteArray::number(call.Tar)});
    if (call.Answered) {
        const QString index = recorder_.CallAnswered(own, call.Began, call.CallSecs);
        if (!index.isEmpty()) emit traced(QStringLiteral("recorded ") + index);
    }
}
