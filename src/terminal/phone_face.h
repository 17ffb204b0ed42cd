#pragma once

#include <QString>

// The named elements of the phone face that the call display writes. An
// element that the skin lacks is skipped silently by the implementation.
class TPhoneFace {
public:
    virtual ~TPhoneFace() = default;
    virtual bool HasElement(const QString& name) const = 0;
    virtual QString LabelText(const QString& name) const = 0;
    virtual void SetLabelText(const QString& name, const QString& text) = 0;
    virtual void SetImageFrame(const QString& name, int frame) = 0;
    virtual void SetImageVisible(const QString& name, bool visible) = 0;
    // ImageSTAT: picture `index` of the state icon list.
    virtual void SetStateIcon(int index) = 0;
    // The tray popup's labels (LabelDisp, LabelStat, LabelDest) while it exists.
    virtual void SetTrayLabelText(const QString& name, const QString& text) = 0;
};
