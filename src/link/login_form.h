#pragma once

#include "link/dialog_parts.h"

class QCheckBox;
class QGridLayout;
class QLabel;

// The login data: user, password, line, user type; shows the server.
class TFLogin : public QDialog {
    Q_OBJECT
public:
    explicit TFLogin(QWidget* parent = nullptr);

    QLabel *LabelUser, *LabelPass, *LabelLine, *LabelAttr, *LabelServer;
    QLineEdit *EditUser, *EditPass, *EditLine, *EditAttr, *EditServer;
    QPushButton *ButtonAttr, *ButtonServer, *BitBtnOk, *BitBtnCanc;
    QCheckBox* CheckBoxPBX = nullptr;
    QCheckBox* CheckBoxAutoLogin = nullptr;

    // Fills the fields; the focus goes to the password when a user is there.
    void SetLogin(const QString& user, const QString& pass, const QString& line, bool pbxUser,
                  const QString& attr, bool autoLogin, const QString& server);
    // ButtonServer ends the dialog without a login: the link settings follow.
    bool ServerChosen = false;

    // The order of the fields follows the user type.
    void ArrangeFields();
    void ButtonAttrClick();

private:
    QGridLayout* grid_ = nullptr;
};

// The wanted attributes as three check boxes.
class TFLogAtt : public QDialog {
    Q_OBJECT
public:
    explicit TFLogAtt(const QString& list, QWidget* parent = nullptr);
    QCheckBox *CheckBoxSTS, *CheckBoxCTI, *CheckBoxCMD;
    QString List() const;
};
