#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

// One caller who rang here and was not answered.
struct TMissedCall {
    QString Number;
    QString Name;
    QDateTime When; // the last time
    int Times = 1;  // how often since it was last cleared
    bool operator==(const TMissedCall&) const = default;
};

// The missed calls, newest first, one entry per number, kept in a small text
// file of the data folder: saved whole on every change (a new file renamed
// over the old one), read defensively (what cannot be read is left out).
class TMissedCalls : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 50;
    static constexpr qint64 kMaxFileSize = 256 * 1024;

    explicit TMissedCalls(const QString& fileName, QObject* parent = nullptr);

    const QList<TMissedCall>& Entries() const { return entries_; }
    const QString& FileName() const { return fileName_; }
    // Reads the file; a missing or damaged one gives what could be read.
    void Load();
    void Add(const QString& number, const QString& name, const QDateTime& when);
    // Called back or dismissed: false when the number is not listed.
    bool Remove(const QString& number);
    void Clear();

    static QByteArray Serialise(const QList<TMissedCall>& entries);
    static QList<TMissedCall> Parse(const QByteArray& bytes);

signals:
    void changed();

private:
    void Save();
    QString fileName_;
    QList<TMissedCall> entries_;
};
