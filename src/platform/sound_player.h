#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QSoundEffect;

// Plays the event sounds. Without an audio device, or for a missing or broken
// file, it stays silent; nothing here ever reports an error.
class TSoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit TSoundPlayer(QObject* parent = nullptr);
    ~TSoundPlayer() override;

    // file: a bare name looked up in <installation folder>/Sounds/. A sound
    // that is playing stops.
    void PlaySound(const QString& file);
    // The same, and done runs from the event loop once the sound has ended
    // (or failed, or there was nothing to play; never later than a cap).
    void PlaySound(const QString& file, std::function<void()> done);
    // The path PlaySound would play, empty when the file does not exist.
    static QString SoundPath(const QString& file);
    QString LastPlayed() const { return lastPlayed_; }

private:
    void Close();
    QSoundEffect* effect_ = nullptr;
    QString lastPlayed_;
};
