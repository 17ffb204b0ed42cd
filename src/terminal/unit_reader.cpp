#include "terminal/unit_reader.h"

#include "platform/code_page.h"

#include <array>

namespace {
// An attribute name (plain ASCII) as bytes, without building a byte array;
// longer names than any the exchange sends read as absent.
class TName {
public:
    explicit TName(const QString& name) : size_(name.size() <= kMax ? name.size() : 0) {
        for (qsizetype i = 0; i < size_; ++i)
            bytes_[size_t(i)] = char(name[i].unicode() < 128 ? name[i].unicode() : '?');
    }
    QByteArrayView View() const { return QByteArrayView(bytes_.data(), size_); }
    bool Usable() const { return size_ > 0; }

private:
    static constexpr qsizetype kMax = 32;
    std::array<char, kMax> bytes_;
    qsizetype size_;
};
} // namespace

QByteArrayView TUnitReader::Text(const QString& name) const {
    const TName n(name);
    return n.Usable() ? index_.View(n.View()) : QByteArrayView();
}

QString TUnitReader::Attribute(const QString& name) const {
    return Ansi::ToUnicode(Text(name));
}

QString TUnitReader::TextAttribute(const QString& name) const {
    return Veld::DecodeText(Text(name));
}

int TUnitReader::IntAttribute(const QString& name) const {
    return Veld::IntValue(Text(name));
}

QString TUnitReader::MarkedAttribute(const QString& name) const {
    return Ansi::ToUnicode(Veld::MarkedValue(text_, Text(name)));
}

QString TUnitReader::UnitAttribute(const QString& name) const {
    const TName n(name);
    return n.Usable() ? Ansi::ToUnicode(Veld::GetAttributeView(unit_, n.View())) : QString();
}

int TUnitReader::UnitIntAttribute(const QString& name) const {
    const TName n(name);
    return n.Usable() ? Veld::GetIntAttribute(unit_, n.View()) : -1;
}

bool TUnitReader::IsAnswerEnd() const {
    return Veld::Contains(text_, "</ans>");
}
