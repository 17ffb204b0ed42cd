#pragma once

#include "linesettings/short_editor.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The entry dialog of a short number ("Personal Setup"): text, number and
// call type. Window-modal; OK tells Stored with the entry as edited, Cancel
// tells nothing. An entry through a given trunk is only shown.
class TFPerSet : public QDialog {
    Q_OBJECT
public:
    TFPerSet(QWidget* parent, const TShortEditor& editor);
    ~TFPerSet() override;

    QLabel *LabelText, *LabelNum, *LabelCT;
    QLineEdit *EditText, *EditNum;
    QComboBox* ComboBoxCT;
    // Never shown: the flags keep their values.
    QCheckBox *CheckBoxBC0, *CheckBoxBC1, *CheckBoxFSH, *CheckBoxLSH;
    QPushButton *BitBtnOK, *BitBtn2;

signals:
    void Stored(const TShortEntry& entry);

private:
    TShortEditor editor_;
};
