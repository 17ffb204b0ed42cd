#pragma once

#include <QObject>
#include <QString>

class QSoundEffect;

// Plays the event sounds. Without an audio device, or for a missing or broken
// file, it stays silent; nothing here ever reports an error.
class TSoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit TSoundPlayer(QObject* parent = nullptr);
    ~TSoundPlayer() override;

    // file: a bare name looked up in <installation folder>/Sounds/. wait: play
    // to the end before returning (the event loop keeps running meanwhile).
    void PlaySound(const QString& file, bool wait);
    // The path PlaySound would play, empty when the file does not exist.
    static QString SoundPath(const QString& file);
    QString LastPlayed() const { return lastPlayed_; }

private:
    void Close();
    QSoundEffect* effect_ = nullptr;
    QString lastPlayed_;
};
