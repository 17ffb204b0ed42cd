#include "link/trace_view.h"

#include "link/link_trace.h"

#include <QFontDatabase>
#include <QScrollBar>

TTraceModel::TTraceModel(TLinkTrace& trace, const QFont& font, QObject* parent)
    : QAbstractListModel(parent), trace_(trace), metrics_(font), rowHeight_(metrics_.height() + 2) {
    trace_.OnLineAdded = [this](const QString& line) { LineAdded(line); };
    trace_.OnFirstRemoved = [this] { FirstRemoved(); };
}

TTraceModel::~TTraceModel() {
    trace_.OnLineAdded = nullptr;
    trace_.OnFirstRemoved = nullptr;
}

int TTraceModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant TTraceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_ || index.row() >= trace_.Lines().size()) return {};
    if (role == Qt::DisplayRole) return trace_.Lines().at(index.row());
    if (role == Qt::SizeHintRole) return QSize(widest_ + 4, rowHeight_);
    return {};
}

void TTraceModel::Measure(const QString& line) {
    const int w = metrics_.horizontalAdvance(line);
    if (w <= widest_) return;
    widest_ = w;
    emit widthChanged(widest_ + 4);
}

void TTraceModel::LineAdded(const QString& line) {
    if (!live_) return;
    const int row = int(trace_.Lines().size()) - 1;
    beginInsertRows(QModelIndex(), row, row);
    rows_ = row + 1;
    endInsertRows();
    Measure(line);
}

void TTraceModel::FirstRemoved() {
    if (!live_ || rows_ == 0) return;
    beginRemoveRows(QModelIndex(), 0, 0);
    --rows_;
    endRemoveRows();
}

void TTraceModel::SetLive(bool live) {
    if (live == live_) return;
    live_ = live;
    if (!live) return;
    // Catch up with the lines that came while the view was hidden.
    beginResetModel();
    rows_ = int(trace_.Lines().size());
    endResetModel();
    for (const QString& line : trace_.Lines()) Measure(line);
}

TTraceView::TTraceView(TLinkTrace& trace, QWidget* parent) : QListView(parent) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    setFont(font);
    model_ = new TTraceModel(trace, this->font(), this);
    setModel(model_);
    setUniformItemSizes(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The rows' common size grew: lay them out again.
    connect(model_, &TTraceModel::widthChanged, this, [this] { scheduleDelayedItemsLayout(); });
    connect(model_, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
        const int rows = model_->rowCount();
        follow_ = rows == 0 || CurrentRow() < 0 || CurrentRow() == rows - 1;
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] {
        if (follow_) SetCurrentRow(model_->rowCount() - 1);
    });
}

void TTraceView::showEvent(QShowEvent* e) {
    model_->SetLive(true);
    if (model_->rowCount() > 0) SetCurrentRow(model_->rowCount() - 1);
    QListView::showEvent(e);
}

void TTraceView::hideEvent(QHideEvent* e) {
    QListView::hideEvent(e);
    model_->SetLive(false);
}
