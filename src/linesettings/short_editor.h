#pragma once

#include "linesettings/short_entry.h"

// The rules of the entry dialog: the call type choices, whether the entry
// may be edited here, and the entry that OK stores.
class TShortEditor {
public:
    static constexpr int kMaxText = 16;
    static constexpr int kMaxNumber = 62;

    // trunks: the exchange's short number trunks (TPBX::ShortTrunks).
    TShortEditor(TShortKind kind, const TShortEntry& entry, const TPBX& pbx);

    TShortKind Kind() const { return kind_; }
    const TShortEntry& Entry() const { return entry_; }
    // Language text of the dialog's caption.
    int CaptionText() const { return kind_ == TShortKind::Personal ? 3200 : 3201; }
    const TCodeList& Choices() const { return choices_; }
    // The choice of the entry's call type, else the first.
    int ChoiceIndex() const;
    // An entry that goes through a given trunk is only shown.
    bool ReadOnly() const;
    // What OK stores: text and number as edited (cut to their lengths, the
    // number to dial characters), the flags as they were, the chosen type
    // (the first choice's when none is chosen).
    TShortEntry Result(const QString& text, const QString& number, int choice) const;

private:
    TShortKind kind_;
    TShortEntry entry_;
    TCodeList choices_;
};
