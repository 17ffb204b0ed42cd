#pragma once

#include "linesettings/sys_setup.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

// The telephone's volumes and tones ("SYS Setup"): key click, four volume
// sliders and the ring tones of nine call kinds, shown from the line's
// settings and shown again when the exchange reports them. Window-modal; OK
// tells Write with the controls' values and closes when they were written.
class TFSYSSetup : public QDialog {
    Q_OBJECT
public:
    explicit TFSYSSetup(QWidget* parent);
    ~TFSYSSetup() override;

    // The line's settings as they are now.
    void ShowValues(const TLine& line);
    TSysSetupValues Values() const;
    // The values could not be written: why, in the dialog.
    void ShowRefusal(const QString& text);

    QCheckBox* CheckBoxKeyClick;
    QLabel *LabelLCDContrast, *LabelHandsfreeVolume, *LabelRingVolume, *LabelEarphoneVolume, *LabelStatus;
    QSlider *TrackBarLCDContrast, *TrackBarHandsfreeVolume, *TrackBarRingVolume, *TrackBarEarphoneVolume;
    std::array<QLabel*, TLine::kToneCount> LabelTypZvon{};
    std::array<QComboBox*, TLine::kToneCount> ComboBoxTypZvon{};
    QPushButton *BitBtnOK, *BitBtnCancel;

signals:
    // OK: the dialog closes when the handler accepts the values.
    void Write(const TSysSetupValues& values, bool& written);
};
