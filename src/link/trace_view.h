#pragma once

#include <QAbstractListModel>
#include <QListView>

class TLinkTrace;

// The trace list's lines as a model over the trace itself: nothing is copied,
// each added line is measured once (the widest so far sizes every row), and
// while the view is hidden the model stands still and catches up when shown.
class TTraceModel : public QAbstractListModel {
    Q_OBJECT
public:
    TTraceModel(TLinkTrace& trace, const QFont& font, QObject* parent = nullptr);
    ~TTraceModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Live: rows follow the trace as lines come; else the model waits.
    void SetLive(bool live);
    bool Live() const { return live_; }
    int WidestLine() const { return widest_; }

signals:
    void widthChanged(int width);

private:
    void LineAdded(const QString& line);
    void FirstRemoved();
    void Measure(const QString& line);

    TLinkTrace& trace_;
    QFontMetrics metrics_;
    int rowHeight_;
    int rows_ = 0; // rows the view knows of
    int widest_ = 0;
    bool live_ = false;
};

// The trace list: follows the last line while it is selected (or nothing is).
class TTraceView : public QListView {
    Q_OBJECT
public:
    TTraceView(TLinkTrace& trace, QWidget* parent = nullptr);
    TTraceModel* Model() const { return model_; }
    int CurrentRow() const { return currentIndex().row(); }
    void SetCurrentRow(int row) { setCurrentIndex(model_->index(row, 0)); }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    TTraceModel* model_;
    bool follow_ = true;
};
