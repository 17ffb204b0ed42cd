#include "recordings_ui/recording_panel.h"

#include "common/texts.h"

#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace {
QString Say(int n, const char* english) {
    const QString t = Text(n);
    return t.isEmpty() ? QString::fromUtf8(english) : t;
}

QToolButton* Button(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(text);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

// Words for a failure, with the back end's own after them. A back end may
// call a file it cannot decode a resource error: a file that opens is named
// undecodable.
QString Why(QMediaPlayer::Error error, const QString& detail, const QString& file) {
    const QString words = [error, &file] {
        switch (error) {
        case QMediaPlayer::ResourceError:
            if (QFile f(file); f.open(QIODevice::ReadOnly))
                return Say(8751, "the file is not a sound the player can decode");
            return Say(8752, "the file cannot be read");
        case QMediaPlayer::NoError:
        case QMediaPlayer::FormatError:
            return Say(8751, "the file is not a sound the player can decode");
        default:
            return Say(8753, "the player failed");
        }
    }();
    return detail.isEmpty() ? words : words + QStringLiteral(" (") + detail + u')';
}
} // namespace

TRecordingPanel::TRecordingPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RecordingPanel"));
    ButtonPlay = Button(this, "ButtonPlay", QStyle::SP_MediaPlay, Say(8748, "Play"));
    ButtonPause = Button(this, "ButtonPause", QStyle::SP_MediaPause, Say(8749, "Pause"));
    ButtonStop = Button(this, "ButtonStop", QStyle::SP_MediaStop, Say(8750, "Stop"));
    SpinWavs = new QSpinBox(this);
    SpinWavs->setObjectName(QStringLiteral("CSpinEditWavs"));
    SpinWavs->setRange(1, 1);
    SpinWavs->hide();
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonPlay, ButtonPause, ButtonStop, SpinWavs})
        buttons->addWidget(w);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(buttons);
    layout->addWidget(LabelStatus);

    Player = new QMediaPlayer(this);
    audio_ = new QAudioOutput(this);
    Player->setAudioOutput(audio_);
    connect(Player, &QMediaPlayer::mediaStatusChanged, this, &TRecordingPanel::MediaStatus);
    connect(Player, &QMediaPlayer::playbackStateChanged, this, &TRecordingPanel::PlaybackState);
    connect(Player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString& text) {
                if (error != QMediaPlayer::NoError) Failed(Why(error, text, playlist_.CurrentFile()));
            });
    connect(ButtonPlay, &QToolButton::clicked, this, &TRecordingPanel::Play);
    connect(ButtonPause, &QToolButton::clicked, this, &TRecordingPanel::Pause);
    connect(ButtonStop, &QToolButton::clicked, this, &TRecordingPanel::Stop);
    connect(SpinWavs, &QSpinBox::valueChanged, this, [this](int value) { Open(value - 1); });
    ShowStatus();
}

TRecordingPanel::~TRecordingPanel() = default;

void TRecordingPanel::Load(const QStringList& wavPaths, const QStringList& missing) {
    ++opening_;
    playWanted_ = false;
    Player->stop();
    playlist_.Load(wavPaths, missing);
    {
        const QSignalBlocker block(SpinWavs);
        SpinWavs->setRange(1, std::max(1, playlist_.Count()));
        SpinWavs->setValue(1);
    }
    SpinWavs->setVisible(playlist_.ChoiceShown());
    if (playlist_.Count() == 0) Player->setSource(QUrl());
    OpenCurrent();
}

void TRecordingPanel::Close() {
    Load({}, {});
}

void TRecordingPanel::Open(int index) {
    playWanted_ = false;
    if (playlist_.Choose(index)) ShowChoice();
}

void TRecordingPanel::ShowChoice() {
    {
        const QSignalBlocker block(SpinWavs);
        SpinWavs->setValue(playlist_.Current() + 1);
    }
    OpenCurrent();
}

