#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

// One program per data folder: the first start holds a lock file in the
// folder and listens on a local socket named after it; a later start finds
// the lock, asks the first to come up, and ends. A lock left by a process
// that died is taken over.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when this process is now the one for the folder; false when
    // another one runs (it has been asked to come up, or to dial dialNumber
    // when one is given).
    bool Acquire(const QString& dialNumber = {});
    static QString ServerName(const QString& dataFolder);

signals:
    // Another start asked this one to show its window.
    void raiseRequested();
    // Another start handed over a number to dial (already a clean number).
    void dialRequested(const QString& number);
    // A request that was not understood, for the trace.
    void requestRefused(const QString& why);

private:
    void Read(class QLocalSocket* peer);
    QString folder_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
};
