#include "phonebook_ui/dbf_grid.h"

#include "common/message_box.h"
#include "phonebook_ui/dbf_table_model.h"
#include "platform/tag.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QToolButton>
#include <QWheelEvent>

TDBGridEx::TDBGridEx(TDbfTableModel* model, const char* name, QWidget* parent)
    : QTableView(parent), model_(model) {
    setObjectName(QLatin1String(name));
    setProperty("VclClass", QByteArrayLiteral("TDBGridEx"));
    SetTag(this, GridTag(model->Grid()));
    setModel(model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    const int ch = fontMetrics().horizontalAdvance(u'n');
    for (int c = 0; c < model->Columns().size(); ++c)
        setColumnWidth(c, qMax(4, model->Columns()[c].width) * ch + 12);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGridEx::TitleClicked);
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) { emit Clicked(i.row()); });
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { emit DoubleClicked(i.row()); });
    connect(model, &QAbstractItemModel::modelReset, this, &TDBGridEx::ShowCurrent);
    DeleteQuestion = QStringLiteral("Delete the record?");
}

void TDBGridEx::ShowCurrent() {
    const int row = model_->rowCount() > 0 ? model_->DataSet().RecNo() : -1;
    showing_ = true;
    if (row < 0) {
        clearSelection();
        setCurrentIndex(QModelIndex());
    } else {
        const int column = qMax(0, currentIndex().column());
        const QModelIndex index = model_->index(row, column);
        selectionModel()->setCurrentIndex(index,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    }
    showing_ = false;
}

void TDBGridEx::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!showing_ && current.isValid() && current.row() != previous.row()) emit Moved(current.row());
}

void TDBGridEx::wheelEvent(QWheelEvent* e) {
    e->accept();
    const int rows = model_->rowCount();
    if (rows == 0) return;
    const int dy = e->angleDelta().y();
    if (dy == 0) return;
    const int row = qBound(0, model_->DataSet().RecNo() + (dy < 0 ? 1 : -1), rows - 1);
    if (row == model_->DataSet().RecNo()) return;
    setCurrentIndex(model_->index(row, qMax(0, currentIndex().column())));
}

void TDBGridEx::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier)) {
        AskDelete();
        return;
    }
    QTableView::keyPressEvent(e);
}

void TDBGridEx::AskDelete() {
    if (model_->rowCount() == 0) return;
    ConfirmDelete(this, DeleteQuestion, [this] { emit DeleteConfirmed(); });
}

void TDBGridEx::ApplyLayout(const TColumnLayout& layout) {
    QHeaderView* header = horizontalHeader();
    for (int visual = 0; visual < layout.columns.size(); ++visual) {
        const int logical = model_->ColumnOf(layout.columns[visual].field);
        if (logical < 0) continue;
        header->moveSection(header->visualIndex(logical), visual);
        header->resizeSection(logical, layout.columns[visual].width);
    }
}

TColumnLayout TDBGridEx::CurrentLayout() const {
    TColumnLayout layout;
    const QHeaderView* header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        layout.columns.append({model_->Columns()[logical].field, header->sectionSize(logical)});
    }
    return layout;
}

void TDBGridEx::LoadLayout(const QString& path) {
    QStringList fields;
    for (const TGridColumn& c : model_->Columns())
        fields << c.field;
    if (const auto layout = TColumnLayout::Read(path, fields)) ApplyLayout(*layout);
}

bool TDBGridEx::SaveLayout(const QString& path) const {
    return CurrentLayout().Write(path);
}

TDbfNavigator::TDbfNavigator(const char* name, int tag, QWidget* parent) : QWidget(parent) {
    setObjectName(QLatin1String(name));
    setProperty("VclClass", QByteArrayLiteral("TDBNavigator"));
    SetTag(this, tag);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    static const char16_t* const kGlyphs[nbCount] = {u"\u21E4", u"\u25C0", u"\u25B6", u"\u21E5",
                                                     u"+",      u"\u2212", u"\u270E"};
    static const char* const kHints[nbCount] = {"First", "Prior", "Next", "Last", "Insert", "Delete", "Edit"};
    for (int i = 0; i < nbCount; ++i) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf16(kGlyphs[i]));
        b->setToolTip(QLatin1String(kHints[i]));
        b->setAutoRaise(true);
        b->setMinimumWidth(24);
        layout->addWidget(b);
        buttons_[i] = b;
        connect(b, &QToolButton::clicked, this, [this, i] { emit Clicked(i); });
    }
}

void ConfirmDelete(QWidget* parent, const QString& question, std::function<void()> done) {
    OpenMessage(parent, TBoxKind::Question, question, QMessageBox::Yes | QMessageBox::No,
                [done = std::move(done)](QMessageBox::StandardButton b) {
                    if (b == QMessageBox::Yes) done();
                });
}
