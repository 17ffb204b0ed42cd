#include "link/trace_view.h"

#include "link/link_trace.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <utility>

TTraceView::TTraceView(TLinkTrace& trace, QWidget* parent) : QAbstractScrollArea(parent), trace_(trace) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    setFont(font);
    rowHeight_ = fontMetrics().height() + 2;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    trace_.OnLineAdded = [this](const QString& line) { LineAdded(line); };
    trace_.OnFirstRemoved = [this] { FirstRemoved(); };
}

TTraceView::~TTraceView() {
    trace_.OnLineAdded = nullptr;
    trace_.OnFirstRemoved = nullptr;
}

int TTraceView::LineCount() const {
    return int(trace_.Lines().size());
}

int TTraceView::RowsInView() const {
    return std::max(1, viewport()->height() / rowHeight_);
}

int TTraceView::TopRow() const {
    return verticalScrollBar()->value();
}

void TTraceView::SetCurrentRow(int row) {
    current_ = row >= 0 && row < LineCount() ? row : -1;
    if (current_ >= 0) {
        QScrollBar* v = verticalScrollBar();
        if (current_ < v->value())
            v->setValue(current_);
        else if (current_ >= v->value() + RowsInView())
            v->setValue(current_ - RowsInView() + 1);
    }
    viewport()->update();
}

void TTraceView::UpdateScrollBars() {
    const bool adjusting = std::exchange(adjusting_, true);
    QScrollBar* v = verticalScrollBar();
    const bool atEnd = v->value() >= v->maximum();
    v->setRange(0, std::max(0, LineCount() - RowsInView()));
    v->setPageStep(RowsInView());
    v->setSingleStep(1);
    if (atEnd) v->setValue(v->maximum());
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, widest_ + 4 - viewport()->width()));
    h->setPageStep(viewport()->width());
    h->setSingleStep(fontMetrics().averageCharWidth());
    adjusting_ = adjusting;
}

void TTraceView::Follow(qint64 topBefore) {
    const qint64 moved = TopLine() - topBefore;
    if (moved == 0) return;
    if (moved > 0 && moved < RowsInView())
        viewport()->scroll(0, -int(moved) * rowHeight_); // only the rows that came in are painted
    else
        viewport()->update();
}

void TTraceView::scrollContentsBy(int dx, int dy) {
    if (adjusting_) return; // the trace's own moves are painted by Follow
    if (dx != 0 || dy != 0) viewport()->update();
}

void TTraceView::LineAdded(const QString& line) {
    if (!live_) return;
    ++added_;
    const qint64 top = TopLine();
    const int w = fontMetrics().horizontalAdvance(line);
    const bool wider = w > widest_;
    widest_ = std::max(widest_, w);
    // The selection follows the end while it is on the last line.
    const bool moved = current_ == LineCount() - 2;
    if (moved) current_ = LineCount() - 1;
    UpdateScrollBars();
    if (wider) viewport()->update();
    Follow(top);
    // The new line, and the line the selection left, when they are in view.
    const int row = LineCount() - 1 - TopRow();
    const int from = moved ? row - 1 : row;
    if (row >= 0 && from <= RowsInView())
        viewport()->update(0, std::max(0, from) * rowHeight_, viewport()->width(),
                           (row - from + 2) * rowHeight_);
}

void TTraceView::FirstRemoved() {
    if (!live_) return;
    const qint64 top = TopLine() - 1; // the list's first line has gone already
    if (current_ >= 0) --current_;
    // Away from the end, the lines in view stay where they are.
    QScrollBar* v = verticalScrollBar();
    if (v->value() > 0 && v->value() < v->maximum()) {
        const bool adjusting = std::exchange(adjusting_, true);
        v->setValue(v->value() - 1);
        adjusting_ = adjusting;
    }
    Follow(top);
}

void TTraceView::showEvent(QShowEvent* e) {
    QAbstractScrollArea::showEvent(e);
    if (live_) return;
    live_ = true;
    // Catch up with the lines that came while hidden, measured once each.
    for (const QString& line : trace_.Lines())
        widest_ = std::max(widest_, fontMetrics().horizontalAdvance(line));
    current_ = LineCount() - 1;
    added_ = LineCount();
    UpdateScrollBars();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

void TTraceView::hideEvent(QHideEvent* e) {
    QAbstractScrollArea::hideEvent(e);
    live_ = false;
}

void TTraceView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    UpdateScrollBars();
}

void TTraceView::mousePressEvent(QMouseEvent* e) {
    SetCurrentRow(TopRow() + int(e->position().y()) / rowHeight_);
    QAbstractScrollArea::mousePressEvent(e);
}

void TTraceView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QList<QString>& lines = trace_.Lines();
    const int top = TopRow();
    const int x = -horizontalScrollBar()->value() + 2;
    const int rows = RowsInView() + 1;
    const QPalette& pal = palette();
    for (int i = 0; i < rows && top + i < lines.size(); ++i) {
        const int row = top + i;
        const QRect r(0, i * rowHeight_, viewport()->width(), rowHeight_);
        const bool selected = row == current_;
        if (selected) p.fillRect(r, pal.highlight());
        p.setPen(selected ? pal.highlightedText().color() : pal.text().color());
        p.drawText(QRect(x, r.top(), widest_ + 4, rowHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                   lines.at(row));
    }
}
