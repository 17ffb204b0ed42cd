#pragma once

#include "link/dialog_parts.h"

class QCheckBox;
class QLabel;
class QTabWidget;

// Link settings: trace options, line ends, LIVE display, and the address.
class TFXmlSet : public QDialog {
    Q_OBJECT
public:
    explicit TFXmlSet(QWidget* parent = nullptr);
    QTabWidget* PageControl1 = nullptr;
    QWidget *TabSheetTrace, *TabSheetTerminal, *TabSheetTCP;
    QCheckBox *CheckBoxTrace, *CheckBoxTraceErase, *CheckBoxTerminal, *CheckBoxLIVE;
    QLabel *LabelIP, *LabelWarn;
    QLineEdit* MaskEditIP = nullptr;
    QPushButton *BitBtnOk, *BitBtnCanc;
    // While a session is open the address cannot change.
    void SetAddressLocked(bool locked);
};
