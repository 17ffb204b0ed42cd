#include "queues/queues.h"

#include "common/texts.h"
#include "link/dispatch_table.h"
#include "terminal/terminal_session.h"
#include "terminal/unit_reader.h"

TQueues::TQueues(TTerminalSession& terminal, TDispatchTable& dispatch, QObject* parent)
    : QObject(parent), terminal_(terminal), dispatch_(dispatch) {
    for (TQueueList* list : {&Fronts, &Helds, &Parks}) {
        const TQueueKind kind = list->Kind();
        subscriptions_ << dispatch_.Subscribe(
            list->Type().toLatin1(),
            [this, kind](const QByteArray& text, const QByteArray& unit) { Apply(kind, text, unit); });
    }
    connect(&HeldPresses, &THeldPresses::holdRequested, this,
            [this] { DoubleClick(TQueueKind::Helds, Helds.BlankRow()); });
}

TQueues::~TQueues() {
    for (const int id : subscriptions_)
        dispatch_.Unsubscribe(id);
}

TQueueList& TQueues::List(TQueueKind kind) {
    switch (kind) {
    case TQueueKind::Fronts:
        return Fronts;
    case TQueueKind::Helds:
        return Helds;
    case TQueueKind::Parks:
        break;
    }
    return Parks;
}

void TQueues::Apply(TQueueKind kind, const QByteArray& text, const QByteArray& unit) {
    const TUnitReader e(text, unit);
    const QString act = e.MarkedAttribute(QStringLiteral("Act"));
    const int pos = e.IntAttribute(QStringLiteral("Pos"));
    const QString cid = e.Attribute(QStringLiteral("Cid"));
    const QString port = e.Attribute(QStringLiteral("Port"));
    const QString pbxName = e.TextAttribute(QStringLiteral("PBXName"));
    QString name;
    switch (kind) {
    case TQueueKind::Fronts:
        name = terminal_.View.FrontsName(port, cid, pbxName);
        if (name.isEmpty()) name = cid;
        break;
    case TQueueKind::Helds:
        name = terminal_.Pbx.IsUnnamed(pbxName) ? cid : pbxName;
        break;
    case TQueueKind::Parks:
        name = !terminal_.Pbx.IsUnnamed(pbxName) ? pbxName : !cid.isEmpty() ? cid : Text(351);
        break;
    }
    List(kind).Apply(act, pos, name, cid, port);
}

bool TQueues::DoubleClick(TQueueKind kind, int row) {
    if (kind == TQueueKind::Helds) HeldPresses.DoubleClicked();
    return terminal_.SendAll(List(kind).DoubleClick(row, terminal_.Commands)) > 0;
}
