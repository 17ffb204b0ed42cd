#include "terminal/unit_reader.h"

#include "link/codec.h"
#include "platform/code_page.h"

namespace {
// Attribute names are plain ASCII.
QByteArray Name(const QString& name) { return name.toLatin1(); }
} // namespace

QString TUnitReader::Attribute(const QString& name) const {
    return Ansi::ToUnicode(Veld::GetAttributeView(text_, Name(name)));
}

QString TUnitReader::TextAttribute(const QString& name) const { return Veld::GetTextAttribute(text_, Name(name)); }

int TUnitReader::IntAttribute(const QString& name) const { return Veld::GetIntAttribute(text_, Name(name)); }

QString TUnitReader::MarkedAttribute(const QString& name) const {
    return Ansi::ToUnicode(Veld::GetMarkedAttribute(text_, Name(name)));
}

QString TUnitReader::UnitAttribute(const QString& name) const {
    return Ansi::ToUnicode(Veld::GetAttributeView(unit_, Name(name)));
}

int TUnitReader::UnitIntAttribute(const QString& name) const { return Veld::GetIntAttribute(unit_, Name(name)); }

bool TUnitReader::IsAnswerEnd() const { return Veld::Contains(text_, "</ans>"); }
