#pragma once

#include "face/skin_descriptor.h"
#include "platform/font.h"

#include <QString>

#include <vector>

class TIniFile;

// One line of the "Controls" section: a key image (name begins with "I") or a
// label (name begins with "L"), with the values as the file holds them.
struct TSkinControl {
    QString name; // without the slot suffix
    TImageDescriptor image;
    TLabelDescriptor label;
    TFont font; // labels only

    bool IsImage() const { return name.startsWith(u'I'); }
    bool IsLabel() const { return name.startsWith(u'L'); }
};

// A skin file (".skn" telephone, ".skx" extension module) as data.
struct TSkinFile {
    static constexpr int DefaultType = 2;
    static constexpr int DefaultAlpha = 50;
    static constexpr int DefaultColorKey = int(0xFF00000Fu); // button face

    // "Set"
    int width = 0;
    int height = 0;
    QString background;     // relative to the skins folder
    QString foreground;     // the sprite sheet, a bitmap
    int type = DefaultType; // bit 0 alpha blending, bit 1 colour key
    int alpha = DefaultAlpha;
    int colorKey = DefaultColorKey;
    int keys = 0;
    // "Show": which parts of a person's name the display shows
    bool title = false;
    bool firstName = false;
    bool titleAfter = false;
    // "Controls" in file order, lines of other kinds left out
    std::vector<TSkinControl> controls;
};

// What a save writes besides "Set" and "Show".
struct TSkinSaveParts {
    bool descriptors = false;
    bool fonts = false;
};

// Reads a skin. suffix is the slot's control name suffix ("", "E1" ...): the
// font keys are named after the created controls, which carry it.
TSkinFile ReadSkin(const TIniFile& ini, const QString& suffix);
void WriteSkin(TIniFile& ini, const TSkinFile& skin, const QString& suffix, TSkinSaveParts parts);
