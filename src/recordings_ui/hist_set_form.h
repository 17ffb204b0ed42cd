#pragma once

#include "recordings/recording_settings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The recordings settings: whether recordings are shown, the folders of the
// WAV and index files and the recorder's date subfolders. Window-modal; on OK
// Settings() holds what was confirmed.
class TFHistSet : public QDialog {
    Q_OBJECT
public:
    TFHistSet(QWidget* parent, const TRecordingSettings& settings);

    const TRecordingSettings& Settings() const { return settings_; }

    QCheckBox* CheckBoxUseWav;
    QLabel *Label3, *Label1;
    QLineEdit *EditTxtPath, *EditWavPath;
    QCheckBox* CheckBoxDir;
    QComboBox* ComboBoxDir;
    QPushButton *BitBtnOk, *BitBtnCanc;

private:
    void UseWavChanged();
    void Confirm();

    TRecordingSettings settings_;
};
