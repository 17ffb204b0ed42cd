#include "link/dialog_parts.h"

#include <QRegularExpressionValidator>

namespace LinkDialogs {
QLineEdit* AddressEdit(QWidget* parent, const char* name) {
    auto* edit = Named<QLineEdit>(parent, name);
    edit->setMaxLength(15);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9. ]{0,15}")), edit));
    return edit;
}
} // namespace LinkDialogs
