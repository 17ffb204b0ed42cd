#include "events/missed_calls.h"

#include <QFile>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {
const QByteArray kHeader = QByteArrayLiteral("# Lindar missed calls 1");

// Tabs, line breaks and other control characters would break the line format.
QString Clean(const QString& text) {
    QString s = text;
    for (QChar& c : s)
        if (c.category() == QChar::Other_Control) c = u' ';
    return s.trimmed();
}
} // namespace

TMissedCalls::TMissedCalls(const QString& fileName, QObject* parent)
    : QObject(parent), fileName_(fileName), settle_(new QTimer(this)) {
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    connect(settle_, &QTimer::timeout, this, [this] {
        if (!std::exchange(pending_, false)) return;
        Save();
        emit changed();
        settle_->start();
    });
}

TMissedCalls::~TMissedCalls() {
    if (pending_) Save();
}

QByteArray TMissedCalls::Serialise(const QList<TMissedCall>& entries) {
    QByteArray out = kHeader + '\n';
    for (const TMissedCall& e : entries)
        out += e.When.toUTC().toString(Qt::ISODateWithMs).toUtf8() + '\t' + QByteArray::number(e.Times) +
               '\t' + Clean(e.Number).toUtf8() + '\t' + Clean(e.Name).toUtf8() + '\n';
    return out;
}

QList<TMissedCall> TMissedCalls::Parse(const QByteArray& bytes) {
    QList<TMissedCall> out;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines[0].trimmed() != kHeader) return out;
    for (qsizetype i = 1; i < lines.size() && out.size() < kMaxEntries; ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        if (f.size() != 4) continue;
        TMissedCall e;
        e.When = QDateTime::fromString(QString::fromLatin1(f[0]), Qt::ISODate);
        bool ok = false;
        e.Times = f[1].toInt(&ok);
        e.Number = Clean(QString::fromUtf8(f[2]));
        e.Name = Clean(QString::fromUtf8(f[3]));
        if (!e.When.isValid() || !ok || e.Times < 1 || e.Number.isEmpty()) continue;
        const bool listed =
            std::any_of(out.cbegin(), out.cend(), [&](const TMissedCall& o) { return o.Number == e.Number; });
        if (!listed) out.append(e);
    }
    return out;
}

void TMissedCalls::Load() {
    QFile f(fileName_);
    QList<TMissedCall> read;
    if (f.open(QIODevice::ReadOnly) && f.size() <= kMaxFileSize) read = Parse(f.read(kMaxFileSize));
    if (read == entries_) return;
    entries_ = read;
    emit changed();
}

void TMissedCalls::Add(const QString& number, const QString& name, const QDateTime& when) {
    TMissedCall e{Clean(number), Clean(name), when, 1};
    if (e.Number.isEmpty()) return; // nobody to call back
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_[i].Number != e.Number) continue;
        e.Times = entries_[i].Times + 1;
        if (e.Name.isEmpty()) e.Name = entries_[i].Name;
        entries_.removeAt(i);
        break;
    }
    entries_.prepend(e);
    while (entries_.size() > kMaxEntries)
        entries_.removeLast();
    Changed();
}

bool TMissedCalls::Remove(const QString& number) {
    const qsizetype before = entries_.size();
    entries_.removeIf([&](const TMissedCall& e) { return e.Number == number; });
    if (entries_.size() == before) return false;
    Flush(true);
    return true;
}

void TMissedCalls::Clear() {
    if (entries_.isEmpty()) return;
    entries_.clear();
    Flush(true);
}

void TMissedCalls::Changed() {
    if (settle_->isActive()) {
        pending_ = true;
        return;
    }
    Save();
    emit changed();
    settle_->start();
}

void TMissedCalls::Flush(bool always) {
    if (!std::exchange(pending_, false) && !always) return;
    Save();
    emit changed();
}

void TMissedCalls::Save() {
    if (fileName_.isEmpty()) return;
    QSaveFile f(fileName_);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(Serialise(entries_));
    if (!f.commit()) qWarning("Lindar: the missed calls could not be saved: %s", qPrintable(f.errorString()));
}
