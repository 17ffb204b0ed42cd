#include "linesettings/short_editor.h"

namespace {

bool IsTrunkType(int callType) {
    return callType != TPBX::kChoiceInternal && callType != TPBX::kChoiceAutomatic &&
           callType != TPBX::kChoiceNone;
}

} // namespace

TShortEditor::TShortEditor(TShortKind kind, const TShortEntry& entry, const TPBX& pbx)
    : kind_(kind), entry_(entry) {
    pbx.FillTrunkChoices(choices_, false, IsTrunkType(entry.CallType));
}

int TShortEditor::ChoiceIndex() const {
    for (int i = 0; i < choices_.size(); ++i)
        if (choices_[i].Code == entry_.CallType) return i;
    return 0;
}

bool TShortEditor::ReadOnly() const {
    return IsTrunkType(entry_.CallType);
}

TShortEntry TShortEditor::Result(const QString& text, const QString& number, int choice) const {
    TShortEntry e = entry_;
    e.Text = text.left(kMaxText);
    e.Number = ShortNumbers::DialText(number).left(kMaxNumber);
    e.CallType = choices_.value(choice >= 0 && choice < choices_.size() ? choice : 0).Code;
    return e;
}
