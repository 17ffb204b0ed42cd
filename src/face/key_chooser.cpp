#include "face/key_chooser.h"

#include <algorithm>

namespace {

int KindOf(int code) {
    return (code >> 8) & 0xFF;
}

} // namespace

TKeyChooser::TKeyChooser(const TCodeList& catalogue, int initialCode,
                         const std::function<QString(int)>& languageText)
    : catalogue_(catalogue) {
    auto text = [&](int n) { return languageText ? languageText(n) : QString(); };
    auto holds = [&](int kind) {
        return std::any_of(catalogue.begin(), catalogue.end(),
                           [kind](const TNamedCode& e) { return KindOf(e.Code) == kind; });
    };
    types_ << TType{QStringLiteral("---"), KeyKind::None};
    if (holds(KeyKind::Dss)) types_ << TType{text(1050), KeyKind::Dss};
    types_ << TType{text(1051), KeyKind::Function} << TType{text(1054), KeyKind::Feature};
    if (holds(KeyKind::Personal)) types_ << TType{text(1052), KeyKind::Personal};
    if (holds(KeyKind::Common)) types_ << TType{text(1053), KeyKind::Common};
    const int kind = KindOf(initialCode);
    const auto it =
        std::find_if(types_.begin(), types_.end(), [kind](const TType& t) { return t.kind == kind; });
    SelectType(it == types_.end() ? 0 : int(it - types_.begin()));
    for (int i = 0; i < ids_.size(); ++i)
        if (ids_[i].Code == initialCode) id_ = i;
}

void TKeyChooser::SelectType(int index) {
    if (index < 0 || index >= types_.size()) return;
    type_ = index;
    ids_.clear();
    id_ = -1;
    const int kind = Kind();
    if (kind == KeyKind::None) return;
    for (const TNamedCode& entry : catalogue_)
        if (KindOf(entry.Code) == kind) ids_.append({LongText(entry.Text), entry.Code});
    if (!ids_.isEmpty()) id_ = 0;
}

void TKeyChooser::SelectId(int index) {
    if (index >= 0 && index < ids_.size()) id_ = index;
}

std::optional<int> TKeyChooser::Result() const {
    if (Kind() == KeyKind::None) return 0;
    if (id_ < 0 || id_ >= ids_.size()) return std::nullopt;
    return ids_[id_].Code;
}

QString TKeyChooser::LongText(const QString& text) {
    const qsizetype first = text.indexOf(u'|');
    if (first < 0) return text;
    const qsizetype second = text.indexOf(u'|', first + 1);
    return text.mid((second < 0 ? first : second) + 1);
}
