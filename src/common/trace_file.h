#pragma once

#include <QString>

// The main trace file "Lindar.trc": one line per call, "time.tenths text",
// written only when enabled; with erase set, an existing file is emptied at
// the first write of the run.
class TTraceFile {
public:
    void Configure(const QString& path, bool enabled, bool erase) {
        path_ = path;
        enabled_ = enabled;
        erase_ = erase;
    }
    void WriteTrace(const QString& text);
    const QString& Path() const { return path_; }

private:
    QString path_;
    bool enabled_ = false;
    bool erase_ = false;
    bool written_ = false;
};

// "hh:mm:ss.t" of now, the time stamp of trace lines.
QString TraceTimeStamp();
