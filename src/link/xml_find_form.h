#pragma once

#include "link/dialog_parts.h"

#include <QHostAddress>

class QCheckBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QTimer;
class TPbxSearch;

// The search for exchanges, with the login data to use on the one chosen.
class TFXmlFind : public QDialog {
    Q_OBJECT
public:
    enum { mrRetry = LinkDialogs::mrRetry, mrCancel = LinkDialogs::mrCancel };
    TFXmlFind(QWidget* parent, const QHostAddress& target, quint16 port = 48500);
    ~TFXmlFind() override;

    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel *LabelPbxType, *LabelVELDVer, *LabelIP, *LabelUser, *LabelPass, *LabelLine;
    QLineEdit *MaskEditIP, *EditUser, *EditPass, *EditLine;
    QCheckBox* CheckBoxPBX = nullptr;
    QPushButton *ButtonOpen, *ButtonFind, *ButtonCancel;
    QTimer* Timer1 = nullptr;
    TPbxSearch* Search = nullptr;

    void SetLogin(const QString& user, const QString& pass, const QString& line, bool pbxUser);
    void ButtonFindClick();
    void ListBox1Click();

protected:
    void reject() override;

private:
    void ArrangeFields();
    QGridLayout* grid_ = nullptr;
    QHostAddress target_;
    quint16 port_;
};
