#pragma once

#include "terminal/lamp_frames.h"
#include "terminal/phone_face.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

// The named elements and key lamps of the main form's placeholder face, used
// until skins are loaded: LabelDISP, LabelSTAT, LabelKEYS, LabelTAR,
// LabelDEST, ImageSTAT, ImageHAND and a strip with the lamps of the first
// keys. Elements it lacks are skipped silently.
class TPlaceholderFace final : public TPhoneFace, public TLampSink {
public:
    static constexpr int kLamps = 16;

    // face: the main form's face widget, holding LabelDISP and LabelSTAT.
    explicit TPlaceholderFace(QWidget* face);

    bool HasElement(const QString& name) const override;
    QString LabelText(const QString& name) const override;
    void SetLabelText(const QString& name, const QString& text) override;
    void SetImageFrame(const QString& name, int frame) override;
    void SetImageVisible(const QString& name, bool visible) override;
    void SetStateIcon(int index) override;
    void SetTrayLabelText(const QString&, const QString&) override {}

    void DrawKeyLamp(int key, int frame) override;
    void DrawPanelLamp(int, int) override {}

    void SetKeyLabel(int key, const QString& text);
    // The state icons of the single-colour list (terminal type 4).
    void SetSecondIconList(bool second);

    // For tests and the benchmark: what was drawn.
    int StateIcon() const { return stateIcon_; }
    int KeyLampFrame(int key) const;
    int LampDraws() const { return lampDraws_; }

private:
    QLabel* Label(const QString& name) const;
    QPointer<QWidget> face_;
    QHash<QString, QPointer<QLabel>> labels_;
    QPointer<QLabel> lamps_[kLamps];
    int frames_[kLamps];
    QPixmap pictures_[3];
    QList<QPixmap> icons_[2];
    int stateIcon_ = -1;
    bool secondList_ = false;
    int lampDraws_ = 0;
};
