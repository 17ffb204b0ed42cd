#include "platform/sound_player.h"

#include "platform/folders.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <utility>

TSoundPlayer::TSoundPlayer(QObject* parent) : QObject(parent) {}

TSoundPlayer::~TSoundPlayer() {
    Close();
}

QString TSoundPlayer::SoundPath(const QString& file) {
    if (file.isEmpty() || file.contains(u'/') || file == QStringLiteral("..")) return QString();
    const QString path = Folders::InstallFolder() + QStringLiteral("Sounds/") + file;
    return QFileInfo(path).isFile() ? path : QString();
}

void TSoundPlayer::Close() {
    if (!effect_) return;
    effect_->stop();
    effect_->deleteLater();
    effect_ = nullptr;
}

void TSoundPlayer::PlaySound(const QString& file) {
    PlaySound(file, {});
}

void TSoundPlayer::PlaySound(const QString& file, std::function<void()> done) {
    auto finish = [this, done] {
        if (done) QTimer::singleShot(0, this, done);
    };
    const QString path = SoundPath(file);
    if (path.isEmpty()) return finish();
    Close();
    lastPlayed_ = file;
    // Without an audio device there is nothing to play and nothing to wait for.
    if (QMediaDevices::defaultAudioOutput().isNull()) return finish();
    effect_ = new QSoundEffect(this);
    effect_->setSource(QUrl::fromLocalFile(path));
    QSoundEffect* effect = effect_;
    connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Ready) effect->play();
    });
    if (effect->status() == QSoundEffect::Ready) effect->play();
    if (!done) return;
    // The end of playback, a load error, or a generous cap ends the wait, once.
    auto ended = std::make_shared<bool>(false);
    auto end = [this, effect, ended, done] {
        if (std::exchange(*ended, true)) return;
        if (effect_ == effect) Close();
        QTimer::singleShot(0, this, done);
    };
    connect(effect, &QSoundEffect::playingChanged, this, [effect, end] {
        if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready) end();
    });
    connect(effect, &QSoundEffect::statusChanged, this, [effect, end] {
        if (effect->status() == QSoundEffect::Error) end();
    });
    // Event sounds are short; never hang on a player that does not report.
    QTimer::singleShot(int(qBound(qint64(500), QFileInfo(path).size() / 16 + 1000, qint64(10000))), this,
                       end);
}
