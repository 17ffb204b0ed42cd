#pragma once

#include <QObject>
#include <QPointer>

class TFForw;
class TFMain;

// The main form's forwarding dialog: opened from the Set menu for the
// session's line, fed by the exchange's PARAM IL-FORW answers while it is
// shown, its SET written through the terminal.
class TMainForwarding : public QObject {
    Q_OBJECT
public:
    explicit TMainForwarding(TFMain* form);
    ~TMainForwarding() override;

    TFForw* Dialog() const;

private:
    void Open();
    TFMain* form_;
    QPointer<TFForw> dialog_;
    int subscription_ = 0;
};
