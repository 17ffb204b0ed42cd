#pragma once

#include "directory/directory_cache.h"
#include "directory/directory_settings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>

#include <functional>

// Names numbers from the company directory without ever waiting for it: Name()
// answers from the cache at once and asks the server on a worker thread for a
// number it has no answer for; named() tells the answer. A server that fails
// (down, slow, refusing) is traced once and then left alone for kRetryMs,
// numbers unnamed meanwhile; the trace tells when it answers again.
class TCompanyDirectory : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kRetryMs = 60 * 1000;
    static constexpr int kMaxWaiting = 16; // numbers asked for and not answered yet

    explicit TCompanyDirectory(QObject* parent = nullptr);
    ~TCompanyDirectory() override;

    // New settings forget the answers of the old ones. Unusable settings
    // are traced and leave the directory off.
    void Configure(const TDirectorySettings& given);
    void SetPassword(const QString& password);
    const TDirectorySettings& Settings() const { return settings_; }
    bool Active() const { return active_; }

    // The name of number when the directory has answered (empty for a number
    // it does not know); nothing yet otherwise, and the server is asked.
    std::optional<QString> Name(const QString& number);

    std::function<qint64()> Clock; // milliseconds; a monotonic clock unless a test sets one

signals:
    // The directory's answer for number: found (name not empty) or not.
    void named(const QString& number, const QString& name);
    void traced(const QString& text);

private:
    void Ask(const QString& number);
    void Answered(const QString& number, int kind, const QString& name, const QString& error);
    qint64 Now() const;

    TDirectorySettings settings_;
    QString password_;
    bool active_ = false;
    bool configured_ = false;
    TDirectoryCache cache_;
    QSet<QString> waiting_;
    bool failing_ = false;
    qint64 retryAt_ = 0;
    int generation_ = 0; // answers of older settings are dropped
    QElapsedTimer clock_;
    QThread thread_;
    QObject* worker_ = nullptr; // lives on thread_
};
