#pragma once

#include "linesettings/forwarding.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The forwarding dialog ("Forwarding"): the four targets, the baby call and
// the outside number, filled by the exchange's answer. Window-modal; OK tells
// Send with the SET when there is one to send, then closes.
class TFForw : public QDialog {
    Q_OBJECT
public:
    TFForw(QWidget* parent, const TPBX& pbx, int handle);
    ~TFForw() override;

    const TForwarding& Model() const { return model_; }
    TRequest GetRequest() const { return model_.GetRequest(handle_); }
    // A PARAM IL-FORW element's act and values.
    void ShowForwarding(const QString& act, const TForwardValues& values);

    QLabel *LabelAlways, *LabelFollowMe, *LabelBusy, *LabelNoAnswer, *LabelBabyCall, *LabelVTS;
    QComboBox *ComboBoxAlways, *ComboBoxFollowMe, *ComboBoxBusy, *ComboBoxNoAnswer;
    QLineEdit *EditBabyCall, *EditVTS;
    QPushButton *BitBtnOK, *BitBtn2;

signals:
    void Send(const TRequest& request);

private:
    QComboBox* Combo(TForwardKind kind) const;
    void FillCombos();
    void Ok();
    TForwarding model_;
    int handle_;
};
