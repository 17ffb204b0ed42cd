#pragma once

#include "platform/ini_keys.h"

#include <QString>

// The recordings of calls as the settings file keeps them (section "Hist"):
// whether they are shown, the folders of the WAV and index files and the
// recorder's date subfolders.
struct TRecordingSettings {
    bool Wav = false;
    QString WavPath;
    QString WavExt = QStringLiteral("wav"); // stored only: names use ".wav"
    QString TxtPath;
    QString TxtExt = QStringLiteral("txt"); // stored only: names use ".txt"
    bool RecYear = false;                   // date subfolders at all
    bool RecMonth = false;
    bool RecWeek = false;
    bool RecDay = false;

    template <class V> void Keys(V& v) {
        const QString s = QStringLiteral("Hist");
        v(s, "Wav", Wav, false);
        v(s, "WavPath", WavPath, QString());
        v(s, "WavExt", WavExt, QStringLiteral("wav"));
        v(s, "TxtPath", TxtPath, QString());
        v(s, "TxtExt", TxtExt, QStringLiteral("txt"));
        v(s, "RecYear", RecYear, false);
        v(s, "RecMonth", RecMonth, false);
        v(s, "RecWeek", RecWeek, false);
        v(s, "RecDay", RecDay, false);
    }

    // What the recordings dialog's OK stores: the check boxes and paths as
    // given; layout 0 (months), 1 (weeks) or 2 (days) marks RecMonth and picks
    // the week or day flag; a layout below 0 leaves the three flags.
    void Confirm(bool wav, const QString& wavPath, const QString& txtPath, bool recYear, int layout);
};

// Where the recordings of one run lie: both folders resolved, each ending
// with "/", and the subfolder scheme.
struct TRecordingLayout {
    QString WavFolder, TxtFolder;
    bool RecYear = false, RecWeek = false, RecDay = false;

    // A path beginning with "/" is taken as it is; any other path lies under
    // base, an empty one is base itself. The program gives its data folder:
    // the installation folder is shared and read-only here.
    static QString ResolveFolder(const QString& path, const QString& base);
    static TRecordingLayout Of(const TRecordingSettings& settings, const QString& base);
    bool operator==(const TRecordingLayout&) const = default;
};
