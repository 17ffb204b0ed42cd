#pragma once

#include "terminal/lamp_frames.h"
#include "terminal/phone_face.h"

#include <QHash>
#include <QString>

// A phone face kept in memory: the labels it was made with, the frames drawn
// into the key lamps, and a count of draws that named no element it has.
class TMemoryFace : public TPhoneFace, public TLampSink {
public:
    explicit TMemoryFace(const QStringList& labels = {});

    QHash<QString, QString> Labels;
    QHash<int, int> KeyLamps;
    int StateIcon = -1;
    int BadDraws = 0; // lamp or icon out of range

    bool HasElement(const QString& name) const override { return Labels.contains(name); }
    QString LabelText(const QString& name) const override { return Labels.value(name); }
    void SetLabelText(const QString& name, const QString& text) override;
    void SetImageFrame(const QString&, int) override {}
    void SetImageVisible(const QString&, bool) override {}
    void SetStateIcon(int index) override;
    void SetTrayLabelText(const QString&, const QString&) override {}
    void DrawKeyLamp(int key, int frame) override;
    void DrawPanelLamp(int entry, int frame) override;
};
