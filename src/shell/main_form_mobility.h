#pragma once

#include <QObject>
#include <QPointer>

class TFME;
class TFMain;

// The main form's mobility extension dialog: opened from the Set menu for
// the session's line, fed by the exchange's ME answers while it is shown, its
// SET written through the terminal and its number history kept in the line's
// settings.
class TMainMobility : public QObject {
    Q_OBJECT
public:
    explicit TMainMobility(TFMain* form);
    ~TMainMobility() override;

    TFME* Dialog() const;

private:
    void Open();
    TFMain* form_;
    QPointer<TFME> dialog_;
    int subscription_ = 0;
};
