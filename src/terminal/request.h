#pragma once

#include <QList>
#include <QString>

// One attribute of a request, in the order it goes on the wire.
struct TAttribute {
    QString Name;
    QString Value;
    bool operator==(const TAttribute&) const = default;
};
using TAttributes = QList<TAttribute>;

// A request ready to be written by the codec: <req Name="Value" ... />.
struct TRequest {
    TAttributes Attributes;

    TRequest& Add(const QString& name, const QString& value);
    TRequest& Add(const QString& name, int value);
    // The value of the first attribute called name; "" when there is none.
    QString Value(const QString& name) const;
    bool Has(const QString& name) const;
    // The element as the codec writes it, for traces and tests.
    QString Text() const;
};
using TRequests = QList<TRequest>;
