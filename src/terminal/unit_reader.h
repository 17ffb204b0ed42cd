#pragma once

#include "terminal/element_reader.h"

#include <QByteArray>

// Attributes of a received element as dispatch hands it over: the assembled
// text (the opening unit of a list joined with the current unit) and the
// current unit alone.
class TUnitReader final : public TElementReader {
public:
    TUnitReader(const QByteArray& text, const QByteArray& unit) : text_(text), unit_(unit) {}

    QString Attribute(const QString& name) const override;
    QString TextAttribute(const QString& name) const override;
    int IntAttribute(const QString& name) const override;
    QString MarkedAttribute(const QString& name) const override;
    QString UnitAttribute(const QString& name) const override;
    int UnitIntAttribute(const QString& name) const override;
    bool IsAnswerEnd() const override;

private:
    const QByteArray& text_;
    const QByteArray& unit_;
};
