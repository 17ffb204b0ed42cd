#include "directory/company_directory.h"
#include "directory/directory_cache.h"
#include "directory/ldap_filter.h"
#include "directory/ldap_query.h"
#include "platform/ini_file.h"
#include "slapd_server.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

// The company directory: its filters, its cache, and look-ups against a
// real slapd, a server that never answers and one that is down.
class TestDirectory : public QObject {
    Q_OBJECT
    std::unique_ptr<TSlapdServer> slapd;

    TDirectorySettings At(const QString& uri) const {
        TDirectorySettings s;
        s.Uri = uri;
        s.Base = TSlapdServer::kBase;
        s.TimeoutMs = 2000;
        return s;
    }
    void NeedSlapd() const {
        if (!slapd->Available()) QSKIP(qPrintable(QStringLiteral("no LDAP server: ") + slapd->Why()));
    }

private slots:
    void initTestCase() { slapd = std::make_unique<TSlapdServer>(); }
    void cleanupTestCase() { slapd.reset(); }

    void filters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("expected"); // "-": refused
        QTest::newRow("default") << ""
                                 << "0212345678"
                                 << "(telephoneNumber=0212345678)";
        QTest::newRow("escaped") << ""
                                 << "*)(cn=*"
                                 << "(telephoneNumber=\\2a\\29\\28cn=\\2a)";
        QTest::newRow("backslash nul") << "" << QString("1\\") + QChar(0) << "(telephoneNumber=1\\5c\\00)";
        QTest::newRow("template") << "(|(telephoneNumber=%n)(mobile=%n))"
                                  << "*"
                                  << "(|(telephoneNumber=\\2a)(mobile=\\2a))";
        QTest::newRow("suffix match") << "(telephoneNumber=*%n)"
                                      << "555123"
                                      << "(telephoneNumber=*555123)";
        QTest::newRow("percent") << "(&(o=100%%)(tel=%n))"
                                 << "1"
                                 << "(&(o=100%)(tel=1))";
        QTest::newRow("no number") << "(objectClass=*)"
                                   << "1"
                                   << "-";
        QTest::newRow("unbalanced") << "(|(tel=%n)"
                                    << "1"
                                    << "-";
        QTest::newRow("two filters") << "(tel=%n)(cn=*)"
                                     << "1"
                                     << "-";
        QTest::newRow("outside") << "tel=%n"
                                 << "1"
                                 << "-";
        QTest::newRow("stray close") << "(tel=%n))"
                                     << "1"
                                     << "-";
        QTest::newRow("bad escape") << "(tel=%s)"
                                    << "1"
                                    << "-";
    }
    void filters() {
        QFETCH(QString, filter);
        QFETCH(QString, number);
        QFETCH(QString, expected);
        TDirectorySettings s;
        s.Uri = "ldap://127.0.0.1";
        s.Filter = filter;
        const std::optional<QString> f = SearchFilter(s, number);
        QCOMPARE(f.value_or("-"), expected);
        QCOMPARE(s.Problem().isEmpty(), expected != "-");
    }

    void settings_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("usable");
        QTest::newRow("none") << "" << false << true;
        QTest::newRow("plain") << "URI=ldap://127.0.0.1:389\nBase=dc=x" << true << true;
        QTest::newRow("other scheme") << "URI=http://127.0.0.1/" << true << false;
        QTest::newRow("bad attribute") << "URI=ldaps://h\nNameAttribute=cn)(x" << true << false;
        QTest::newRow("oid attribute") << "URI=ldaps://h\nNameAttribute=2.5.4.3" << true << true;
        QTest::newRow("bad filter") << "URI=ldaps://h\nFilter=(cn=*" << true << false;
    }
    void settings() {
        QFETCH(QString, ini);
        QFETCH(bool, enabled);
        QFETCH(bool, usable);
        TIniFile f(QString{});
        f.LoadFromBytes("[Directory]\n" + ini.toUtf8() + "\n");
        const TDirectorySettings s = TDirectorySettings::Read(f);
        QCOMPARE(s.Enabled(), enabled);
        QCOMPARE(s.Problem().isEmpty(), usable);
        TIniFile back(QString{});
        WriteSettingsTo(s, back);
        QVERIFY(!back.ToBytes().contains("Pass"));
        QVERIFY(TDirectorySettings::Read(back) == s);
    }

    void names_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "Jana Novakova"
                               << "Jana Novakova";
        QTest::newRow("lines") << "Jana\nNovakova\r\t"
                               << "Jana Novakova";
        QTest::newRow("long") << QString(200, 'x') << QString(kMaxName, 'x');
    }
    void names() {
        QFETCH(QString, raw);
        QFETCH(QString, shown);
        QCOMPARE(ShownDirectoryName(raw), shown);
    }

    void cache() {
        TDirectoryCache c(3);
        c.Put("1", "One", 0);
        c.Put("2", QString(), 0); // not in the directory
        QCOMPARE(c.Find("1", 1000), std::optional<QString>("One"));
        QCOMPARE(c.Find("2", 1000), std::optional<QString>(QString()));
        QCOMPARE(c.Find("3", 1000), std::nullopt);
        // A miss is asked again sooner than a hit.
        QCOMPARE(c.Find("2", TDirectoryCache::kMissAgeMs), std::nullopt);
        QCOMPARE(c.Find("1", TDirectoryCache::kMissAgeMs), std::optional<QString>("One"));
        QCOMPARE(c.Find("1", TDirectoryCache::kHitAgeMs), std::nullopt);
        // Full: the stale answer goes, then the oldest.
        c.Put("3", "Three", 10);
        c.Put("4", "Four", TDirectoryCache::kMissAgeMs + 1);
        QCOMPARE(c.Size(), 3);
        QCOMPARE(c.Find("2", TDirectoryCache::kMissAgeMs + 1), std::nullopt);
        c.Put("5", "Five", TDirectoryCache::kMissAgeMs + 2);
        QCOMPARE(c.Size(), 3);
        QCOMPARE(c.Find("1", TDirectoryCache::kMissAgeMs + 2), std::nullopt);
        QCOMPARE(c.Find("3", TDirectoryCache::kMissAgeMs + 2), std::optional<QString>("Three"));
        QCOMPARE(c.Find("5", TDirectoryCache::kMissAgeMs + 2), std::optional<QString>("Five"));
    }

    void lookUp_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        const int found = TLdapAnswer::Found, none = TLdapAnswer::NotFound;
        QTest::newRow("named") << ""
                               << "cn"
                               << "0212345678" << found << "Jana Novakova";
        QTest::newRow("unknown") << ""
                                 << "cn"
                                 << "0999" << none << "";
        QTest::newRow("other name attribute") << ""
                                              << "displayName"
                                              << "+420 601 555 123" << found << "Petr Svoboda (Sales)";
        QTest::newRow("template") << "(|(telephoneNumber=%n)(mobile=%n))"
                                  << "cn"
                                  << "0777111222" << found << "Jana Novakova";
        // Characters of the filter language in a number stay a value: none
        // of these may match every entry.
        QTest::newRow("star") << ""
                              << "cn"
                              << "*" << none << "";
        QTest::newRow("widening") << ""
                                  << "cn"
                                  << "*)(cn=*" << none << "";
        QTest::newRow("closing or") << "(|(mobile=0)(telephoneNumber=%n))"
                                    << "cn"
                                    << "x)(objectClass=*" << none << "";
        QTest::newRow("partial star") << ""
                                      << "cn"
                                      << "0212*" << none << "";
    }
    void lookUp() {
        NeedSlapd();
        QFETCH(QString, filter);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        TDirectorySettings s = At(slapd->Uri());
        s.Filter = filter;
        s.NameAttribute = name;
        const TLdapAnswer a = LdapLookUp(s, QString(), number);
        QCOMPARE(a.Error, QString());
        QCOMPARE(int(a.Kind), kind);
        QCOMPARE(a.Name, expected);
    }

    void bind_data() {
        QTest::addColumn<bool>("socket");
        QTest::addColumn<QString>("pass");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("socket, right password")
            << true << TSlapdServer::kAdminPass << int(TLdapAnswer::Found) << "";
        QTest::newRow("socket, wrong password") << true << "wrong" << int(TLdapAnswer::Failed) << "bind";
        // Over plain ldap:// a password goes only after StartTLS, which this server does not offer.
        QTest::newRow("plain, not sent")
            << false << TSlapdServer::kAdminPass << int(TLdapAnswer::Failed) << "StartTLS";
    }
    void bind() {
        NeedSlapd();
        QFETCH(bool, socket);
        QFETCH(QString, pass);
        QFETCH(int, kind);
        QFETCH(QString, error);
        TDirectorySettings s = At(socket ? slapd->SocketUri() : slapd->Uri());
        s.BindDn = TSlapdServer::kAdmin;
        const TLdapAnswer a = LdapLookUp(s, pass, "0601234567");
        QCOMPARE(int(a.Kind), kind);
        QVERIFY2(error.isEmpty() ? a.Error.isEmpty() : a.Error.startsWith(error), qPrintable(a.Error));
        QVERIFY(!a.Error.contains(pass));
        if (kind == TLdapAnswer::Found) QCOMPARE(a.Name, QString("Eva Dvorakova"));
    }

    // A server that takes the connection and never answers, and one that is
    // not there: the look-up fails, the first within its time limit.
    void unanswered_data() {
        QTest::addColumn<bool>("listening");
        QTest::addColumn<QString>("error");
        QTest::newRow("silent") << true << "search: no answer in time";
        QTest::newRow("down") << false << "search: Can't contact LDAP server";
    }
    void unanswered() {
        QFETCH(bool, listening);
        QFETCH(QString, error);
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const quint16 port = silent.serverPort();
        if (!listening) silent.close();
        TDirectorySettings s = At("ldap://127.0.0.1:" + QString::number(port));
        s.TimeoutMs = 400;
        QElapsedTimer took;
        took.start();
        const TLdapAnswer a = LdapLookUp(s, QString(), "1");
        QCOMPARE(int(a.Kind), int(TLdapAnswer::Failed));
        QCOMPARE(a.Error, error);
        QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
    }
    // The directory object: answers come on the worker thread's time, the
    // cache answers again without the server, a failing server is traced
    // once and asked again after the pause.
    void namesFromWorker() {
        NeedSlapd();
        TCompanyDirectory d;
        QSignalSpy named(&d, &TCompanyDirectory::named);
        d.Configure(At(slapd->Uri()));
        QVERIFY(d.Active());
        QCOMPARE(d.Name("0212345678"), std::nullopt);
        QCOMPARE(d.Name("0212345678"), std::nullopt); // asked once
        QCOMPARE(d.Name("0999"), std::nullopt);
        QTRY_COMPARE(named.size(), 2);
        QCOMPARE(named[0], QVariantList({"0212345678", "Jana Novakova"}));
        QCOMPARE(named[1], QVariantList({"0999", ""}));
        QCOMPARE(d.Name("0212345678"), std::optional<QString>("Jana Novakova"));
        QCOMPARE(d.Name("0999"), std::optional<QString>(QString()));
        // New settings forget the old answers.
        TDirectorySettings other = At(slapd->Uri());
        other.NameAttribute = "sn";
        d.Configure(other);
        QCOMPARE(d.Name("0212345678"), std::nullopt);
        QTRY_COMPARE(d.Name("0212345678"), std::optional<QString>("Novakova"));
    }

    void failingTracedOnce() {
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost));
        const QString uri = "ldap://127.0.0.1:" + QString::number(gone.serverPort());
        gone.close();
        qint64 now = 0;
        TCompanyDirectory d;
        d.Clock = [&now] { return now; };
        QSignalSpy traced(&d, &TCompanyDirectory::traced);
        QSignalSpy named(&d, &TCompanyDirectory::named);
        d.Configure(At(uri));
        QCOMPARE(d.Name("1"), std::nullopt);
        QCOMPARE(d.Name("2"), std::nullopt);
        QTRY_COMPARE(traced.size(), 1);
        QVERIFY(traced[0][0].toString().contains("Can't contact LDAP server"));
        // While it fails, callers stay unnamed without asking.
        QCOMPARE(d.Name("3"), std::optional<QString>(QString()));
        now += TCompanyDirectory::kRetryMs;
        QCOMPARE(d.Name("3"), std::nullopt); // asked again, fails again: not traced again
        QTRY_COMPARE(d.Name("3"), std::optional<QString>(QString()));
        QCOMPARE(traced.size(), 1);
        now += TCompanyDirectory::kRetryMs;
        if (slapd->Available()) {
            d.Configure(At(slapd->Uri()));
            QCOMPARE(d.Name("0601234567"), std::nullopt);
            QTRY_COMPARE(named.size(), 1);
        }
        QCOMPARE(traced.size(), 1);
        QCOMPARE(named.isEmpty(), !slapd->Available());
    }

    void unusableSettingsTraced() {
        TCompanyDirectory d;
        QSignalSpy traced(&d, &TCompanyDirectory::traced);
        TDirectorySettings s = At("ldap://127.0.0.1:1");
        s.Filter = "(cn=*)";
        d.Configure(s);
        QVERIFY(!d.Active());
        QCOMPARE(traced.size(), 1);
        QCOMPARE(d.Name("1"), std::optional<QString>(QString()));
    }
};

QTEST_GUILESS_MAIN(TestDirectory)
#include "test_directory.moc"
