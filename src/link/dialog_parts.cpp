#include "link/dialog_parts.h"

#include <QRegularExpressionValidator>

namespace LinkDialogs {
QLineEdit* AddressEdit(QWidget* parent, const char* name) {
    auto* edit = Named<QLineEdit>(parent, name);
    // IPv4, IPv6 (with a zone) or a host name.
    edit->setMaxLength(255);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9.:%_\\- ]{0,255}")), edit));
    return edit;
}
} // namespace LinkDialogs
