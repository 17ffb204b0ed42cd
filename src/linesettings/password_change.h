#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class TSession;

// Changing the line's password at the exchange: SETPASS with the old and the
// new password. When the exchange takes it, the new password becomes the
// session's login password (and so the stored one) for the next login.
class TPasswordChange : public QObject {
    Q_OBJECT
public:
    enum class TResult { Taken, Refused, NoAnswer };

    explicit TPasswordChange(TSession& session, QObject* parent = nullptr);
    ~TPasswordChange() override;

    // What the dialog's OK needs: a new password, typed the same twice.
    static bool Acceptable(const QString& pass, const QString& confirm);
    // Sends SETPASS; false (nothing sent) when the new password is not
    // acceptable, no session is open or a change is still waiting.
    bool Send(const QString& oldPass, const QString& pass, const QString& confirm);
    bool Waiting() const { return waiting_; }

signals:
    // ret: the exchange's Ret ("OK" when taken); empty when the session
    // ended before the answer.
    void finished(TPasswordChange::TResult result, const QByteArray& ret);

private:
    void Answered(const QByteArray& text);
    void Finish(TResult result, const QByteArray& ret);

    QPointer<TSession> session_; // a dialog may outlive the session at exit
    int subscription_ = 0;
    bool waiting_ = false;
    QString pending_;
};
