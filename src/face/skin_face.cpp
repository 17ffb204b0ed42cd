#include "face/skin_face.h"

#include "face/label_text.h"
#include "face/skin_elements.h"
#include "face/skin_set.h"
#include "face/skin_widgets.h"
#include "terminal/state_icons.h"

bool TSkinFace::HasElement(const QString& name) const {
    return skins_.Control(name) != nullptr;
}

QString TSkinFace::LabelText(const QString& name) const {
    auto* label = qobject_cast<QLabel*>(skins_.Control(name));
    return label ? label->text() : QString();
}

void TSkinFace::SetLabelText(const QString& name, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(skins_.Control(name))) label->setText(text);
}

void TSkinFace::SetImageFrame(const QString& name, int frame) {
    if (auto* image = qobject_cast<TSkinImage*>(skins_.Control(name))) image->ShowFrame(frame);
}

void TSkinFace::SetImageVisible(const QString& name, bool visible) {
    if (QWidget* c = skins_.Control(name)) c->setVisible(visible);
}

void TSkinFace::SetStateIcon(int index) {
    static const QList<QImage> twoColour = StateIcons::List(false);
    static const QList<QImage> oneColour = StateIcons::List(true);
    skins_.Slot(0)->ShowListPicture(QStringLiteral("ImageSTAT"), SingleColourIcons ? oneColour : twoColour,
                                    index);
}

void TSkinFace::SetTrayLabelText(const QString& name, const QString& text) {
    if (TrayLabelText) TrayLabelText(name, text);
}

QString TSkinLampSink::PanelLampName(int entry) {
    static const char* const kNames[8] = {"ImageLEDCONF", "ImageLEDHOLD", "ImageLEDTRF",  "ImageLEDREDIAL",
                                          nullptr,        "ImageLEDSPK",  "ImageLEDMUTE", "ImageLEDDND"};
    if (entry < 0 || entry >= 8 || !kNames[entry]) return QString();
    return QLatin1String(kNames[entry]);
}

void TSkinLampSink::DrawKeyLamp(int key, int frame) {
    skins_.SetLampFrame(SkinCode::FirstKeyLamp + key, frame);
}

void TSkinLampSink::DrawPanelLamp(int entry, int frame) {
    const QString name = PanelLampName(entry);
    if (name.isEmpty()) return;
    if (auto* image = qobject_cast<TSkinImage*>(skins_.Slot(0)->Control(name))) image->ShowFrame(frame);
}
