#pragma once

#include "phonebook_ui/column_layout.h"

#include <QTableView>
#include <QWidget>

#include <functional>

class QToolButton;
class TDbfTableModel;

// A phone book grid: whole rows, resizable and movable columns, the wheel
// moves the current record, a confirmation before a row is deleted. It
// tells the window what the user did; the window moves the data set.
class TDBGridEx : public QTableView {
    Q_OBJECT
public:
    TDBGridEx(TDbfTableModel* model, const char* name, QWidget* parent);
    TDbfTableModel* Model() const { return model_; }
    // Shows the data set's current record without telling Moved.
    void ShowCurrent();
    void ApplyLayout(const TColumnLayout& layout);
    TColumnLayout CurrentLayout() const;
    // The .cfg file of the grid: read when it exists and fits, written by SaveLayout.
    void LoadLayout(const QString& path);
    bool SaveLayout(const QString& path) const;
    QString DeleteQuestion;

signals:
    void Moved(int row);
    void Clicked(int row);
    void DoubleClicked(int row);
    void TitleClicked(int column);
    void DeleteConfirmed();

protected:
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void AskDelete();
    TDbfTableModel* model_;
    bool showing_ = false;
};

// First, Prior, Next, Last, Insert, Delete, Edit.
class TDbfNavigator : public QWidget {
    Q_OBJECT
public:
    enum TButton { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbCount };
    TDbfNavigator(const char* name, int tag, QWidget* parent);
    QToolButton* Button(TButton b) const { return buttons_[b]; }

signals:
    void Clicked(int button);

private:
    QToolButton* buttons_[nbCount] = {};
};

// Asks "delete?" window-modally over parent; yes runs done.
void ConfirmDelete(QWidget* parent, const QString& question, std::function<void()> done);
