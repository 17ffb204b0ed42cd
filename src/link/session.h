#pragma once

#include "link/link.h"
#include "link/link_host.h"
#include "link/login_settings.h"
#include "link/session_state.h"

#include <QObject>

class QTimer;
class TSecretStore;

// The session with the exchange, without widgets: owns the link, logs in and
// out, logs in again after a break (the PBXINFO poll), keeps the session's
// state and the login password (in the desktop's secret store when there is
// one), and tells the windows what happened by signals. A window that shows a
// box about an answer holds the next units back until it is answered.
class TSession : public QObject, private TLinkHost {
    Q_OBJECT
public:
    // login: the program's login settings, which the session reads and keeps
    // up to date; iniFile: where a password moved to the secret store is
    // removed from; secretKey: its name in the store.
    TSession(TLoginSettings& login, const QString& iniFile, const QString& secretKey,
             QObject* parent = nullptr);
    ~TSession() override;

    TLink& Link() { return *link_; }
    const TLink& Link() const { return *link_; }
    const TSessionState& State() const { return state_; }
    const TLoginSettings& Login() const { return login_; }
    bool IsOpen() const { return open_; }
    int Handle() const { return handle_; }
    bool ConnectSeen() const { return connectSeen_; }
    bool ShuttingDown() const { return shuttingDown_; }
    bool PasswordInStore() const { return passInStore_; }
    // Log in without the login dialog from now on (the search's Open).
    void SetAutoOpen() { autoOpen_ = true; }
    bool AutoOpen() const { return autoOpen_; }
    bool LogsInByItself() const { return autoOpen_ || link_->Settings.AutoLogin; }
    QTimer* PollTimer() const { return timerReopen_; }

    // The windows exist: a CONNECT that came before acts now.
    void SetReady();
    // The Open command: the search while the link is down, else the login dialog.
    void Open();
    // The Close command: asks the exchange to close; the answer ends the session.
    void Close();
    // The login dialog's OK: the login data were stored with SetLogin.
    void SetLogin(const QString& user, const QString& pass, const QString& line, bool pbxUser);
    void SetAutoLogin(bool on) { link_->Settings.AutoLogin = on; }
    void SetPassword(const QString& pass);
    void RequestPbxInfo();
    void RequestOpen(bool withPbxInfo);
    // Ends an open session here without the exchange (at exit).
    void TearDown();
    // Before the settings are written: a password the secret store holds is
    // not kept in the settings file.
    void ForgetStoredPassword();
    // Exit has begun: no reconnecting, no dialogs.
    void BeginShutdown();

    // Units wait while a box about an element is open.
    void HoldUnits() { link_->HoldDispatch(); }
    void ReleaseUnits() { link_->ReleaseDispatch(); }

    // The hold-to-toggle key: function 200, 201 or 202 pressed, and released.
    // The key must be held for more than ticks x 100 ms.
    void OnOffKeyDown(int function, int ticks);
    void OnOffKeyUp();

signals:
    void connected();
    void loginNeeded();            // show the login dialog
    void searchNeeded(bool first); // the link is down: show the search
    void pbxModel(const QByteArray& pbx);
    void loginStarting();                     // a login with PBXINFO begins: read the line's settings
    void openRefused(const QString& message); // shown in an error box
    void opened();
    void closed(const QByteArray& reason, bool wait);

private:
    // What the link asks of its owner.
    int SessionHandle() const override { return handle_; }
    QString LoginLine() const override { return login_.Line; }
    void LinkConnected(const QByteArray& version) override;
    void PbxInfoAnswered(const QByteArray& pbx, const QByteArray& ret) override;
    void SessionOpened(int handle, const QByteArray& attr, int pos, const QByteArray& lineType,
                       const QByteArray& ret) override;
    void SessionClosed(const QByteArray& reason, bool wait) override;
    void PasswordJobDone();
    void OnOffTick();

    TLoginSettings& login_;
    QString iniFile_;
    QString secretKey_;
    TLink* link_ = nullptr;
    TSecretStore* secrets_ = nullptr;
    QTimer* timerReopen_ = nullptr; // 2 s PBXINFO poll after a break
    QTimer* timerOnOff_ = nullptr;  // 100 ms, the hold-to-toggle key
    TSessionState state_;
    bool open_ = false;
    int handle_ = -1;
    bool connectSeen_ = false;
    bool ready_ = false;
    bool autoOpen_ = false;
    bool shuttingDown_ = false;
    bool passInStore_ = false;
    int secretJobs_ = 0;
    int openWaiting_ = -1; // an OPEN postponed until the password is read: its PBXINFO flag
    int onOffTicks_ = 0;
    int onOffLimit_ = 20;
};
