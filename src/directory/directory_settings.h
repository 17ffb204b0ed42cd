#pragma once

#include "platform/ini_keys.h"

#include <QString>

// The company directory's settings, section [Directory]. The directory is
// used when Uri is set; the bind password is never here but in the secret
// store (SecretKey).
struct TDirectorySettings {
    static constexpr int kDefaultTimeoutMs = 2000;

    QString Uri;    // ldap://host:port, ldaps://… or ldapi://…
    QString Base;   // the search base
    QString Filter; // template; "%n" stands for the number, escaped. Empty: (NumberAttribute=%n)
    QString NumberAttribute = QStringLiteral("telephoneNumber");
    QString NameAttribute = QStringLiteral("cn");
    QString BindDn; // empty: anonymous
    int TimeoutMs = kDefaultTimeoutMs;

    bool Enabled() const { return !Uri.isEmpty(); }
    // Why the settings cannot be used, in words; empty when they can.
    QString Problem() const;
    // Blanks around the values dropped, the time limit within 0.1 to 30 s.
    TDirectorySettings Normalised() const;

    static QString SecretKey(const QString& instance) { return instance + QStringLiteral("/Directory/Pass"); }
    static TDirectorySettings Read(const TIniFile& ini);
    bool operator==(const TDirectorySettings&) const = default;

    template <class V> void Keys(V& v) {
        const QString s = QStringLiteral("Directory");
        v(s, "URI", Uri, QString());
        v(s, "Base", Base, QString());
        v(s, "Filter", Filter, QString());
        v(s, "NumberAttribute", NumberAttribute, QStringLiteral("telephoneNumber"));
        v(s, "NameAttribute", NameAttribute, QStringLiteral("cn"));
        v(s, "BindDN", BindDn, QString());
        v(s, "Timeout", TimeoutMs, kDefaultTimeoutMs);
    }
};