void TRecordingPanel::OpenCurrent() {
    // Opened from the event loop, never inside the player's own signal.
    const int ticket = ++opening_;
    ShowStatus();
    if (playlist_.Count() == 0) return;
    QTimer::singleShot(0, this, [this, ticket] {
        if (ticket != opening_) return;
        const QString file = playlist_.CurrentFile();
        if (!QFileInfo(file).isFile()) {
            Player->setSource(QUrl());
            playlist_.SetState(TRecordingPlaylist::TState::Missing);
            ShowStatus();
            return;
        }
        Player->setSource(QUrl::fromLocalFile(file));
        // Play pressed while the file was being opened.
        if (std::exchange(playWanted_, false)) Player->play();
    });
}

void TRecordingPanel::Play() {
    using S = TRecordingPlaylist::TState;
    if (playlist_.State() == S::Empty || playlist_.State() == S::Missing || playlist_.State() == S::Failed)
        return;
    playlist_.PressPlay();
    if (playlist_.State() == S::Opening && Player->source() != QUrl::fromLocalFile(playlist_.CurrentFile())) {
        playWanted_ = true;
        return;
    }
    Player->setPosition(0);
    Player->play();
}

void TRecordingPanel::Pause() {
    if (Player->playbackState() == QMediaPlayer::PlayingState) Player->pause();
}

void TRecordingPanel::Stop() {
    Player->stop();
    Player->setPosition(0);
}

void TRecordingPanel::MediaStatus() {
    switch (Player->mediaStatus()) {
    case QMediaPlayer::InvalidMedia:
        Failed(Why(Player->error(), Player->errorString(), playlist_.CurrentFile()));
        return;
    case QMediaPlayer::EndOfMedia: {
        // The end: back to the start, and on to the next one with auto-advance.
        const int next = playlist_.Ended();
        if (next >= 0)
            ShowChoice();
        else
            QTimer::singleShot(0, this, [this, ticket = opening_] {
                if (ticket == opening_) Player->setPosition(0);
            });
        break;
    }
    default:
        break;
    }
    PlaybackState();
}

void TRecordingPanel::PlaybackState() {
    using S = TRecordingPlaylist::TState;
    const S now = playlist_.State();
    if (now == S::Empty || now == S::Missing || now == S::Failed) return;
    const QMediaPlayer::MediaStatus media = Player->mediaStatus();
    const bool loaded = media == QMediaPlayer::LoadedMedia || media == QMediaPlayer::BufferedMedia ||
                        media == QMediaPlayer::BufferingMedia || media == QMediaPlayer::StalledMedia ||
                        media == QMediaPlayer::EndOfMedia;
    if (now == S::Opening && !loaded && Player->playbackState() == QMediaPlayer::StoppedState) return;
    switch (Player->playbackState()) {
    case QMediaPlayer::PlayingState:
        playlist_.SetState(S::Playing);
        break;
    case QMediaPlayer::PausedState:
        playlist_.SetState(S::Paused);
        break;
    case QMediaPlayer::StoppedState:
        playlist_.SetState(S::Ready);
        break;
    }
    ShowStatus();
}

void TRecordingPanel::Failed(const QString& why) {
    if (playlist_.Count() == 0) return;
    playlist_.SetState(TRecordingPlaylist::TState::Failed, why);
    ShowStatus();
}

QString TRecordingPanel::StatusText() const {
    return playlist_.StatusText();
}

void TRecordingPanel::ShowStatus() {
    const QString text = playlist_.StatusText();
    const bool canPlay = playlist_.State() != TRecordingPlaylist::TState::Empty &&
                         playlist_.State() != TRecordingPlaylist::TState::Missing &&
                         playlist_.State() != TRecordingPlaylist::TState::Failed;
    ButtonPlay->setEnabled(canPlay);
    ButtonPause->setEnabled(canPlay);
    ButtonStop->setEnabled(canPlay);
    if (LabelStatus->text() == text) return;
    LabelStatus->setText(text);
    emit statusChanged(text);
}
