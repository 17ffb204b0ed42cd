#pragma once

#include <QObject>
#include <QString>

#include <memory>

class TFMain;
class TPhoneBook;
class TPlaceholderFace;
class TTerminalSession;
class TLink;
struct TEventOutcome;

// The main form's terminal: the model of the session on the placeholder
// face, the terminal elements wired into the link's dispatch, the start batch,
// the lamp timer and the keyboard of the face.
class TMainTerminal : public QObject {
    Q_OBJECT
public:
    explicit TMainTerminal(TFMain* form);
    ~TMainTerminal() override;

    TTerminalSession* Session = nullptr;
    TPlaceholderFace* Face = nullptr;

    // Puts the terminal handlers into the link's dispatch table.
    void InstallHandlers(TLink* link);
    void SessionOpened(int handle, int pos, const QByteArray& lineType);
    void SessionClosed();
    // FormKeyDown: the keys of section KeyPad. True when the key was used.
    bool FaceKeyDown(int vk);
    // FormKeyPress: the dial characters while a session is open.
    bool FaceKeyPress(QChar c);
    // The skin or face was made again.
    void FaceRebuilt();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Outcome(const TEventOutcome& out);
    QString PhoneBookName(const QString& number, const QString& def, const QString& separator);
    TFMain* form_;
    QString iniFile_;
    std::unique_ptr<TPhoneBook> phoneBook_;
    bool phoneBookTried_ = false;
};
