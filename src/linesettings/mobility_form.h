#pragma once

#include "linesettings/mobility.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The mobility extension dialog ("ME"): text, number with the line's number
// history, the SMS options and the day and night modes, filled by the
// exchange's answer; a line without the feature gets only the notice.
// Window-modal; OK tells Send with the SET and the history to keep, then
// closes.
class TFME : public QDialog {
    Q_OBJECT
public:
    TFME(QWidget* parent, int handle, const QString& history);
    ~TFME() override;

    const TMobility& Model() const { return model_; }
    TRequest GetRequest() const { return model_.GetRequest(handle_); }
    // An ME element's act and values.
    void ShowMobility(const QString& act, const TMeValues& values);
    // The choice as the controls hold it.
    TMeChoice Choice() const;

    QLabel *LabelText, *LabelNum, *LabelDay, *LabelNight, *LabelInfo;
    QLineEdit *EditText, *EditNum;
    QComboBox *ComboBoxNum, *ComboBoxDay, *ComboBoxNight;
    QCheckBox *CheckBoxPassword, *CheckBoxSMS, *CheckBoxSMSMEacc, *CheckBoxSMSMEnoacc, *CheckBoxSMSnoacc;
    QToolButton* BitBtnDelNum;
    QPushButton *BitBtnOK, *BitBtnCancel;

signals:
    void Send(const TRequest& request, const QString& history);

private:
    void FillNumbers(const QString& current);
    void UpdateEnabling();
    void ShowNotice();
    void DeleteNumber();
    void Ok();
    TMobility model_;
    TMeHistory history_;
    int handle_;
};
