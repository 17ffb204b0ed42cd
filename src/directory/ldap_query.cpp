#include "directory/ldap_query.h"

#include "directory/ldap_filter.h"

#include <QDeadlineTimer>

#include <ldap.h>

#include <memory>

namespace {

struct TLdapFree {
    void operator()(LDAP* ld) const { ldap_unbind_ext_s(ld, nullptr, nullptr); }
    void operator()(LDAPMessage* m) const { ldap_msgfree(m); }
};

timeval Left(const QDeadlineTimer& deadline) {
    const qint64 ms = std::max<qint64>(deadline.remainingTime(), 1);
    return {time_t(ms / 1000), suseconds_t((ms % 1000) * 1000)};
}

QString Words(int code, const char* doing) {
    return QString::fromLatin1(doing) + QStringLiteral(": ") + QString::fromUtf8(ldap_err2string(code));
}

int ResultCode(LDAP* ld) {
    int code = LDAP_OTHER;
    ldap_get_option(ld, LDAP_OPT_RESULT_CODE, &code);
    return code;
}

// The whole answer of message msgid, or an error in words. A result that
// does not come in time is abandoned.
QString Await(LDAP* ld, int msgid, const QDeadlineTimer& deadline, const char* doing,
              std::unique_ptr<LDAPMessage, TLdapFree>& out) {
    timeval tv = Left(deadline);
    LDAPMessage* res = nullptr;
    const int type = ldap_result(ld, msgid, LDAP_MSG_ALL, &tv, &res);
    out.reset(res);
    if (type == 0) {
        ldap_abandon_ext(ld, msgid, nullptr, nullptr);
        return QString::fromLatin1(doing) + QStringLiteral(": no answer in time");
    }
    if (type < 0) return Words(ResultCode(ld), doing);
    return QString();
}

} // namespace

TLdapAnswer LdapLookUp(const TDirectorySettings& settings, const QString& password, const QString& number) {
    TLdapAnswer answer;
    const QDeadlineTimer deadline(settings.TimeoutMs);
    const std::optional<QString> filter = SearchFilter(settings, number);
    if (!filter) {
        answer.Error = QStringLiteral("not a search filter: ") + settings.Filter;
        return answer;
    }
    LDAP* raw = nullptr;
    int rc = ldap_initialize(&raw, settings.Uri.toUtf8().constData());
    std::unique_ptr<LDAP, TLdapFree> ld(raw);
    if (rc != LDAP_SUCCESS || !ld) {
        answer.Error = Words(rc, "server address");
        return answer;
    }
    const int version = LDAP_VERSION3;
    ldap_set_option(ld.get(), LDAP_OPT_PROTOCOL_VERSION, &version);
    ldap_set_option(ld.get(), LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
    const timeval limit = Left(deadline);
    ldap_set_option(ld.get(), LDAP_OPT_NETWORK_TIMEOUT, &limit); // the connect
    ldap_set_option(ld.get(), LDAP_OPT_TIMEOUT, &limit);         // StartTLS

    if (!settings.BindDn.isEmpty()) {
        if (!password.isEmpty() && settings.Uri.startsWith(u"ldap://", Qt::CaseInsensitive)) {
            rc = ldap_start_tls_s(ld.get(), nullptr, nullptr);
            if (rc != LDAP_SUCCESS) {
                answer.Error = Words(rc, "StartTLS (the password is sent over a protected connection only)");
                return answer;
            }
        }
        QByteArray secret = password.toUtf8();
        berval cred{ber_len_t(secret.size()), secret.data()};
        int msgid = 0;
        rc = ldap_sasl_bind(ld.get(), settings.BindDn.toUtf8().constData(), LDAP_SASL_SIMPLE, &cred, nullptr,
                            nullptr, &msgid);
        secret.fill('\0');
        if (rc != LDAP_SUCCESS) {
            answer.Error = Words(rc, "bind");
            return answer;
        }
        std::unique_ptr<LDAPMessage, TLdapFree> res;
        answer.Error = Await(ld.get(), msgid, deadline, "bind", res);
        if (!answer.Error.isEmpty()) return answer;
        int code = LDAP_OTHER;
        ldap_parse_result(ld.get(), res.get(), &code, nullptr, nullptr, nullptr, nullptr, 0);
        if (code != LDAP_SUCCESS) {
            answer.Error = Words(code, "bind");
            return answer;
        }
    }

    const QByteArray nameAttr = settings.NameAttribute.toUtf8();
    char* attrs[] = {const_cast<char*>(nameAttr.constData()), nullptr};
    timeval tv = Left(deadline);
    int msgid = 0;
    rc = ldap_search_ext(ld.get(), settings.Base.toUtf8().constData(), LDAP_SCOPE_SUBTREE,
                         filter->toUtf8().constData(), attrs, 0, nullptr, nullptr, &tv, 1, &msgid);
    if (rc != LDAP_SUCCESS) {
        answer.Error = Words(rc, "search");
        return answer;
    }
    std::unique_ptr<LDAPMessage, TLdapFree> res;
    answer.Error = Await(ld.get(), msgid, deadline, "search", res);
    if (!answer.Error.isEmpty()) return answer;

    QString name;
    for (LDAPMessage* e = ldap_first_entry(ld.get(), res.get()); e && name.isEmpty();
         e = ldap_next_entry(ld.get(), e)) {
        berval** values = ldap_get_values_len(ld.get(), e, nameAttr.constData());
        for (int i = 0; values && values[i] && name.isEmpty(); ++i)
            name = ShownDirectoryName(QString::fromUtf8(values[i]->bv_val, qsizetype(values[i]->bv_len)));
        ldap_value_free_len(values);
    }
    int code = LDAP_OTHER;
    LDAPMessage* done = ldap_first_message(ld.get(), res.get());
    while (done && ldap_msgtype(done) != LDAP_RES_SEARCH_RESULT)
        done = ldap_next_message(ld.get(), done);
    if (done) ldap_parse_result(ld.get(), done, &code, nullptr, nullptr, nullptr, nullptr, 0);
    // More than one entry with the number: the first one names it.
    if (code != LDAP_SUCCESS && !(code == LDAP_SIZELIMIT_EXCEEDED && !name.isEmpty())) {
        answer.Error = Words(code, "search");
        return answer;
    }
    answer.Error.clear();
    answer.Kind = name.isEmpty() ? TLdapAnswer::NotFound : TLdapAnswer::Found;
    answer.Name = name;
    return answer;
}
