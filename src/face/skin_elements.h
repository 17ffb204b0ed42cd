#pragma once

#include "face/skin_file.h"

#include <QString>

#include <vector>

// Action codes a skin gives its controls.
namespace SkinCode {
inline constexpr int Label = 900;       // a label without a link
inline constexpr int LinkedLabel = 901; // a label whose link names no earlier key image
inline constexpr int FirstTerminalKey = 600;
inline constexpr int LastTerminalKey = 711;
inline constexpr int FirstKeyLamp = 1000; // + terminal key index
} // namespace SkinCode

// One row of a slot's element table: a control read from the skin file, the
// name it is created under and the action code it carries.
struct TSkinElement {
    TSkinControl control; // as in the file; image.code is the file code
    QString name;         // control name with the slot suffix
    int code = 0;         // action code (the control's Tag)
    QString linkName;     // labels: the link plus the slot suffix, "" without a link

    bool IsImage() const { return control.IsImage(); }
    bool IsLabel() const { return control.IsLabel(); }
};

// The element table of one skin slot. Lookups are linear, first match wins.
class TSkinElements {
public:
    static constexpr int MaxRows = 700; // further "Controls" lines are ignored

    // Key images get file code + codeOffset; a label takes the code of the key
    // image its link names, when that image came earlier in the file.
    void Build(const TSkinFile& skin, int codeOffset, const QString& suffix);
    void Clear() { rows_.clear(); }

    std::vector<TSkinElement>& Rows() { return rows_; }
    const std::vector<TSkinElement>& Rows() const { return rows_; }

    // Exact, case-sensitive control name (with suffix).
    const TSkinElement* FindByName(const QString& name) const;
    // The first label linked to the key image of that name (with suffix).
    const TSkinElement* FindLinkedLabel(const QString& imageName) const;
    // The first key image (kind 'I') or label ('L') with that action code.
    const TSkinElement* FindByCode(int code, QChar kind) const;

    // The rows as file lines, codes less the slot's offset. The face brings the
    // rows up to date first (positions, codes, fonts) as its edit flags say.
    std::vector<TSkinControl> FileControls(int codeOffset) const;

private:
    std::vector<TSkinElement> rows_;
};

// The edit flags of the face and whether a save finds a new file.
struct TSkinEditFlags {
    bool modify = false;     // positions
    bool modifyFont = false; // label fonts
    bool modifyFce = false;  // key functions
};

// Whether a slot showing skinName writes its file when saved.
bool SkinSaveNeeded(const QString& skinName, bool destroyControls, const TSkinEditFlags& flags);
TSkinSaveParts SkinSaveParts(const TSkinEditFlags& flags, bool fileIsNew);
