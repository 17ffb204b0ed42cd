#pragma once

#include "shell/settings_rules.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TKeyCapture;
class TSoundPlayer;

// The application settings dialog: shows the values of a TSettingsRules and
// hands it every change; the caller reads Values() when it ends with OK.
class TFSet : public QDialog {
    Q_OBJECT
public:
    // menuLines: the captions of the Set submenu's items after the first, in
    // the order of TMainSettings::MenuEnabled. reserved: keys the hot keys may
    // not take.
    TFSet(const TSettingsEdit& values, const QStringList& menuLines, const QList<TReservedKey>& reserved,
          QWidget* parent = nullptr);
    ~TFSet() override;

    const TSettingsEdit& Values() const { return rules_.Values(); }
    const TSettingsRules& Rules() const { return rules_; }

    // The hot-key fields in page order, with the index of their key in TMainSettings::KeyPad.
    static constexpr int kHotKeyCount = 10;
    static const int kHotKeyIndex[kHotKeyCount];

    QTabWidget* PageControl1;
    QWidget *TabSheetContact, *TabSheetPhone, *TabSheetKeys, *TabSheetSounds, *TabSheetSkins, *TabSheetTariff,
        *TabSheetMenu;
    // Window behaviour and the phone book
    QCheckBox *CheckBoxRing, *CheckBoxRelax, *CheckBoxDest, *CheckBoxNoRelax, *CheckBoxDBF;
    QGroupBox* RadioGroupWay;
    std::array<QRadioButton*, 4> RadioGroupWayItems;
    QWidget* Panel1;
    QRadioButton *RadioButtonDbfContact, *RadioButtonDbfNum, *RadioButtonDbfNote;
    // Phone
    QLabel* LabelToVTS;
    QLineEdit* EditToVTS;
    QGroupBox* GroupBoxHandset;
    QRadioButton *RadioButtonDouble, *RadioButtonClick;
    // Keys
    std::array<QLabel*, kHotKeyCount / 2> HotKeyLabels;
    std::array<TKeyCapture*, kHotKeyCount> HotKeys;
    // The name of the hot key with this index of TMainSettings::KeyPad, for messages.
    QString KeyName(int index) const;
    // Sounds (the ring sound is kept and not shown)
    std::array<QLabel*, TSettingsEdit::SoundCount> SoundLabels;
    std::array<QLineEdit*, TSettingsEdit::SoundCount> SoundEdits;
    std::array<QToolButton*, TSettingsEdit::SoundCount> SoundPlay;
    // Skins
    QCheckBox *CheckBoxSkinPos, *CheckBoxSkinFont, *CheckBoxSkinFce, *CheckBoxOnklyDisplay;
    // Tariff
    QCheckBox* CheckBoxTar;
    QLabel *LabelTar, *LabelDelim;
    QLineEdit *EditTar, *EditDelim;
    // Menu
    QGroupBox* GroupBoxMenu;
    QListWidget* CheckListBox1;
    // The desktop: the selection's hot key, the company directory (settings_form_desktop.cpp)
    QWidget* TabSheetDesktop;
    QGroupBox *GroupBoxSelection, *GroupBoxDirectory;
    QLabel *LabelSelectionKey, *LabelSelectionState;
    TKeyCapture* HotKeySelection;
    QLineEdit *EditDirUri, *EditDirBase, *EditDirFilter, *EditDirNumber, *EditDirName, *EditDirBindDn,
        *EditDirPass;
    QDialogButtonBox* ButtonBox;
    QPushButton *BitBtnOk, *BitBtnCanc;

private:
    void BuildContact();
    void BuildPhone();
    void BuildKeys();
    void BuildSounds();
    void BuildSkins();
    void BuildTariff();
    void BuildMenu(const QStringList& menuLines);
    void BuildDesktop();
    void ConnectDesktop();
    void ShowDesktop();
    void Connect();
    // Shows the rules' values and what they allow.
    void Show();
    void HotKeyPressed(int field, int code);

    TSettingsRules rules_;
    TSoundPlayer* sound_;
    bool showing_ = false; // the controls are being set from the rules
};
