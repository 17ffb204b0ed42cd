#pragma once

#include "face/key_chooser.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

// The function chooser of a terminal key ("Select key"): the kind of
// function and the function. Window-modal; OK with a function tells Chosen,
// Cancel, closing, or OK without a function tells nothing.
class TFGetButton : public QDialog {
    Q_OBJECT
public:
    TFGetButton(QWidget* parent, const TCodeList& catalogue, int initialCode);
    ~TFGetButton() override;

    QComboBox* ComboBoxType;
    QComboBox* ComboBoxId;
    QLabel* LabelType;
    QLabel* LabelId;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    const TKeyChooser& Chooser() const { return *chooser_; }

signals:
    void Chosen(int keyCode);

private:
    void ShowIds();
    std::unique_ptr<TKeyChooser> chooser_;
};
