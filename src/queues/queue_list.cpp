#include "queues/queue_list.h"

#include "terminal/terminal_commands.h"

TQueueList::TQueueList(TQueueKind kind, QObject* parent) : QAbstractListModel(parent), kind_(kind) {
    positions_.resize(Positions(kind));
    ClearPositions();
    if (kind_ == TQueueKind::Parks) {
        for (int i = 0; i < positions_.size(); ++i)
            rows_.append({ParkLabel(i + 1), {}, {}, i + 1, false});
    } else {
        rows_.append(TQueueRow());
    }
}

QString TQueueList::Type() const {
    switch (kind_) {
    case TQueueKind::Fronts:
        return QStringLiteral("RING");
    case TQueueKind::Helds:
        return QStringLiteral("HOLD");
    case TQueueKind::Parks:
        break;
    }
    return QStringLiteral("PARK");
}

int TQueueList::Positions(TQueueKind kind) {
    switch (kind) {
    case TQueueKind::Fronts:
        return 4;
    case TQueueKind::Helds:
        return 16;
    case TQueueKind::Parks:
        break;
    }
    return 9;
}

void TQueueList::ClearPositions() {
    for (int i = 0; i < positions_.size(); ++i)
        positions_[i] = {kind_ == TQueueKind::Parks ? ParkLabel(i + 1) : QString(), {}, {}};
}

void TQueueList::Apply(const QString& act, int pos, const QString& name, const QString& number,
                       const QString& port) {
    if (act == u"ACT") {
        if (pos == -1) return ClearPositions();
        // Pos 0 is the call ringing at the line itself, not a list entry.
        if (pos < 1 || pos > positions_.size()) return;
        TPosition& p = positions_[pos - 1];
        // A park's label collects every entry since the start marker.
        p.Text = kind_ == TQueueKind::Parks ? p.Text + u' ' + name : name;
        p.Number = number;
        p.Port = port;
    } else if (act == u"/ACT") {
        QList<TQueueRow> rows;
        for (int i = 0; i < positions_.size(); ++i) {
            const TPosition& p = positions_[i];
            if (kind_ == TQueueKind::Parks)
                rows.append({p.Text, p.Number, {}, i + 1, p.Text != ParkLabel(i + 1)});
            else if (!p.Text.isEmpty())
                rows.append({p.Text, p.Number, p.Port, i + 1, true});
        }
        // The helds always end with the blank line that holds the current call.
        if (kind_ == TQueueKind::Helds || rows.isEmpty()) rows.append(TQueueRow());
        Show(rows);
    } else if (act == u"END") {
        for (TPosition& p : positions_) {
            p.Number.clear();
            p.Port.clear();
        }
        if (kind_ == TQueueKind::Parks) {
            ClearPositions();
            QList<TQueueRow> rows;
            for (int i = 0; i < positions_.size(); ++i)
                rows.append({ParkLabel(i + 1), {}, {}, i + 1, false});
            Show(rows);
        } else {
            Show({TQueueRow()});
        }
    }
}

void TQueueList::Show(QList<TQueueRow> rows) {
    if (rows == rows_) return;
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int TQueueList::BlankRow() const {
    return kind_ == TQueueKind::Helds ? int(rows_.size()) - 1 : -1;
}

TRequests TQueueList::DoubleClick(int row, const TTerminalCommands& commands) const {
    if (row < 0 || row >= rows_.size()) return {};
    const TQueueRow& r = rows_[row];
    const QString get = QStringLiteral("GET"), set = QStringLiteral("SET");
    switch (kind_) {
    case TQueueKind::Fronts:
        if (!r.Call || r.Port.isEmpty()) return {};
        return commands.QueueRequest(Type(), get, {{QStringLiteral("Port"), r.Port}});
    case TQueueKind::Helds:
        if (!r.Call) return commands.QueueRequest(Type(), set);
        return commands.QueueRequest(Type(), get, {{QStringLiteral("Port"), r.Port}});
    case TQueueKind::Parks:
        break;
    }
    return commands.QueueRequest(Type(), r.Call ? get : set,
                                 {{QStringLiteral("Pos"), QString::number(r.Pos)}});
}

QStringList TQueueList::Texts() const {
    QStringList texts;
    for (const TQueueRow& r : rows_)
        texts << r.Text;
    return texts;
}

int TQueueList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant TQueueList::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return rows_[index.row()].Text;
    return {};
}
