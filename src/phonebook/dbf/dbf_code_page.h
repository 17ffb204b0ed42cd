#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Text conversion for one table: the code page its header marks, or the
// program's ANSI code page when the mark is absent, unknown or the same.
class TDbfCodePage {
public:
    // The mark (header byte 29) of a code page name; 0 when it has none.
    static quint8 MarkOf(const QByteArray& codePage);
    // The code page name of a mark; empty when unknown.
    static QByteArray NameOf(quint8 mark);

    explicit TDbfCodePage(quint8 mark = 0);

    QString Decode(QByteArrayView bytes) const;
    // Characters the code page cannot express become '?'.
    QByteArray Encode(QStringView text) const;

private:
    QByteArray name_; // empty: the ANSI code page
};
