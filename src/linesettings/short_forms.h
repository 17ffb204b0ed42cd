#pragma once

#include "linesettings/short_tables.h"

#include <QList>
#include <QWidget>

class QPushButton;
class QTabWidget;

// A grid of short number buttons on four pages over one table of
// TShortTables: a left click dials the entry, a right click edits it in
// TFPerSet. The buttons follow the table's entriesChanged.
class TShortGrid : public QWidget {
    Q_OBJECT
public:
    TShortGrid(TShortTables& tables, TShortKind kind, QWidget* parent);

    TShortKind Kind() const { return kind_; }
    QTabWidget* PageControl1 = nullptr;
    // The button of position p, named "BitBtn" + p.
    QPushButton* Button(int pos) const { return buttons_.value(pos); }
    int ButtonCount() const { return int(buttons_.size()); }
    // The entry dialog on position p (what a right click opens).
    void EditEntry(int pos);

signals:
    void visibilityChanged(bool visible);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void ShowEntries(TShortKind kind, const QList<int>& positions);
    void ShowEntry(int pos);
    TShortTables& tables_;
    TShortKind kind_;
    QList<QPushButton*> buttons_;
};

// The personal short numbers: 112 buttons, 28 a page in two columns.
class TFPer : public TShortGrid {
    Q_OBJECT
public:
    TFPer(TShortTables& tables, QWidget* parent);
    ~TFPer() override;
};

// The common short numbers: 200 buttons, 50 a page in five columns.
class TFShorts : public TShortGrid {
    Q_OBJECT
public:
    TFShorts(TShortTables& tables, QWidget* parent);
    ~TFShorts() override;
};

extern TFPer* FPer;
extern TFShorts* FShorts;
