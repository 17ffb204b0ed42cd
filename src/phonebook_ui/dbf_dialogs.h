#pragma once

#include "phonebook/phone_book.h"

#include <QDialog>
#include <QList>
#include <QPair>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TDBGridEx;
class TDbfNavigator;
class TFDbf;

// Edits bound to fields of a data set's current (or pending) record.
class TFieldBinding {
public:
    void Bind(QWidget* edit, const QString& field) { edits_.append({edit, field}); }
    void Load(const TDbfDataSet& ds) const;
    void Store(TDbfDataSet& ds) const;

private:
    QList<QPair<QWidget*, QString>> edits_;
};

// The dialogs' common frame: OK and Cancel, window-modal, freed when closed.
class TDbfDialog : public QDialog {
    Q_OBJECT
public:
    TDbfDialog(QWidget* parent, const char* name, int tag, const QString& caption);
    QPushButton *BitBtnOK, *BitBtnCancel;

protected:
    // The dialog's rows above the buttons; call once the controls are made.
    void Finish(QLayout* content);
};

class TFDbfNum : public TDbfDialog {
    Q_OBJECT
public:
    explicit TFDbfNum(QWidget* parent);
    QGroupBox* RadioGroupType;
    QRadioButton* Items[4];
    QLineEdit* EditNum;
    // "T", "M", "F", "L" for the items 0 to 3; anything else reads as "T".
    void Load(const TDbfDataSet& nums);
    void Store(TDbfDataSet& nums) const;
};

class TFDbfContact : public TDbfDialog {
    Q_OBJECT
public:
    explicit TFDbfContact(QWidget* parent);
    QLineEdit* DBEditSubject;
    QPlainTextEdit* DBMemo1;
    QCheckBox* DBCheckBoxChecked;
    TFieldBinding Fields;
};

class TFDbfFind : public TDbfDialog {
    Q_OBJECT
public:
    // firms: the name box speaks of firm names (else of representatives').
    TFDbfFind(QWidget* parent, bool firms);
    QLineEdit* Edit1;
    QCheckBox *CheckBoxCase, *CheckBoxName;
    QLabel* LabelResult; // says when what was typed is not found
};

// A firm or representative with the inner grids of what belongs to it.
class TFDbfRecord : public TDbfDialog {
    Q_OBJECT
public:
    TFDbfRecord(TFDbf* owner, const char* name, int tag, const QString& caption);
    ~TFDbfRecord() override;
    TFieldBinding Fields;

protected:
    // An inner grid with its navigator running the window's actions; its
    // column layout in the Cfgs file cfg.
    void AddInnerGrid(QLayout* layout, int grid, const char* name, const char* cfg, bool enabled);
    TFDbf* owner_;

private:
    struct TInner {
        TDBGridEx* grid;
        QString cfg;
    };
    QList<TInner> inner_;
};

class TFDbfFirm : public TFDbfRecord {
    Q_OBJECT
public:
    // existing: an existing firm (the inner grids show its records).
    TFDbfFirm(TFDbf* owner, bool existing);
    QLineEdit *DBEditName, *DBEditStreet, *DBEditCity, *DBEditZip, *DBEditState, *DBEditIco, *DBEditDic,
        *DBEditEmail, *DBEditWww;
    QPlainTextEdit* DBMemo;
    QCheckBox *DBCheckBoxDealer, *DBCheckBoxSupplier, *DBCheckBoxCustomer;
};

class TFDbfRepre : public TFDbfRecord {
    Q_OBJECT
public:
    TFDbfRepre(TFDbf* owner, bool existing, const QString& firmName);
    QLabel* LabelFirm;
    QLineEdit *DBEditTitle, *DBEditName, *DBEditSurname, *DBEditTitul, *DBEditFce, *DBEditEmail;
    QCheckBox* DBCheckBoxMuz;
    QPlainTextEdit* DBMemo;
    QPushButton *BitBtnDial, *BitBtnHang;
};

// Whom a number is given to: a firm or one of its representatives.
class TFDbfFR : public TDbfDialog {
    Q_OBJECT
public:
    explicit TFDbfFR(TFDbf* owner);
    QRadioButton *RadioFirm, *RadioRepre;
    QGroupBox* RadioGroup1;
    QComboBox *DBLookupComboBoxFirm, *DBLookupComboBoxRepre;
    QPushButton *BitBtnFirm, *BitBtnRepre;
    // OK is enabled only while the chosen kind's combo shows a text.
    void UpdateOk();
    void ShowCurrent();

private:
    TFDbf* owner_;
};
