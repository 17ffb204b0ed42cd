#pragma once

#include "phonebook_ui/grid_columns.h"

#include <QAbstractTableModel>

// One grid's rows: the view of a phone book data set (its filter and order),
// read by position without moving the data set's cursor. Column titles are
// the translated ones; the sorted column's title ends with " ^".
class TDbfTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TDbfTableModel(TPhoneBook& book, TGridId grid, QObject* parent = nullptr);

    TGridId Grid() const { return grid_; }
    TDbfDataSet& DataSet() const { return book_.DataSet(TableOf(grid_)); }
    const QList<TGridColumn>& Columns() const { return columns_; }
    int ColumnOf(const QString& field) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;

    // The text a cell shows, by physical record.
    QString CellText(int rec, int column) const;
    // The value a search compares: texts as they are, numbers in decimal,
    // logical fields "True"/"False", dates and derived fields empty.
    QString SearchText(int rec, int column) const;

    // The column whose index orders the rows (-1: none).
    int SortColumn() const { return sortColumn_; }
    void SetSortColumn(int column);
    // Rows shown again when the data set's view changed (filter, order, records).
    void Refresh();
    // While frozen the grid shows no rows (the table is being rewritten).
    void SetFrozen(bool frozen);
    bool Frozen() const { return frozen_; }

private:
    struct TState {
        quint64 generation = ~quint64(0);
        QString filter, index;
        int count = -1;
        bool operator==(const TState&) const = default;
    };
    TState Current() const;
    TPhoneBook& book_;
    TGridId grid_;
    QList<TGridColumn> columns_;
    QList<int> fields_; // field index of each column in the table, -1 for derived ones
    int sortColumn_ = -1;
    bool frozen_ = false;
    TState shown_;
};
