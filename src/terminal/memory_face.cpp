#include "terminal/memory_face.h"

#include <QStringList>

TMemoryFace::TMemoryFace(const QStringList& labels) {
    for (const QString& l : labels)
        Labels.insert(l, QString());
}

void TMemoryFace::SetLabelText(const QString& name, const QString& text) {
    auto it = Labels.find(name);
    if (it != Labels.end()) *it = text;
}

void TMemoryFace::SetStateIcon(int index) {
    if (index < 0 || index > 14) ++BadDraws;
    StateIcon = index;
}

void TMemoryFace::DrawKeyLamp(int key, int frame) {
    if (key < 0 || key >= TLampFrames::kKeys || frame < 0 || frame > 2) ++BadDraws;
    KeyLamps[key] = frame;
}

void TMemoryFace::DrawPanelLamp(int entry, int frame) {
    if (entry < 0 || entry >= TLampFrames::kPanelLamps || frame < 0 || frame > 2) ++BadDraws;
}
