#pragma once

#include "linesettings/short_entry.h"

#include <QValidator>

// Whatever reaches a field, typed or pasted, keeps only what the filter lets
// through; the cursor stays behind the same kept characters.
class TFilterValidator final : public QValidator {
public:
    using TFilter = QString (*)(const QString&);
    TFilterValidator(TFilter filter, QObject* parent) : QValidator(parent), filter_(filter) {}
    State validate(QString& input, int& pos) const override {
        const QString before = input.left(pos);
        input = filter_(input);
        pos = int(filter_(before).size());
        return Acceptable;
    }

private:
    TFilter filter_;
};

// A number field's validator: dial characters only.
inline TFilterValidator* DialValidator(QObject* parent) {
    return new TFilterValidator(&ShortNumbers::DialText, parent);
}
