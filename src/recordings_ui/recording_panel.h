#pragma once

#include "recordings/recording_playlist.h"

#include <QStringList>
#include <QWidget>

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QSpinBox;
class QToolButton;

// The player of a call's recordings: Play (from the start, with
// auto-advance), Pause, Stop (back to the start), the choice 1..n among the
// call's recordings (hidden for one) and a status line that says what is
// open and what failed. Without an audio device it stays silent.
class TRecordingPanel : public QWidget {
    Q_OBJECT
public:
    explicit TRecordingPanel(QWidget* parent = nullptr);
    ~TRecordingPanel() override;

    // The call's recordings (full paths) and the names its index lists
    // without a file; the first one is opened.
    void Load(const QStringList& wavPaths, const QStringList& missing = {});
    void Close();
    void Play();
    void Pause();
    void Stop();

    const TRecordingPlaylist& Playlist() const { return playlist_; }
    QString StatusText() const;

    QToolButton *ButtonPlay, *ButtonPause, *ButtonStop;
    QSpinBox* SpinWavs;
    QLabel* LabelStatus;
    QMediaPlayer* Player;

signals:
    void statusChanged(const QString& text);

private:
    void Open(int index);
    void ShowChoice();
    void OpenCurrent();
    void MediaStatus();
    void PlaybackState();
    void Failed(const QString& why);
    void ShowStatus();

    QAudioOutput* audio_;
    TRecordingPlaylist playlist_;
    int opening_ = 0; // the newest open request; older continuations do nothing
    bool playWanted_ = false;
};
