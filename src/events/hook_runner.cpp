#include "events/hook_runner.h"

#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <unistd.h>

THookRunner::THookRunner(QObject* parent) : QObject(parent) {}

THookRunner::~THookRunner() {
    // The program ends: hooks still running end with it.
    for (QProcess* p : findChildren<QProcess*>()) {
        p->disconnect(this);
        if (p->processId() > 0) ::kill(-pid_t(p->processId()), SIGKILL); // reaped by ~QProcess
    }
}

void THookRunner::Note(const QString& text) const {
    if (Trace) Trace(text);
}

bool THookRunner::Run(const TCallFacts& facts) {
    const QString command = Settings.Commands.value(facts.Event);
    if (command.isEmpty()) return false;
    const QString label = QStringLiteral("Hook ") + CallEventName(facts.Event) + QStringLiteral(": ");
    std::optional<QStringList> words = SplitCommand(command);
    if (!words || words->isEmpty()) {
        Note(label + QStringLiteral("the command cannot be read: ") + command);
        return false;
    }
    if (running_ >= kMaxRunning) {
        Note(label + QStringLiteral("skipped, too many hooks still running"));
        return false;
    }
    const QString program = words->takeFirst();
    auto* p = new QProcess(this);
    p->setProgram(program);
    p->setArguments(*words << CallEventName(facts.Event) << facts.Number << facts.Name << facts.Line
                           << facts.Direction);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LINDAR_EVENT"), CallEventName(facts.Event));
    env.insert(QStringLiteral("LINDAR_NUMBER"), facts.Number);
    env.insert(QStringLiteral("LINDAR_NAME"), facts.Name);
    env.insert(QStringLiteral("LINDAR_LINE"), facts.Line);
    env.insert(QStringLiteral("LINDAR_DIRECTION"), facts.Direction);
    p->setProcessEnvironment(env);
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    // A group of its own, so that the time limit ends what the hook started too.
    p->setChildProcessModifier([] { ::setsid(); });

    auto* limit = new QTimer(p);
    limit->setSingleShot(true);
    limit->setTimerType(Qt::PreciseTimer);
    const TCallEvent event = facts.Event;
    const int seconds = Settings.TimeoutSeconds;
    connect(limit, &QTimer::timeout, p, [this, p, label, seconds] {
        Note(label + QStringLiteral("killed after %1 s").arg(seconds));
        if (p->processId() > 0) ::kill(-pid_t(p->processId()), SIGKILL);
        p->kill();
    });
    connect(p, &QProcess::errorOccurred, this, [this, p, label, event](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        Note(label + QStringLiteral("cannot start ") + p->program() + QStringLiteral(": ") +
             p->errorString());
        --running_;
        p->deleteLater();
        emit hookFinished(event, -1);
    });
    connect(p, &QProcess::finished, this,
            [this, p, label, limit, event](int exitCode, QProcess::ExitStatus status) {
                const bool killed = !limit->isActive();
                limit->stop();
                const bool crashed = status == QProcess::CrashExit;
                if (crashed && !killed)
                    Note(label + QStringLiteral("ended abnormally"));
                else if (!crashed && exitCode != 0)
                    Note(label + QStringLiteral("ended with exit code %1").arg(exitCode));
                --running_;
                p->deleteLater();
                emit hookFinished(event, crashed ? -1 : exitCode);
            });
    ++running_;
    limit->start(seconds * 1000);
    p->start();
    return true;
}
