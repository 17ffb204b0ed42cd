#pragma once

#include <QString>

// Reads the attributes of one received element (as dispatch hands it over:
// for a multi-unit element the opening unit joined with the current one).
// Missing texts read "", missing or unreadable numbers -1.
class TElementReader {
public:
    virtual ~TElementReader() = default;
    // The raw value, in the ANSI code page.
    virtual QString Attribute(const QString& name) const = 0;
    // The value with its character references decoded.
    virtual QString TextAttribute(const QString& name) const = 0;
    virtual int IntAttribute(const QString& name) const = 0;
    // The raw value with "/" in front on the closing unit of a list.
    virtual QString MarkedAttribute(const QString& name) const = 0;
    // Attributes of the current unit alone (the ports of a PBXINFO answer).
    virtual QString UnitAttribute(const QString& name) const = 0;
    virtual int UnitIntAttribute(const QString& name) const = 0;
    // The current unit closes the answer ("</ans>").
    virtual bool IsAnswerEnd() const = 0;
};
