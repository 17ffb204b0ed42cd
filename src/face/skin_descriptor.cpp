#include "face/skin_descriptor.h"

#include <limits>

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// A cursor over a descriptor with the conversions scanf would apply.
class TScanner {
public:
    explicit TScanner(QStringView text) : text_(text) {}

    void SkipBlanks() {
        while (at_ < text_.size() && IsBlank(text_[at_]))
            ++at_;
    }
    // "%d": blanks, an optional sign, at least one digit; saturates like strtol.
    bool Int(int& out) {
        SkipBlanks();
        qsizetype i = at_;
        bool negative = false;
        if (i < text_.size() && (text_[i] == u'+' || text_[i] == u'-')) negative = text_[i++] == u'-';
        const qsizetype digits = i;
        qint64 value = 0;
        while (i < text_.size() && text_[i] >= u'0' && text_[i] <= u'9') {
            value = value * 10 + (text_[i].unicode() - u'0');
            if (value > qint64(std::numeric_limits<int>::max()) + 1)
                value = qint64(std::numeric_limits<int>::max()) + 1;
            ++i;
        }
        if (i == digits) return false;
        at_ = i;
        if (negative) value = -value;
        out = int(
            qBound(qint64(std::numeric_limits<int>::min()), value, qint64(std::numeric_limits<int>::max())));
        return true;
    }
    // A literal character of the pattern.
    bool Literal(QChar c) {
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    // "%c": any one character, blanks included.
    bool Char(QChar& out) {
        if (at_ >= text_.size()) return false;
        out = text_[at_++];
        return true;
    }
    // "%s": blanks, then a word of at least one character.
    bool Word(QString& out, int maxLength) {
        SkipBlanks();
        const qsizetype from = at_;
        while (at_ < text_.size() && !IsBlank(text_[at_]))
            ++at_;
        if (at_ == from) return false;
        out = text_.sliced(from, qMin<qsizetype>(at_ - from, maxLength)).toString();
        return true;
    }

private:
    QStringView text_;
    qsizetype at_ = 0;
};

bool ScanBounds(TScanner& s, int& left, int& top, int& width, int& height) {
    if (!s.Int(left)) return false;
    s.SkipBlanks();
    if (!s.Int(top)) return false;
    s.SkipBlanks();
    if (!s.Int(width)) return false;
    s.SkipBlanks();
    return s.Int(height);
}

QString BoundsText(int left, int top, int width, int height) {
    return QStringLiteral("%1 %2 %3 %4").arg(left).arg(top).arg(width).arg(height);
}

} // namespace

TImageDescriptor ParseImageDescriptor(QStringView text) {
    TImageDescriptor d;
    TScanner s(text);
    if (!ScanBounds(s, d.left, d.top, d.width, d.height) || !s.Literal(u':') || !s.Int(d.spriteX)) return d;
    s.SkipBlanks();
    if (!s.Int(d.spriteY) || !s.Literal(u':')) return d;
    s.Int(d.code);
    return d;
}

TLabelDescriptor ParseLabelDescriptor(QStringView text) {
    TLabelDescriptor d;
    TScanner s(text);
    QChar look, align;
    if (!ScanBounds(s, d.left, d.top, d.width, d.height) || !s.Literal(u':') || !s.Char(look)) return d;
    d.transparent = look == u'T';
    if (!s.Char(align)) return d;
    d.align = align == u'R' ? TSkinAlign::Right : align == u'C' ? TSkinAlign::Center : TSkinAlign::Left;
    if (s.Literal(u':')) s.Word(d.link, MaxLinkLength);
    return d;
}

QString ImageDescriptorText(const TImageDescriptor& d) {
    return BoundsText(d.left, d.top, d.width, d.height) +
           QStringLiteral(":%1 %2:%3").arg(d.spriteX).arg(d.spriteY).arg(d.code);
}

QString LabelDescriptorText(const TLabelDescriptor& d) {
    QString text = BoundsText(d.left, d.top, d.width, d.height) + u':' + QChar(d.transparent ? u'T' : u'F') +
                   QChar(d.align == TSkinAlign::Right    ? u'R'
                         : d.align == TSkinAlign::Center ? u'C'
                                                         : u'L');
    if (!d.link.isEmpty()) text += u':' + d.link;
    return text;
}
