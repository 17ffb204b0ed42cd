#pragma once

#include "terminal/request.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>

class TTerminalCommands;

// The three queues the exchange keeps for the line.
enum class TQueueKind { Fronts, Helds, Parks };

// One line of a queue window as it is shown, with the call it stands for:
// a double click acts on the line's own call, whatever gaps the exchange
// left in the positions.
struct TQueueRow {
    QString Text;
    QString Number;
    QString Port;
    int Pos = 0;       // the position shown; 0 for the blank line
    bool Call = false; // the line shows a call
    bool operator==(const TQueueRow&) const = default;
};

// The list of one queue window, fed by the exchange's list transfers: a start
// marker ("ACT" with Pos -1) clears the positions, each "ACT" entry fills
// one, the closing marker ("/ACT") shows them, "END" empties the list.
// Elements answering the program's own requests ("GET", "SET") change nothing.
class TQueueList : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TQueueList(TQueueKind kind, QObject* parent = nullptr);

    TQueueKind Kind() const { return kind_; }
    // The element type that feeds the list and carries its requests.
    QString Type() const;
    // Positions of the queue: fronts 4, helds 16, parks 9.
    static int Positions(TQueueKind kind);

    // One element of the list's type: its act as marked ("/ACT" closes), its
    // position, the name to show for it (fronts and helds: already the display
    // name; parks: the part after the label), the caller's number and port.
    void Apply(const QString& act, int pos, const QString& name, const QString& number, const QString& port);

    // The request of a double click on row; none without the command right,
    // on no row, or on a fronts line without a call.
    TRequests DoubleClick(int row, const TTerminalCommands& commands) const;
    // The row the blank line is (the helds' last); -1 for the others.
    int BlankRow() const;

    const QList<TQueueRow>& Rows() const { return rows_; }
    QStringList Texts() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct TPosition {
        QString Text; // display name, or the park's label
        QString Number;
        QString Port;
    };
    void ClearPositions();
    void Show(QList<TQueueRow> rows);
    static QString ParkLabel(int pos) { return QString::number(pos) + u':'; }

    const TQueueKind kind_;
    QList<TPosition> positions_; // index = position - 1
    QList<TQueueRow> rows_;
};
