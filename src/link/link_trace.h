#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QString>

#include <functional>

// The trace of the link: every unit received and every request sent, in a
// bounded list and optionally in the file "XML.trc" (kept open while
// tracing, owner-only). Passwords are masked.
class TLinkTrace {
public:
    bool ShowLive = false;
    int MaxList = 500;
    bool FileEnabled = false;
    bool FileErase = false;
    QString FilePath;

    // Called after a line was added at the end / the first line removed.
    std::function<void(const QString& line)> OnLineAdded;
    std::function<void()> OnFirstRemoved;

    void TraceAdd(QByteArrayView text);
    const QList<QString>& Lines() const { return lines_; }
    // Closes the file; the next line opens it again.
    void CloseFile();

private:
    void TraceToFile(QByteArrayView line);
    QList<QString> lines_;
    QFile file_;
    bool written_ = false;
};
