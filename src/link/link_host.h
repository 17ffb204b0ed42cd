#pragma once

#include <QByteArray>
#include <QString>

// What the link needs from the session owner (the main form).
class TLinkHost {
public:
    virtual ~TLinkHost() = default;
    virtual int SessionHandle() const = 0;
    // The line configured for login; no connection is made without one.
    virtual QString LoginLine() const = 0;
    virtual void LinkConnected(const QByteArray& version) = 0;
    virtual void PbxInfoAnswered(const QByteArray& pbx, const QByteArray& ret) = 0;
    virtual void SessionOpened(int handle, const QByteArray& attr, int pos, const QByteArray& lineType,
                               const QByteArray& ret) = 0;
    virtual void SessionClosed(const QByteArray& reason, bool wait) = 0;
};
