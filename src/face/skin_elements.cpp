#include "face/skin_elements.h"

#include <limits>

namespace {

// Codes come from outside files: adding the offset must not overflow.
int AddCode(int code, qint64 offset) {
    return int(qBound(qint64(std::numeric_limits<int>::min()), code + offset,
                      qint64(std::numeric_limits<int>::max())));
}

} // namespace

void TSkinElements::Build(const TSkinFile& skin, int codeOffset, const QString& suffix) {
    rows_.clear();
    for (const TSkinControl& control : skin.controls) {
        if (rows_.size() >= MaxRows) break;
        TSkinElement row;
        row.control = control;
        row.name = control.name + suffix;
        if (control.IsImage()) {
            row.code = AddCode(control.image.code, codeOffset);
        } else {
            row.code = SkinCode::Label;
            if (!control.label.link.isEmpty()) {
                row.code = SkinCode::LinkedLabel;
                row.linkName = control.label.link + suffix;
                if (const TSkinElement* key = FindByName(row.linkName)) row.code = key->code;
            }
        }
        rows_.push_back(std::move(row));
    }
}

const TSkinElement* TSkinElements::FindByName(const QString& name) const {
    for (const TSkinElement& row : rows_)
        if (row.name == name) return &row;
    return nullptr;
}

const TSkinElement* TSkinElements::FindLinkedLabel(const QString& imageName) const {
    for (const TSkinElement& row : rows_)
        if (row.IsLabel() && !row.linkName.isEmpty() && row.linkName == imageName) return &row;
    return nullptr;
}

const TSkinElement* TSkinElements::FindByCode(int code, QChar kind) const {
    for (const TSkinElement& row : rows_)
        if (!row.name.isEmpty() && row.name.front() == kind && row.code == code) return &row;
    return nullptr;
}

std::vector<TSkinControl> TSkinElements::FileControls(int codeOffset) const {
    std::vector<TSkinControl> out;
    out.reserve(rows_.size());
    for (const TSkinElement& row : rows_) {
        TSkinControl control = row.control;
        if (control.IsImage()) control.image.code = AddCode(row.code, -qint64(codeOffset));
        out.push_back(std::move(control));
    }
    return out;
}

bool SkinSaveNeeded(const QString& skinName, bool destroyControls, const TSkinEditFlags& flags) {
    if (skinName.isEmpty()) return false;
    return destroyControls || flags.modify || flags.modifyFont || flags.modifyFce;
}

TSkinSaveParts SkinSaveParts(const TSkinEditFlags& flags, bool fileIsNew) {
    return {flags.modify || flags.modifyFce || fileIsNew, flags.modifyFont || fileIsNew};
}
