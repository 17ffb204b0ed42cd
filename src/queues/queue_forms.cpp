#include "queues/queue_forms.h"

#include "nls/form_translator.h"
#include "platform/tag.h"
#include "queues/queues.h"

#include <QEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QMouseEvent>
#include <QStyleHints>
#include <QVBoxLayout>

TFFront* FFront = nullptr;
TFHold* FHold = nullptr;
TFPark* FPark = nullptr;

namespace {

struct TFormText {
    const char* Name;
    int Tag;
    const char* Caption;
    QSize Size;
};

TFormText FormText(TQueueKind kind) {
    switch (kind) {
    case TQueueKind::Fronts:
        return {"FFront", 8400, "Fronts", {180, 110}};
    case TQueueKind::Helds:
        return {"FHold", 8401, "Helds", {180, 200}};
    case TQueueKind::Parks:
        break;
    }
    return {"FPark", 8402, "Parks", {180, 190}};
}

} // namespace

TFQueue::TFQueue(TQueues& queues, TQueueKind kind, QWidget* parent)
    : QWidget(parent, Qt::Window), queues_(queues), kind_(kind) {
    const TFormText form = FormText(kind);
    setObjectName(QLatin1String(form.Name));
    SetTag(this, form.Tag);
    setWindowTitle(QString::fromLatin1(form.Caption));
    ListBox1 = new QListView(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setModel(&queues.List(kind));
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The lines keep to the window's width: a long name is cut, never scrolled.
    ListBox1->setUniformItemSizes(true);
    ListBox1->setTextElideMode(Qt::ElideRight);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setResizeMode(QListView::Adjust);
    ListBox1->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListBox1);
    resize(form.Size);
    Translate();
}

void TFQueue::Translate() {
    TranslateForm(this, true);
}

bool TFQueue::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ListBox1->viewport()) return false;
    if (event->type() == QEvent::MouseButtonPress && kind_ == TQueueKind::Helds) {
        queues_.HeldPresses.SetInterval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        queues_.HeldPresses.Press(qint64(static_cast<QMouseEvent*>(event)->timestamp()));
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        int row = ListBox1->indexAt(mouse->position().toPoint()).row();
        // Below the helds' lines is the blank line's place.
        if (row < 0) row = queues_.List(kind_).BlankRow();
        if (row >= 0) ListBox1->setCurrentIndex(ListBox1->model()->index(row, 0));
        queues_.DoubleClick(kind_, row);
        return true;
    }
    return false;
}

void TFQueue::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    QItemSelectionModel* selection = ListBox1->selectionModel();
    if (!isActiveWindow()) {
        const QModelIndexList rows = selection->selectedRows();
        remembered_ = rows.isEmpty() ? -1 : rows.first().row();
        selection->clearSelection();
    } else if (!selection->hasSelection() && remembered_ >= 0 &&
               remembered_ < ListBox1->model()->rowCount()) {
        // Back as it was, unless a line was chosen meanwhile.
        selection->setCurrentIndex(ListBox1->model()->index(remembered_, 0),
                                   QItemSelectionModel::ClearAndSelect);
    }
}

TFFront::TFFront(TQueues& queues, QWidget* parent) : TFQueue(queues, TQueueKind::Fronts, parent) {
    FFront = this;
}
TFFront::~TFFront() {
    if (FFront == this) FFront = nullptr;
}

TFHold::TFHold(TQueues& queues, QWidget* parent) : TFQueue(queues, TQueueKind::Helds, parent) {
    FHold = this;
}
TFHold::~TFHold() {
    if (FHold == this) FHold = nullptr;
}

TFPark::TFPark(TQueues& queues, QWidget* parent) : TFQueue(queues, TQueueKind::Parks, parent) {
    FPark = this;
}
TFPark::~TFPark() {
    if (FPark == this) FPark = nullptr;
}
