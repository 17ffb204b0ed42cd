#pragma once

#include "phonebook/phone_book.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class TDbfTableModel;

// Search options of the find dialog.
struct TFindOptions {
    QString text;
    bool caseSensitive = true;
    bool onlyInName = true;
};

// The phone book window's rules without widgets: which firm or
// representative is selected and what the lower views show, the delayed
// selection that follows the cursor, posting and deleting as the navigators
// do, finding a caller's number, sorting, searching, the buttons' states and
// the sort keys rebuilt in steps. The window shows its models and forwards
// the user's clicks; every change comes back through ViewsChanged.
class TPhoneBookBrowser : public QObject {
    Q_OBJECT
public:
    explicit TPhoneBookBrowser(TPhoneBook& book, QObject* parent = nullptr);
    ~TPhoneBookBrowser() override;

    TPhoneBook& Book() const { return book_; }
    bool Open() const { return book_.TablesOpen(); }

    // The selection the lower views are filtered by.
    bool FirmMode = true;
    int CurrentFirmId = 0;
    int CurrentRepreId = 0;
    QString CurrentFirmName;
    // Set by a firm selection from the firm grid; cleared by a click in the
    // representative grid. While set, a representative selection does nothing.
    bool FirmHold = true;
    // Ticks of 100 ms the cursor must rest before the lower views follow it.
    int StayedTicks = 10;
    // Representatives of the current firm only (the lock button down).
    bool RepreLocked = true;
    // The notes page shows the representative's memo too.
    bool RepreMemoShown = false;
    // The last edit dialog was cancelled.
    bool DialogCancelled = false;
    TFindOptions Find;

    // The rows of the window's four grids.
    TDbfTableModel* Model(TPhoneBook::TTableId table) const { return models_[table]; }

    // The tables were opened: first firm current and selected.
    void TablesOpened();

    bool SelectFirm();
    bool SelectRepre();
    // Clicks in the grids (row in the view; -1 keeps the current record).
    void FirmClicked(int row = -1);
    void RepreClicked(int row = -1);
    // The cursor of a grid moved by keyboard or navigator: the delayed selection starts.
    void MoveTo(TPhoneBook::TTableId table, int row);
    // The representative lock button: down shows the firm's representatives only.
    void SetRepreLocked(bool down);
    QTimer TimerFirm, TimerRepre;
    void TimerFirmTimer();
    void TimerRepreTimer();

    // Navigator actions around the edit dialogs: Begin puts the data set into
    // insert or edit mode, End posts (ok) or cancels.
    bool BeginEdit(TPhoneBook::TTableId table, bool insert);
    bool EndEdit(TPhoneBook::TTableId table, bool ok, QString* error = nullptr);
    // Deletes the current record (firms and representatives with what belongs to them).
    bool DeleteCurrent(TPhoneBook::TTableId table, QString* error = nullptr);
    void ToggleChecked();

    // The number of the current record of Nums and its kind (first
    // character of TYPE, upper case); the number ready to dial has no
    // blanks, dashes, dots, slashes or parentheses.
    QString CurrentNumber() const;
    QString CurrentDialNumber() const;
    QChar CurrentKind() const;

    // Finds the entry of number and selects it: the record LookupName names
    // the caller by, else one holding exactly that text. False when none.
    bool LocateNumber(const QString& number);
    // A new number record for the firm (firmMode) or the current
    // representative, ready for the number dialog (EndEdit of Nums then).
    bool BeginAssign(const QString& number, bool firmMode);
    // Index of the page the locate made active (0 contacts).
    int LocatedPage = 0;

    // Sorting by a column title: only a column whose field names an index.
    // A text index of a table of SortAsideFrom records or more is sorted on
    // a worker thread; Sorted tells when the grid shows the new order.
    bool SortBy(TDbfTableModel* model, int column);
    int SortAsideFrom = 20000;

    // Search in Firms (firms true) or Repres from the first record (next
    // false) or after the current one. The search runs in steps of a few
    // milliseconds; Found tells the result. A running search is replaced.
    void StartFind(bool firms, bool next);
    bool Searching() const { return search_.active; }
    void StopFind() { search_.active = false; }
    // The whole search at once (tests, benchmarks): the found position or -1.
    int FindNow(bool firms, bool next);

    // Rebuilds the sort keys in steps; the grids show nothing meanwhile.
    void StartReindex();
    bool Reindexing() const { return reindexing_; }

    // The line's command right and the buttons it governs.
    bool CommandRight = false;
    int LineHandle = -1;
    bool DialEnabled = true; // the three dial buttons: the call state allows dialling (PCK, REL)
    void SetLineRight(int handle, bool commandRight);
    void NotifyCallState(const QString& state);
    bool NavigatorsEnabled() const { return Open() && !book_.Firms().IsEmpty(); }
    // A hint as it reads with or without the right: without it a line with
    // noRight is appended (once); with it everything from the first line break goes.
    static QString HintForRight(const QString& hint, bool right, const QString& noRight);

signals:
    // A view's rows or its current record changed.
    void ViewsChanged();
    void SelectionChanged();
    void ButtonsChanged();
    // A search ended: the position found, or -1 (the cursor stayed).
    void Found(bool firms, int position);
    void ReindexFinished(bool ok);
    void Sorted(TPhoneBook::TTableId table);

private:
    void Changed();
    void ApplySort(TPhoneBook::TTableId table, const QString& field,
                   std::shared_ptr<const TDbfDataSet::TPresorted> order);
    quint64 sortTicket_ = 0;
    void ReindexStep();
    QTimer stepTimer_;
    bool assigning_ = false;
    int savedStayedTicks_ = 0;
    void SearchStep();
    bool Matches(TDbfTableModel* model, int rec) const;
    TPhoneBook& book_;
    TDbfTableModel* models_[TPhoneBook::TableCount] = {};
    int firmTicks_ = 0, repreTicks_ = 0;
    bool reindexing_ = false;
    TPhoneBook::TReindexCursor reindex_;
    struct TSearch {
        bool active = false;
        bool firms = true;
        int position = 0; // next position of the view to look at
        TFindOptions options;
        QString needle;
    } search_;
    static constexpr int kStepMs = 8;
};
