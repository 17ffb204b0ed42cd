#include "common/trace_file.h"

#include "platform/code_page.h"

#include <QFile>
#include <QTime>

QString TraceTimeStamp() {
    const QTime now = QTime::currentTime();
    return now.toString(QStringLiteral("HH:mm:ss")) + u'.' + QString::number(now.msec() / 100);
}

void TTraceFile::WriteTrace(const QString& text) {
    if (!enabled_ || path_.isEmpty()) return;
    if (!written_ && erase_) QFile::remove(path_);
    written_ = true;
    QFile file(path_);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append)) return;
    file.write(Ansi::FromUnicode(QString(TraceTimeStamp() + u' ' + text)) + "\r\n");
}
