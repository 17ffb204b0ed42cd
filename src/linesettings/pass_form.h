#pragma once

#include "linesettings/password_change.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The line's password dialog: old, new and confirmed password, all masked.
// OK sends the change and keeps the dialog open until the exchange answers,
// then says whether it took the new password. Window-modal.
class TFPass : public QDialog {
    Q_OBJECT
public:
    TFPass(QWidget* parent, TSession& session);
    ~TFPass() override;

    QLabel *LabelOldPass, *LabelPass, *LabelConfirm, *LabelStatus;
    QLineEdit *EditOldPass, *EditPass, *EditConfirm;
    QPushButton *BitBtnOk, *BitBtnCancel;
    TPasswordChange Change;

private:
    void EditsChanged();
    void SendChange();
    void Finished(TPasswordChange::TResult result, const QByteArray& ret);
};
