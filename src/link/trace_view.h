#pragma once

#include <QAbstractScrollArea>

class TLinkTrace;

// The trace list: paints only the lines in view, straight from the trace.
// Each added line is measured once (the widest so far sets the horizontal
// extent); while hidden it does nothing and catches up when shown. It follows
// the last line while scrolled to the end. A click selects a line.
class TTraceView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TTraceView(TLinkTrace& trace, QWidget* parent = nullptr);
    ~TTraceView() override;

    int LineCount() const;
    int WidestLine() const { return widest_; }
    int CurrentRow() const { return current_; }
    void SetCurrentRow(int row);
    // The first line in view.
    int TopRow() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void LineAdded(const QString& line);
    void FirstRemoved();
    void UpdateScrollBars();
    int RowsInView() const;
    // The lines in view moved by rows (the trace or the scroll bar): blit, paint what came in.
    void Follow(qint64 topBefore);
    qint64 TopLine() const { return added_ - LineCount() + TopRow(); }

    TLinkTrace& trace_;
    int rowHeight_ = 1;
    int widest_ = 0;
    int current_ = -1;       // selected line, -1 none
    bool live_ = false;      // shown: follows the trace line by line
    qint64 added_ = 0;       // lines added since shown, to tell a line by its number
    bool adjusting_ = false; // the scroll bars move with the trace, not the user
};
