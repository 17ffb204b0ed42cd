#include "platform/sound_player.h"

#include "platform/folders.h"

#include <QEventLoop>
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

TSoundPlayer::TSoundPlayer(QObject* parent) : QObject(parent) {}

TSoundPlayer::~TSoundPlayer() { Close(); }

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

void TSoundPlayer::PlaySound(const QString& file, bool wait) {
    const QString path = SoundPath(file);
    if (path.isEmpty()) return;
    Close();
    lastPlayed_ = file;
    // Without an audio device there is nothing to play and nothing to wait for.
    if (QMediaDevices::defaultAudioOutput().isNull()) return;
    effect_ = new QSoundEffect(this);
    effect_->setSource(QUrl::fromLocalFile(path));
    QSoundEffect* effect = effect_;
    auto start = [effect] {
        if (effect->status() == QSoundEffect::Ready) effect->play();
    };
    connect(effect, &QSoundEffect::statusChanged, effect, start);
    start();
    if (!wait) return;
    // Wait for the end of playback, a load error, or a generous cap, with the
    // event loop running; then close the player again.
    QEventLoop loop;
    QTimer cap;
    cap.setSingleShot(true);
    connect(&cap, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(effect, &QSoundEffect::playingChanged, &loop, [effect, &loop] {
        if (!effect->isPlaying()) loop.quit();
    });
    connect(effect, &QSoundEffect::statusChanged, &loop, [effect, &loop] {
        if (effect->status() == QSoundEffect::Error) loop.quit();
    });
    // Event sounds are short; never hang on a player that does not report.
    cap.start(int(qBound(qint64(500), QFileInfo(path).size() / 16 + 1000, qint64(10000))));
    if (effect->status() != QSoundEffect::Error) loop.exec();
    if (effect_ == effect) Close();
}
