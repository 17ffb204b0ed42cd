#include "directory/directory_settings.h"

#include "directory/ldap_filter.h"

#include <algorithm>

QString TDirectorySettings::Problem() const {
    if (!Enabled()) return QString();
    if (!Uri.startsWith(u"ldap://", Qt::CaseInsensitive) &&
        !Uri.startsWith(u"ldaps://", Qt::CaseInsensitive) &&
        !Uri.startsWith(u"ldapi://", Qt::CaseInsensitive))
        return QStringLiteral("the server must be an ldap://, ldaps:// or ldapi:// address");
    if (!IsAttributeName(NumberAttribute)) return QStringLiteral("not an attribute name: ") + NumberAttribute;
    if (!IsAttributeName(NameAttribute)) return QStringLiteral("not an attribute name: ") + NameAttribute;
    if (!SearchFilter(*this, QStringLiteral("1"))) return QStringLiteral("not a search filter: ") + Filter;
    return QString();
}

TDirectorySettings TDirectorySettings::Normalised() const {
    TDirectorySettings s = *this;
    for (QString* text : {&s.Uri, &s.Base, &s.Filter, &s.NumberAttribute, &s.NameAttribute, &s.BindDn})
        *text = text->trimmed();
    s.TimeoutMs = std::clamp(s.TimeoutMs, 100, 30000);
    return s;
}

TDirectorySettings TDirectorySettings::Read(const TIniFile& ini) {
    TDirectorySettings s;
    ReadSettingsFrom(s, ini);
    return s.Normalised();
}
