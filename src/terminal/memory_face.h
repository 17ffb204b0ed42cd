#pragma once

#include "terminal/lamp_frames.h"
#include "terminal/phone_face.h"
#include "terminal/request.h"
#include "terminal/terminal_host.h"

#include <QHash>
#include <QList>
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

// A terminal host kept in memory: the requests sent and the key labels.
class TMemoryHost : public TTerminalHost {
public:
    QList<TRequest> Sent;
    QHash<int, QString> KeyLabels;
    bool Accept = true; // what SendRequest answers

    bool SendRequest(const TRequest& request) override {
        Sent << request;
        return Accept;
    }
    void SetKeyLabel(int key, const QString& text) override { KeyLabels[key] = text; }
    QString PhoneBookName(const QString&, const QString& def, const QString&) override { return def; }
};
