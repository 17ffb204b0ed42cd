#include "link/session.h"

#include "common/texts.h"
#include "link/secret_store.h"
#include "platform/code_page.h"
#include "platform/ini_file.h"

#include <QTimer>

TSession::TSession(TLoginSettings& login, const QString& iniFile, const QString& secretKey, QObject* parent)
    : QObject(parent), login_(login), iniFile_(iniFile), secretKey_(secretKey) {
    link_ = new TLink(this, this);
    timerReopen_ = new QTimer(this);
    timerReopen_->setObjectName(QStringLiteral("TimerReopen"));
    timerReopen_->setInterval(2000);
    connect(timerReopen_, &QTimer::timeout, this, &TSession::RequestPbxInfo);
    timerOnOff_ = new QTimer(this);
    timerOnOff_->setObjectName(QStringLiteral("TimerOnOff"));
    timerOnOff_->setInterval(100);
    connect(timerOnOff_, &QTimer::timeout, this, &TSession::OnOffTick);

    // The password lives in the secret store when there is one; a plain one
    // found in the settings moves there. A login asked for while the store is
    // read waits for it; one that has its password already never waits for the
    // store to take it (a store may ask its user first, or never answer).
    secrets_ = new TSecretStore(QStringLiteral("Torva Lindar"), this);
    if (!login_.Pass.isEmpty()) {
        secrets_->Write(secretKey_, login_.Pass, [this](bool ok) {
            passInStore_ = ok;
            if (ok && !iniFile_.isEmpty()) {
                TIniFile ini(iniFile_);
                ini.DeleteKey(QStringLiteral("USR"), QStringLiteral("Pass"));
                ini.UpdateFile();
            }
        });
    } else {
        ++secretJobs_;
        secrets_->Read(secretKey_, [this](bool ok, const QString& value) {
            if (ok && !value.isEmpty()) {
                login_.Pass = value;
                passInStore_ = true;
            }
            PasswordJobDone();
        });
    }
}

TSession::~TSession() {
    ForgetStoredPassword();
}

void TSession::ForgetStoredPassword() {
    if (passInStore_) login_.Pass.clear();
}

void TSession::PasswordJobDone() {
    if (--secretJobs_ > 0 || openWaiting_ < 0) return;
    const bool withPbxInfo = openWaiting_ == 1;
    openWaiting_ = -1;
    RequestOpen(withPbxInfo);
}

void TSession::SetPassword(const QString& pass) {
    login_.Pass = pass;
    if (!TSecretStore::Built()) return;
    secrets_->Write(secretKey_, pass, [this](bool ok) { passInStore_ = ok; });
}

void TSession::SetLogin(const QString& user, const QString& pass, const QString& line, bool pbxUser) {
    login_.User = user;
    login_.Line = line;
    login_.PbxUser = pbxUser;
    SetPassword(pass);
}

void TSession::SetReady() {
    ready_ = true;
    if (!connectSeen_ || shuttingDown_) return;
    if (LogsInByItself())
        RequestOpen(true);
    else
        Open();
}

void TSession::Open() {
    if (shuttingDown_) return;
    if (!link_->Connected)
        emit searchNeeded(true);
    else
        emit loginNeeded();
}

void TSession::Close() {
    link_->BeginRequest("<req");
    link_->AddAttribute("Type", "CLOSE");
    link_->AddIntAttribute("Handle", handle_);
    link_->EndRequest("/>");
    link_->SendRequest();
}

void TSession::RequestPbxInfo() {
    link_->BeginRequest("<req");
    link_->AddAttribute("Type", "PBXINFO");
    link_->EndRequest("/>");
    link_->SendRequest();
}

void TSession::RequestOpen(bool withPbxInfo) {
    if (secretJobs_ > 0) { // the password is still being read
        openWaiting_ = std::max(openWaiting_, int(withPbxInfo));
        return;
    }
    if (withPbxInfo) {
        emit loginStarting();
        RequestPbxInfo();
    }
    link_->BeginRequest("<req");
    link_->AddAttribute("Type", "OPEN");
    link_->AddAttribute("User", Ansi::FromUnicode(login_.User));
    link_->AddAttribute("Pass", Ansi::FromUnicode(login_.Pass));
    link_->AddAttribute("Line", Ansi::FromUnicode(login_.Line));
    link_->AddAttribute("Attr", Ansi::FromUnicode(login_.Attr));
    link_->AddAttribute("Set", SetText(login_.Tariff, login_.PbxUser));
    link_->AddAttribute("Desc", "CTI-K7");
    link_->EndRequest("/>");
    link_->SendRequest();
}

void TSession::TearDown() {
    if (open_) SessionClosed(QByteArray(), true);
}

void TSession::BeginShutdown() {
    shuttingDown_ = true;
    timerReopen_->stop();
    timerOnOff_->stop();
    link_->StopReconnecting();
}

void TSession::LinkConnected(const QByteArray& version) {
    state_.Version = version;
    connectSeen_ = true;
    emit connected();
    if (!ready_ || shuttingDown_) return;
    if (link_->ReconnectMode)
        timerReopen_->start(); // log in again once the exchange is ready
    else if (LogsInByItself())
        RequestOpen(true);
    else
        Open();
}

void TSession::PbxInfoAnswered(const QByteArray& pbx, const QByteArray& ret) {
    if (ret != "OK") return;
    emit pbxModel(pbx);
    if (link_->ReconnectMode && timerReopen_->isActive()) {
        timerReopen_->stop();
        RequestOpen(false);
    }
}

void TSession::SessionOpened(int handle, const QByteArray& attr, int pos, const QByteArray& lineType,
                             const QByteArray& ret) {
    if (ret != "OK") {
        const int n = OpenRetText(ret);
        emit openRefused(n > 0 ? Text(n) : Ansi::ToUnicode(ret));
        return;
    }
    open_ = true;
    handle_ = handle;
    state_.Opened(login_.Line, attr, pos, lineType);
    emit opened();
}

void TSession::SessionClosed(const QByteArray& reason, bool wait) {
    open_ = false;
    handle_ = -1;
    state_.Closed();
    emit closed(reason, wait);
}

void TSession::OnOffKeyDown(int function, int ticks) {
    if (function == 200 && !open_) {
        Open();
        return;
    }
    if ((function == 201 && open_) || function == 202) {
        onOffTicks_ = 0;
        onOffLimit_ = ticks;
        timerOnOff_->start();
    }
}

void TSession::OnOffKeyUp() {
    timerOnOff_->stop();
}

void TSession::OnOffTick() {
    if (++onOffTicks_ <= onOffLimit_) return;
    timerOnOff_->stop();
    if (open_)
        Close();
    else
        Open();
}
