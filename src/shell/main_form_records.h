#pragma once

#include "records_ui/record_forms.h"

#include <QObject>
#include <QPointer>

#include <memory>

class TFMain;
class TMainRecordings;
class TRecordList;
class TRecordWindow;

// The main form's side of the record windows: the history, accounts and log
// made with the session (each over its list, fed by the dispatch) and freed
// with it, their settings written then; the menu items and tool buttons
// show and hide them.
class TMainRecords : public QObject {
    Q_OBJECT
public:
    explicit TMainRecords(TFMain* form);
    ~TMainRecords() override;

    // At session opening, in the order history, accounts, log; each sends its
    // first selection from the event loop.
    void CreateWindows();
    // One of them (a TRecordList kind); nothing when it is there.
    void CreateWindow(int kind);
    void DestroyWindows();

    TFHist* History() const { return hist_; }
    TFAcc* Accounts() const { return acc_; }
    TFLog* Log() const { return log_; }
    // The history's recordings (with the history window).
    TMainRecordings* Recordings() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TPart;
    TPart* Make(int kind);
    void Connect(TFRecords* window);
    void Toggle(QWidget* window);
    TFMain* form_;
    QList<TPart*> parts_;
    QPointer<TFHist> hist_;
    QPointer<TMainRecordings> recordings_; // a child of the history window
    QPointer<TFAcc> acc_;
    QPointer<TFLog> log_;
};
