#pragma once

#include "support/test_home.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QWidget;
class TFAbout;
class TFMain;
class TFXML;
class TPbxSim;
struct TScenario;

// How a test starts the program.
struct TProgramOptions {
    bool linkWindow = true; // the link window connects at once
    bool writeIni = true;   // else the program starts with no settings file (no link window then)
    bool autoLogin = true;
    QString user = QStringLiteral("demo");
    QString pass = QStringLiteral("1234");
    QString line = QStringLiteral("21");
    QString extraIni;          // more sections and keys
    quint16 port = 0;          // where the program connects; the exchange's port when 0
    bool numberedTexts = true; // language texts read "#n", whatever the language says
};

// The program as a test drives it: a fresh HOME and XDG folders, the
// stand-in exchange in this process on a loopback port, a settings file that
// always keeps the exchange search on loopback, message boxes answered by the
// hook, language texts shown as "#n", and the program's windows made as the
// process entry makes them. Dialogs are answered in turn by class; one nobody
// expected is rejected, so a wrong path fails instead of hanging.
class TProgramFixture : public QObject {
    Q_OBJECT
public:
    // tweak: changes to the demo scenario before the exchange listens;
    // recordings: the folder the exchange's recorder writes under (none: no recordings).
    explicit TProgramFixture(const std::function<void(TScenario&)>& tweak = {},
                             const QString& recordings = {});
    ~TProgramFixture() override;

    void Start(const TProgramOptions& options = {});
    // Closes the program as the user would and waits for the end of exit.
    void Stop();
    // Frees the forms without closing (the destructors' own end).
    void Destroy();

    TFMain& Main() const { return *main_; }
    TFXML& Link() const { return *link_; }
    TPbxSim& Exchange() const { return *sim_; }
    TTestHome& Home() const { return *home_; }
    bool Started() const { return main_ != nullptr; }
    QString IniFile() const;
    void WriteIni(const TProgramOptions& options) const;

    // Units of one type the exchange received.
    QList<QByteArray> Requests(const QByteArray& type) const;
    // Num of every COMM DIAL the exchange received, in order.
    QStringList Dialled() const;
    static QList<QByteArray> Requests(const TPbxSim& sim, const QByteArray& type);

    // The next dialog of this class is handed to act (from the event loop).
    void Answer(const QByteArray& dialogClass, std::function<void(QWidget*)> act);
    bool AnswersLeft() const { return !answers_.isEmpty(); }
    // Classes of the modal dialogs seen, in order.
    QStringList DialogsSeen;
    // The most modal windows open at one time.
    int MostModalAtOnce = 0;

private:
    void AnswerDialogs();
    struct TAnswer {
        QByteArray dialogClass;
        std::function<void(QWidget*)> act;
    };
    std::unique_ptr<TTestHome> home_;
    std::unique_ptr<TPbxSim> sim_;
    TFMain* main_ = nullptr;
    TFXML* link_ = nullptr;
    TFAbout* about_ = nullptr;
    QList<TAnswer> answers_;
    QList<QPointer<QWidget>> answered_;
    QTimer answerTimer_;
};
