#pragma once

#include "directory/directory_settings.h"

#include <QString>

// One look-up at the directory server, synchronous (run on the directory's
// worker thread): connect, bind (anonymous without a bind DN), search the
// base's subtree with the number's filter for the name attribute, every step
// within the settings' time limit altogether. A password is sent only over
// a protected connection: ldaps://, ldapi:// or ldap:// after StartTLS.
struct TLdapAnswer {
    enum TKind { Found, NotFound, Failed };
    TKind Kind = Failed;
    QString Name;  // Found: the name, one line
    QString Error; // Failed: what went wrong, in words
};

TLdapAnswer LdapLookUp(const TDirectorySettings& settings, const QString& password, const QString& number);
