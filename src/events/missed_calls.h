#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

class QTimer;

// One caller who rang here and was not answered.
struct TMissedCall {
    QString Number;
    QString Name;
    QDateTime When; // the last time
    int Times = 1;  // how often since it was last cleared
    bool operator==(const TMissedCall&) const = default;
};

// The missed calls, newest first, one entry per number, kept in a small text
// file of the data folder: saved whole (a new file renamed over the old one),
// read defensively (what cannot be read is left out). A call added is saved
// and told at once; the calls added within kSettleMs after it are saved and
// told together when it ends, so a burst of calls costs a few saves, not one
// each. What the user removes is saved and told at once.
class TMissedCalls : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 50;
    static constexpr qint64 kMaxFileSize = 256 * 1024;
    static constexpr int kSettleMs = 250;

    explicit TMissedCalls(const QString& fileName, QObject* parent = nullptr);
    ~TMissedCalls() override;

    const QList<TMissedCall>& Entries() const { return entries_; }
    const QString& FileName() const { return fileName_; }
    // Reads the file; a missing or damaged one gives what could be read.
    void Load();
    void Add(const QString& number, const QString& name, const QDateTime& when);
    // Called back or dismissed: false when the number is not listed.
    bool Remove(const QString& number);
    void Clear();
    // Saves and tells the calls still waiting for the interval's end (always: in any case).
    void Flush(bool always = false);

    static QByteArray Serialise(const QList<TMissedCall>& entries);
    static QList<TMissedCall> Parse(const QByteArray& bytes);

signals:
    void changed();

private:
    void Changed();
    void Save();
    QString fileName_;
    QTimer* settle_;
    bool pending_ = false;
    QList<TMissedCall> entries_;
};
