#pragma once

#include "queues/queue_forms.h"

#include <QObject>
#include <QPointer>

class TFMain;
class TQueues;

// The main form's side of the queues: the fronts, helds and parks windows
// made and freed with the session, and the menu items and tool buttons that
// show and hide them.
class TMainQueues : public QObject {
    Q_OBJECT
public:
    explicit TMainQueues(TFMain* form);
    ~TMainQueues() override;

    // At session opening: the lists, then (Open first when it was not) the
    // windows in the order fronts, helds, parks; the windows show the lists as they are.
    void Open();
    void CreateWindows();
    void DestroyWindows();

    TQueues* Queues() const { return queues_; }
    TFFront* Fronts() const { return fronts_; }
    TFHold* Helds() const { return helds_; }
    TFPark* Parks() const { return parks_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Toggle(TFQueue* window);
    TFMain* form_;
    TQueues* queues_ = nullptr;
    QPointer<TFFront> fronts_;
    QPointer<TFHold> helds_;
    QPointer<TFPark> parks_;
};
