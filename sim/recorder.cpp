#include "recorder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <cmath>

namespace {
// A short 8 kHz, 16-bit mono tone, so that a player has something to play.
QByteArray Wave(int seconds, int pitch) {
    const int rate = 8000;
    const int samples = rate * std::clamp(seconds, 1, 5);
    QByteArray data(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        const auto v = qint16(6000 * std::sin(2 * M_PI * pitch * i / rate));
        qToLittleEndian(v, data.data() + 2 * i);
    }
    QByteArray h;
    auto u32 = [&h](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        h.append(b, 4);
    };
    auto u16 = [&h](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        h.append(b, 2);
    };
    h += "RIFF";
    u32(quint32(36 + data.size()));
    h += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    h += "data";
    u32(quint32(data.size()));
    return h + data;
}

bool Write(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}
} // namespace

bool TRecorder::Configure(const QString& base, const TSimRecordings& settings, QString* why) {
    folder_.clear();
    settings_ = settings;
    if (base.isEmpty() || settings.Folder.isEmpty()) return true;
    const QString name = QDir::fromNativeSeparators(settings.Folder);
    if (QDir::isAbsolutePath(name) || name.split(u'/').contains(QStringLiteral(".."))) {
        if (why) *why = QStringLiteral("[Recordings] Folder %1 is not a folder inside %2").arg(name, base);
        return false;
    }
    folder_ = QDir::cleanPath(QDir(base).absoluteFilePath(name)) + u'/';
    return true;
}

QString TRecorder::Subfolder(const QByteArray& layout, QDate d) {
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    const QString month = QString::number(d.year()) + u'/' + two(d.month()) + u'/';
    if (layout == "month") return month;
    if (layout == "day") return month + two(d.day()) + u'/';
    if (layout == "week") {
        const int first = d.day() <= 21 ? (d.day() - 1) / 7 * 7 + 1 : 22;
        const int last = first == 22 ? 31 : first + 6;
        return month + two(first) + u'_' + two(last) + u'/';
    }
    return QString();
}

QString TRecorder::CallAnswered(const QByteArray& line, const QDateTime& began, int callSecs) {
    if (!Enabled() || ++answered_ % settings_.Every != 0) return QString();
    const QString dir = folder_ + Subfolder(settings_.Layout, began.date());
    if (!QDir().mkpath(dir)) return QString();
    const QString stem = began.toString(QStringLiteral("yyMMdd_HHmmss_")) + QString::fromLatin1(line);
    // Every third recorded call comes in two parts.
    const int parts = (answered_ / settings_.Every) % 3 == 0 ? 2 : 1;
    QByteArray index;
    for (int k = 1; k <= parts; ++k) {
        const QString wav = stem + u'_' + QString::number(k) + QStringLiteral(".wav");
        if (!Write(dir + wav, Wave(callSecs / parts, 440 + 110 * k))) return QString();
        index += wav.toLatin1() + "\r\n";
    }
    const QString txt = dir + stem + QStringLiteral(".txt");
    return Write(txt, index) ? txt : QString();
}
