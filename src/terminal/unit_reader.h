#pragma once

#include "link/codec.h"
#include "terminal/element_reader.h"

#include <QByteArray>

// Attributes of a received element as dispatch hands it over: the assembled
// text (the opening unit of a list joined with the current unit) and the
// current unit alone. The handlers read most attributes of the text: they
// are read through an index of it.
class TUnitReader final : public TElementReader {
public:
    TUnitReader(const QByteArray& text, const QByteArray& unit) : text_(text), unit_(unit), index_(text) {}

    QString Attribute(const QString& name) const override;
    QString TextAttribute(const QString& name) const override;
    int IntAttribute(const QString& name) const override;
    QString MarkedAttribute(const QString& name) const override;
    QString UnitAttribute(const QString& name) const override;
    int UnitIntAttribute(const QString& name) const override;
    bool IsAnswerEnd() const override;

private:
    QByteArrayView Text(const QString& name) const;

    const QByteArray& text_;
    const QByteArray& unit_;
    const Veld::TAttributeIndex index_;
};
