#include "recordings/recording_playlist.h"

#include "common/texts.h"

#include <QFileInfo>

namespace {
// The numbered text, or the English one before a language is loaded.
QString Say(int n, const char* english) {
    const QString t = Text(n);
    return t.isEmpty() ? QString::fromUtf8(english) : t;
}
} // namespace

void TRecordingPlaylist::Load(const QStringList& files, const QStringList& missing) {
    files_ = files;
    missing_ = missing;
    current_ = 0;
    state_ = files.isEmpty() ? TState::Empty : TState::Opening;
    detail_.clear();
}

void TRecordingPlaylist::Close() {
    Load({}, {});
    autoAdvance_ = false;
}

bool TRecordingPlaylist::Choose(int index) {
    if (index < 0 || index >= Count() || index == current_) return false;
    current_ = index;
    state_ = TState::Opening;
    detail_.clear();
    return true;
}

int TRecordingPlaylist::Ended() {
    const bool advance = autoAdvance_ && ChoiceShown();
    autoAdvance_ = false;
    if (!advance) return -1;
    Choose((current_ + 1) % Count());
    return current_;
}

void TRecordingPlaylist::SetState(TState state, const QString& detail) {
    state_ = state;
    detail_ = detail;
}

QString TRecordingPlaylist::StatusText() const {
    const QString name = QFileInfo(CurrentFile()).fileName();
    QString s;
    switch (state_) {
    case TState::Empty:
        s = Say(8740, "No recording");
        break;
    case TState::Opening:
        s = Say(8741, "Opening %1...").arg(name);
        break;
    case TState::Ready:
        s = Say(8742, "Recording %1 of %2: %3").arg(current_ + 1).arg(Count()).arg(name);
        break;
    case TState::Playing:
        s = Say(8743, "Playing %1").arg(name);
        break;
    case TState::Paused:
        s = Say(8744, "Paused: %1").arg(name);
        break;
    case TState::Missing:
        s = Say(8745, "The recording %1 is missing.").arg(name);
        break;
    case TState::Failed:
        s = Say(8746, "The recording %1 cannot be played: %2").arg(name, detail_);
        break;
    }
    if (!missing_.isEmpty()) s += u'\n' + Say(8747, "Missing: %1").arg(missing_.join(QStringLiteral(", ")));
    return s;
}
