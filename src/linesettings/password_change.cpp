#include "linesettings/password_change.h"

#include "link/codec.h"
#include "link/session.h"
#include "platform/code_page.h"

TPasswordChange::TPasswordChange(TSession& session, QObject* parent) : QObject(parent), session_(&session) {
    subscription_ = session_->Link().Handlers.Subscribe(
        "SETPASS", [this](const QByteArray& text, const QByteArray&) { Answered(text); });
    connect(session_, &TSession::closed, this, [this] {
        if (waiting_) Finish(TResult::NoAnswer, {});
    });
}

TPasswordChange::~TPasswordChange() {
    if (session_) session_->Link().Handlers.Unsubscribe(subscription_);
}

bool TPasswordChange::Acceptable(const QString& pass, const QString& confirm) {
    return !pass.isEmpty() && pass == confirm;
}

bool TPasswordChange::Send(const QString& oldPass, const QString& pass, const QString& confirm) {
    if (waiting_ || !Acceptable(pass, confirm) || !session_ || !session_->IsOpen()) return false;
    TLink& link = session_->Link();
    link.BeginRequest("<req");
    link.AddAttribute("Type", "SETPASS");
    link.AddIntAttribute("Handle", session_->Handle());
    link.AddAttribute("Act", "SET");
    link.AddAttribute("OldPass", Ansi::FromUnicode(oldPass));
    link.AddAttribute("Pass", Ansi::FromUnicode(pass));
    link.EndRequest("/>");
    if (!link.SendRequest()) return false;
    waiting_ = true;
    pending_ = pass;
    return true;
}

void TPasswordChange::Answered(const QByteArray& text) {
    if (!waiting_) return;
    const QByteArray ret = Veld::GetAttribute(text, "Ret");
    if (ret == "OK") {
        session_->SetPassword(pending_);
        Finish(TResult::Taken, ret);
    } else {
        Finish(TResult::Refused, ret);
    }
}

void TPasswordChange::Finish(TResult result, const QByteArray& ret) {
    waiting_ = false;
    pending_.clear();
    emit finished(result, ret);
}
