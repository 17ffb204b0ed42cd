#pragma once

#include "events/call_events.h"
#include "events/hook_command.h"

#include <QObject>

#include <functional>

class QProcess;

// Runs the hook command of a call event: the program with its own arguments,
// then the event, number, name, line and direction, which also go into the
// environment (LINDAR_EVENT, LINDAR_NUMBER, LINDAR_NAME, LINDAR_LINE,
// LINDAR_DIRECTION). Never through a shell; asynchronous; its output is
// dropped. A hook that cannot start or fails is traced; one still running
// after the time limit is killed with the processes it started.
class THookRunner : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRunning = 8; // more at once are skipped, and traced

    explicit THookRunner(QObject* parent = nullptr);
    ~THookRunner() override;

    THookSettings Settings;
    std::function<void(const QString&)> Trace;

    // Starts the event's hook; false when there is none or it cannot run.
    bool Run(const TCallFacts& facts);
    int Running() const { return running_; }

signals:
    // A hook ended: exit code, or -1 when it crashed, was killed or did not start.
    void hookFinished(TCallEvent event, int exitCode);

private:
    void Note(const QString& text) const;
    int running_ = 0;
};
