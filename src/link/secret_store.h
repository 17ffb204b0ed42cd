#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The desktop's secret store (through QtKeychain when built with it). Jobs
// are asynchronous; without a store they fail at once, which callers take
// as the cue to keep the secret in their own settings file.
class TSecretStore : public QObject {
    Q_OBJECT
public:
    explicit TSecretStore(const QString& service, QObject* parent = nullptr);

    // done(ok, value)
    void Read(const QString& key, std::function<void(bool ok, const QString& value)> done);
    void Write(const QString& key, const QString& value, std::function<void(bool ok)> done);
    static bool Built();

private:
    QString service_;
};
