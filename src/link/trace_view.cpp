#include "link/trace_view.h"

#include "link/link_trace.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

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

int TTraceView::LineCount() const { return int(trace_.Lines().size()); }

int TTraceView::RowsInView() const { return std::max(1, viewport()->height() / rowHeight_); }

int TTraceView::TopRow() const { return verticalScrollBar()->value(); }

void TTraceView::SetCurrentRow(int row) {
    current_ = row >= 0 && row < LineCount() ? row : -1;
    if (current_ >= 0) {
        QScrollBar* v = verticalScrollBar();
        if (current_ < v->value()) v->setValue(current_);
        else if (current_ >= v->value() + RowsInView()) v->setValue(current_ - RowsInView() + 1);
    }
    viewport()->update();
}

void TTraceView::UpdateScrollBars() {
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
}

void TTraceView::LineAdded(const QString& line) {
    if (!live_) return;
    widest_ = std::max(widest_, fontMetrics().horizontalAdvance(line));
    // The selection follows the end while it is on the last line.
    if (current_ == LineCount() - 2) current_ = LineCount() - 1;
    UpdateScrollBars();
    viewport()->update();
}

void TTraceView::FirstRemoved() {
    if (!live_) return;
    if (current_ >= 0) --current_;
    QScrollBar* v = verticalScrollBar();
    if (v->value() > 0 && v->value() < v->maximum()) v->setValue(v->value() - 1); // the lines in view stay
}

void TTraceView::showEvent(QShowEvent* e) {
    QAbstractScrollArea::showEvent(e);
    if (live_) return;
    live_ = true;
    // Catch up with the lines that came while hidden, measured once each.
    for (const QString& line : trace_.Lines()) widest_ = std::max(widest_, fontMetrics().horizontalAdvance(line));
    current_ = LineCount() - 1;
    UpdateScrollBars();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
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
        p.drawText(QRect(x, r.top(), widest_ + 4, rowHeight_), Qt::AlignLeft | Qt::AlignVCenter, lines.at(row));
    }
}
