#pragma once

#include "terminal/pbx.h"

#include <QString>

#include <functional>
#include <optional>

// The function chooser of a terminal key as data: the Type list (the kinds
// of function the catalogue offers), the Id list of the chosen kind and the
// key code OK gives.
class TKeyChooser {
public:
    struct TType {
        QString text;
        int kind = 0;
        bool operator==(const TType&) const = default;
    };

    // "---", the ports when the catalogue holds one, the terminal functions,
    // the exchange features, then the personal and common short numbers when
    // it holds some. The type of the initial code's kind is selected, and in
    // it the initial code (else the first entry).
    TKeyChooser(const TCodeList& catalogue, int initialCode, const std::function<QString(int)>& languageText);

    const QList<TType>& Types() const { return types_; }
    int TypeIndex() const { return type_; }
    // The entries of the selected kind, each by its long text.
    const TCodeList& Ids() const { return ids_; }
    int IdIndex() const { return id_; }
    // The Id list is shown only while a type other than "---" is selected.
    bool IdsShown() const { return Kind() != 0; }
    int Kind() const { return type_ >= 0 && type_ < types_.size() ? types_[type_].kind : 0; }

    // Fills the Id list with the entries of that type and selects the first.
    void SelectType(int index);
    void SelectId(int index);
    // What OK assigns: 0 for "---", the selected entry's code, nothing when
    // a kind is selected without an entry (the key keeps its function).
    std::optional<int> Result() const;

    // The catalogue text after its second "|", after its only "|", or whole.
    static QString LongText(const QString& text);

private:
    TCodeList catalogue_; // as it was when the chooser opened
    QList<TType> types_;
    TCodeList ids_;
    int type_ = 0;
    int id_ = -1;
};
