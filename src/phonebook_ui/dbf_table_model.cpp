#include "phonebook_ui/dbf_table_model.h"

#include <QDate>
#include <QFont>

namespace {
const QString kMarker = QStringLiteral(" ^");
const QColor kSortedTitle(0x00, 0x00, 0x80);
} // namespace

TDbfTableModel::TDbfTableModel(TPhoneBook& book, TGridId grid, QObject* parent)
    : QAbstractTableModel(parent), book_(book), grid_(grid), columns_(DefaultColumns(grid)) {
    shown_ = Current();
}

int TDbfTableModel::ColumnOf(const QString& field) const {
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].field.compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

TDbfTableModel::TState TDbfTableModel::Current() const {
    TDbfDataSet& ds = DataSet();
    if (!ds.Active() || frozen_) return {};
    return {ds.Table()->Generation(), ds.Filter(), ds.IndexName(), ds.RecordCount()};
}

int TDbfTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || frozen_) return 0;
    return shown_.count < 0 ? 0 : shown_.count;
}

int TDbfTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QString TDbfTableModel::CellText(int rec, int column) const {
    const TDbfDataSet& ds = DataSet();
    const TDbfTable* t = ds.Table();
    if (!t || rec < 0 || rec >= t->Count() || column < 0 || column >= columns_.size()) return QString();
    const QString& field = columns_[column].field;
    auto text = [t, rec](const char16_t* name) { return t->Text(rec, t->FieldIndex(name)); };
    auto number = [t, rec](const char16_t* name) { return int(t->Number(rec, t->FieldIndex(name))); };
    if (field == u"Sex") return TPhoneBook::SexText(text(u"MUZ") == u"T");
    if (field == u"Firm") return book_.FirmName(number(u"IDF"));
    if (field == u"Repre") {
        const int idr = number(u"IDR");
        return idr == 0 ? QString() : book_.RepreSurname(idr);
    }
    if (field == u"Typ") return TPhoneBook::TypeText(text(u"TYPE"));
    if (field == u"Check") return text(u"CHECKED") == u"T" ? QStringLiteral("\u2713") : QString();
    const int f = t->FieldIndex(field);
    if (f < 0) return QString();
    const TDbfField& def = t->Fields()[f];
    if (def.type == 'L') return t->Text(rec, f) == u"T" ? QStringLiteral("\u2713") : QString();
    if (def.type == 'D') {
        const QDate d = t->Value(rec, f).toDate();
        return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    }
    return t->Text(rec, f);
}

QString TDbfTableModel::SearchText(int rec, int column) const {
    const TDbfTable* t = DataSet().Table();
    if (!t || rec < 0 || rec >= t->Count() || column < 0 || column >= columns_.size()) return QString();
    const int f = t->FieldIndex(columns_[column].field);
    if (f < 0) return QString();
    switch (t->Fields()[f].type) {
    case 'C':
    case 'M':
        return t->Text(rec, f);
    case 'N':
    case 'F':
    case 'I':
        return QString::number(qint64(t->Number(rec, f)));
    case 'L':
        return t->Text(rec, f) == u"T" ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return QString();
    }
}

QVariant TDbfTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || frozen_) return QVariant();
    const TGridColumn& col = columns_.value(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return CellText(DataSet().PhysicalAt(index.row()), index.column());
    case Qt::ForegroundRole:
        return col.color.isValid() ? QVariant(col.color) : QVariant();
    case Qt::FontRole:
        if (col.bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        if (col.field == u"Check") return int(Qt::AlignCenter);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant TDbfTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return section == sortColumn_ ? columns_[section].title + kMarker : columns_[section].title;
    case Qt::UserRole:
        return columns_[section].field;
    case Qt::ForegroundRole:
        return section == sortColumn_ ? QVariant(kSortedTitle) : QVariant();
    default:
        return QVariant();
    }
}

bool TDbfTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                   int role) {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns_.size())
        return false;
    QString title = value.toString();
    if (title.endsWith(kMarker)) title.chop(kMarker.size());
    columns_[section].title = title;
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

void TDbfTableModel::SetSortColumn(int column) {
    if (column == sortColumn_) return;
    sortColumn_ = column;
    emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
}

void TDbfTableModel::Refresh() {
    const TState now = Current();
    if (now == shown_) return;
    beginResetModel();
    shown_ = now;
    endResetModel();
}

void TDbfTableModel::SetFrozen(bool frozen) {
    if (frozen == frozen_) return;
    beginResetModel();
    frozen_ = frozen;
    shown_ = Current();
    endResetModel();
}
