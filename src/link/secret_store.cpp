#include "link/secret_store.h"

#include <QTimer>

#ifdef LINDAR_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

TSecretStore::TSecretStore(const QString& service, QObject* parent) : QObject(parent), service_(service) {}

bool TSecretStore::Built() {
#ifdef LINDAR_HAVE_KEYCHAIN
    return true;
#else
    return false;
#endif
}

void TSecretStore::Read(const QString& key, std::function<void(bool, const QString&)> done) {
#ifdef LINDAR_HAVE_KEYCHAIN
    auto* job = new QKeychain::ReadPasswordJob(service_, this);
    job->setAutoDelete(true);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [done = std::move(done)](QKeychain::Job* j) {
        auto* read = static_cast<QKeychain::ReadPasswordJob*>(j);
        const bool ok = read->error() == QKeychain::NoError;
        done(ok, ok ? read->textData() : QString());
    });
    job->start();
#else
    Q_UNUSED(key);
    QTimer::singleShot(0, this, [done = std::move(done)] { done(false, QString()); });
#endif
}

void TSecretStore::Write(const QString& key, const QString& value, std::function<void(bool)> done) {
#ifdef LINDAR_HAVE_KEYCHAIN
    auto* job = new QKeychain::WritePasswordJob(service_, this);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setTextData(value);
    connect(job, &QKeychain::Job::finished, this,
            [done = std::move(done)](QKeychain::Job* j) { done(j->error() == QKeychain::NoError); });
    job->start();
#else
    Q_UNUSED(key);
    Q_UNUSED(value);
    QTimer::singleShot(0, this, [done = std::move(done)] { done(false); });
#endif
}
