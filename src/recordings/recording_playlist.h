#pragma once

#include <QString>
#include <QStringList>

// The recording player's rules, without sound: the recordings of one call,
// which one is open, auto-advance and the status line.
//
// Play always starts the open recording from its beginning and sets
// auto-advance; when a recording ends with auto-advance set, the next one
// (after the last: the first) is opened, ready to play, and auto-advance is
// cleared. With one recording nothing advances.
class TRecordingPlaylist {
public:
    enum class TState { Empty, Opening, Ready, Playing, Paused, Missing, Failed };

    // files: full paths in the call's order; missing: names the index lists
    // whose file is not there (told in the status line). The first file is
    // the open one.
    void Load(const QStringList& files, const QStringList& missing = {});
    void Close();

    int Count() const { return int(files_.size()); }
    // 0-based; -1 without recordings.
    int Current() const { return files_.isEmpty() ? -1 : current_; }
    QString CurrentFile() const { return files_.value(current_); }
    QStringList Files() const { return files_; }
    // The choice among a call's recordings is offered for more than one.
    bool ChoiceShown() const { return Count() > 1; }

    // Opens another recording (0-based); false when there is none such or it
    // is the open one.
    bool Choose(int index);
    void PressPlay() { autoAdvance_ = true; }
    bool AutoAdvance() const { return autoAdvance_; }
    // The open recording ended: the index to open next, or -1.
    int Ended();

    // What the player reports for the open recording; detail: why it failed.
    void SetState(TState state, const QString& detail = {});
    TState State() const { return state_; }
    QString StatusText() const;

private:
    QStringList files_, missing_;
    int current_ = 0;
    bool autoAdvance_ = false;
    TState state_ = TState::Empty;
    QString detail_;
};
