#include "terminal/request.h"

TRequest& TRequest::Add(const QString& name, const QString& value) {
    Attributes.append({name, value});
    return *this;
}

TRequest& TRequest::Add(const QString& name, int value) {
    return Add(name, QString::number(value));
}

QString TRequest::Value(const QString& name) const {
    for (const TAttribute& a : Attributes)
        if (a.Name == name) return a.Value;
    return QString();
}

bool TRequest::Has(const QString& name) const {
    for (const TAttribute& a : Attributes)
        if (a.Name == name) return true;
    return false;
}

QString TRequest::Text() const {
    QString text = QStringLiteral("<req ");
    for (const TAttribute& a : Attributes)
        text += a.Name + QStringLiteral("=\"") + a.Value + QStringLiteral("\" ");
    return text + QStringLiteral("/>");
}
