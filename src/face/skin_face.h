#pragma once

#include "terminal/lamp_frames.h"
#include "terminal/phone_face.h"

#include <functional>

class TSkinSet;

// The call display over the skin slots: named elements of slot 0 first, then
// of the modules.
class TSkinFace : public TPhoneFace {
public:
    explicit TSkinFace(TSkinSet& skins) : skins_(skins) {}
    bool HasElement(const QString& name) const override;
    QString LabelText(const QString& name) const override;
    void SetLabelText(const QString& name, const QString& text) override;
    void SetImageFrame(const QString& name, int frame) override;
    void SetImageVisible(const QString& name, bool visible) override;
    void SetStateIcon(int index) override;
    void SetTrayLabelText(const QString& name, const QString& text) override;

    // The icons of the single-colour terminals (all but types 0 and 3).
    bool SingleColourIcons = false;
    // Where the tray popup's labels go while it exists.
    std::function<void(const QString&, const QString&)> TrayLabelText;

private:
    TSkinSet& skins_;
};

// Lamp frames into the skin's lamp images: key lamps through the frame cache
// of the action codes, panel lamps by name every time.
class TSkinLampSink : public TLampSink {
public:
    explicit TSkinLampSink(TSkinSet& skins) : skins_(skins) {}
    void DrawKeyLamp(int key, int frame) override;
    void DrawPanelLamp(int entry, int frame) override;
    static QString PanelLampName(int entry); // "" for entry 4 and out of range

private:
    TSkinSet& skins_;
};
