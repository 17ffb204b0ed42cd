#include "recordings/recording_settings.h"

#include <QDir>

void TRecordingSettings::Confirm(bool wav, const QString& wavPath, const QString& txtPath, bool recYear,
                                 int layout) {
    Wav = wav;
    WavPath = wavPath;
    TxtPath = txtPath;
    RecYear = recYear;
    if (layout < 0) return;
    RecMonth = true;
    RecWeek = layout == 1;
    RecDay = layout == 2;
}

QString TRecordingLayout::ResolveFolder(const QString& path, const QString& base) {
    QString b = QDir::fromNativeSeparators(base);
    if (!b.endsWith(u'/')) b += u'/';
    const QString p = QDir::fromNativeSeparators(path.trimmed());
    if (p.isEmpty()) return b;
    QString folder = QDir::cleanPath(p.startsWith(u'/') ? p : b + p);
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

TRecordingLayout TRecordingLayout::Of(const TRecordingSettings& settings, const QString& base) {
    return {ResolveFolder(settings.WavPath, base), ResolveFolder(settings.TxtPath, base), settings.RecYear,
            settings.RecWeek, settings.RecDay};
}
