#include "record_filter.h"

#include <optional>

namespace {
struct TToken {
    enum TKind { End, Word, Quoted, Number, Open, Close, Equal, Bad } Kind = End;
    QByteArray Text; // a word in upper case; a quoted text without its apostrophes
};

class TLexer {
public:
    explicit TLexer(const QByteArray& text) : s_(text) {}
    TToken Next() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n'))
            ++i_;
        if (i_ >= s_.size()) return {};
        const char c = s_[i_];
        if (c == '(') return ++i_, TToken{TToken::Open, "("};
        if (c == ')') return ++i_, TToken{TToken::Close, ")"};
        if (c == '=') return ++i_, TToken{TToken::Equal, "="};
        if (c == '\'') {
            const qsizetype end = s_.indexOf('\'', i_ + 1);
            if (end < 0) return i_ = s_.size(), TToken{TToken::Bad, "unterminated text"};
            TToken t{TToken::Quoted, s_.mid(i_ + 1, end - i_ - 1)};
            i_ = end + 1;
            return t;
        }
        auto isWord = [](char ch) {
            return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                   ch == '_';
        };
        if (!isWord(c)) return ++i_, TToken{TToken::Bad, QByteArray(1, c)};
        const qsizetype start = i_;
        while (i_ < s_.size() && isWord(s_[i_]))
            ++i_;
        const QByteArray word = s_.mid(start, i_ - start);
        bool digits = true;
        for (const char ch : word)
            digits &= ch >= '0' && ch <= '9';
        return {digits ? TToken::Number : TToken::Word, digits ? word : word.toUpper()};
    }

private:
    const QByteArray& s_;
    qsizetype i_ = 0;
};
} // namespace

// Recursive descent over: or-expression := and-expression ("or" and-expression)*;
// and-expression := unary ("and" unary)*; unary := "NOT" unary | "(" or-expression ")"
// | field LIKE text | field = value | field BETWEEN value and value.
class TFilterParser {
public:
    TFilterParser(TRecordFilter& f, const QByteArray& text, bool yearFirst,
                  const TRecordFilter::TFieldIndex& fields)
        : f_(f), lex_(text), yearFirst_(yearFirst), fields_(fields) {
        tok_ = lex_.Next();
    }
    std::optional<int> Run() {
        const std::optional<int> root = Or();
        if (root && tok_.Kind != TToken::End) return Fail("unexpected " + tok_.Text);
        return root;
    }
    QString Error;

private:
    using TOp = TRecordFilter::TOp;
    std::optional<int> Fail(const QByteArray& why) {
        if (Error.isEmpty()) Error = QString::fromLatin1(why);
        return std::nullopt;
    }
    void Advance() { tok_ = lex_.Next(); }
    bool IsWord(const char* w) const { return tok_.Kind == TToken::Word && tok_.Text == w; }
    int Add(TRecordFilter::TNode n) {
        f_.nodes_.push_back(std::move(n));
        return int(f_.nodes_.size()) - 1;
    }
    std::optional<int> Chain(TOp op, const char* word, std::optional<int> (TFilterParser::*next)()) {
        std::optional<int> left = (this->*next)();
        while (left && IsWord(word)) {
            Advance();
            const std::optional<int> right = (this->*next)();
            if (!right) return right;
            TRecordFilter::TNode n;
            n.Op = op;
            n.Left = *left;
            n.Right = *right;
            left = Add(n);
        }
        return left;
    }
    std::optional<int> Or() { return Chain(TOp::Or, "OR", &TFilterParser::And); }
    std::optional<int> And() { return Chain(TOp::And, "AND", &TFilterParser::Unary); }
    std::optional<int> Unary() {
        if (++depth_ > 64) return Fail("nested too deep");
        struct TLeave {
            int& d;
            ~TLeave() { --d; }
        } leave{depth_};
        if (IsWord("NOT")) {
            Advance();
            const std::optional<int> inner = Unary();
            if (!inner) return inner;
            TRecordFilter::TNode n;
            n.Op = TOp::Not;
            n.Left = *inner;
            return Add(n);
        }
        if (tok_.Kind == TToken::Open) {
            Advance();
            const std::optional<int> inner = Or();
            if (!inner) return inner;
            if (tok_.Kind != TToken::Close) return Fail("missing )");
            Advance();
            return inner;
        }
        return Comparison();
    }
    // A value: a quoted text or a number; a date for DATUM.
    std::optional<QByteArray> Value() {
        if (tok_.Kind != TToken::Quoted && tok_.Kind != TToken::Number) {
            Fail("a value expected");
            return std::nullopt;
        }
        QByteArray v = tok_.Text;
        Advance();
        return v;
    }
    std::optional<QDate> DateValue() {
        if (tok_.Kind != TToken::Quoted) {
            Fail("a date expected");
            return std::nullopt;
        }
        const QDate d = TRecordFilter::ParseDate(tok_.Text, yearFirst_);
        if (!d.isValid()) {
            Fail("bad date '" + tok_.Text + "'");
            return std::nullopt;
        }
        Advance();
        return d;
    }
    std::optional<int> Comparison() {
        if (tok_.Kind != TToken::Word) return Fail("a field expected");
        const QByteArray name = tok_.Text;
        const bool date = name == "DATUM";
        TRecordFilter::TNode n;
        if (!date) {
            n.Field = fields_(name);
            if (n.Field < 0) return Fail("unknown field " + name);
        }
        Advance();
        if (IsWord("LIKE")) {
            Advance();
            if (date || tok_.Kind != TToken::Quoted) return Fail("LIKE needs a text field and a text");
            n.Op = TOp::Like;
            n.Value = tok_.Text;
            Advance();
            return Add(n);
        }
        if (tok_.Kind == TToken::Equal) {
            Advance();
            if (date) {
                const std::optional<QDate> d = DateValue();
                if (!d) return std::nullopt;
                n.Op = TOp::DateEqual;
                n.From = n.To = *d;
            } else {
                const std::optional<QByteArray> v = Value();
                if (!v) return std::nullopt;
                n.Op = TOp::Equal;
                n.Value = *v;
            }
            return Add(n);
        }
        if (IsWord("BETWEEN")) {
            Advance();
            if (date) {
                const std::optional<QDate> from = DateValue();
                if (!from) return std::nullopt;
                if (!IsWord("AND")) return Fail("BETWEEN needs and");
                Advance();
                const std::optional<QDate> to = DateValue();
                if (!to) return std::nullopt;
                n.Op = TOp::DateBetween;
                n.From = *from;
                n.To = *to;
            } else {
                const std::optional<QByteArray> from = Value();
                if (!from) return std::nullopt;
                if (!IsWord("AND")) return Fail("BETWEEN needs and");
                Advance();
                const std::optional<QByteArray> to = Value();
                if (!to) return std::nullopt;
                n.Op = TOp::Between;
                n.Value = *from;
                n.Value2 = *to;
            }
            return Add(n);
        }
        return Fail("an operator expected after " + name);
    }

    TRecordFilter& f_;
    TLexer lex_;
    TToken tok_;
    bool yearFirst_;
    const TRecordFilter::TFieldIndex& fields_;
    int depth_ = 0;
};

bool TRecordFilter::Parse(const QByteArray& text, bool yearFirst, const TFieldIndex& fields) {
    nodes_.clear();
    Error.clear();
    if (text.trimmed().isEmpty()) {
        nodes_.push_back({});
        root_ = 0;
        return true;
    }
    TFilterParser p(*this, text, yearFirst, fields);
    const std::optional<int> root = p.Run();
    if (!root) {
        SelectNone();
        Error = p.Error;
        return false;
    }
    root_ = *root;
    return true;
}

void TRecordFilter::SelectNone() {
    TNode none;
    none.Op = TOp::None;
    nodes_.assign(1, none);
    root_ = 0;
}

bool TRecordFilter::Matches(const TRecordView& r) const {
    return root_ >= 0 && Eval(root_, r);
}

bool TRecordFilter::Eval(int i, const TRecordView& r) const {
    const TNode& n = nodes_[size_t(i)];
    switch (n.Op) {
    case TOp::All:
        return true;
    case TOp::None:
        return false;
    case TOp::And:
        return Eval(n.Left, r) && Eval(n.Right, r);
    case TOp::Or:
        return Eval(n.Left, r) || Eval(n.Right, r);
    case TOp::Not:
        return !Eval(n.Left, r);
    case TOp::Like:
        return Like(r.Text(n.Field), n.Value);
    case TOp::Equal:
        return r.Text(n.Field) == n.Value;
    case TOp::Between: {
        const QByteArray v = r.Text(n.Field);
        return v >= n.Value && v <= n.Value2;
    }
    case TOp::DateEqual:
    case TOp::DateBetween:
        return r.Date.isValid() && r.Date >= n.From && r.Date <= n.To;
    }
    return false;
}

QDate TRecordFilter::ParseDate(const QByteArray& text, bool yearFirst) {
    const QByteArrayList parts = text.split('/');
    if (parts.size() != 3) return {};
    int v[3];
    for (int i = 0; i < 3; ++i) {
        const QByteArray& p = parts[i];
        if (p.isEmpty() || p.size() > 4) return {};
        for (const char c : p)
            if (c < '0' || c > '9') return {};
        v[i] = p.toInt();
    }
    // Version 2 writes each part with two digits, year first; the others
    // month, day and a four-digit year.
    if (yearFirst) {
        if (parts[0].size() != 2 || parts[1].size() != 2 || parts[2].size() != 2) return {};
        return QDate(2000 + v[0], v[1], v[2]);
    }
    if (parts[2].size() != 4 || parts[0].size() > 2 || parts[1].size() > 2) return {};
    return QDate(v[2], v[0], v[1]);
}

QByteArray TRecordFilter::DateText(QDate d, bool yearFirst) {
    if (yearFirst)
        return QStringLiteral("'%1/%2/%3'")
            .arg(d.year() % 100, 2, 10, QLatin1Char('0'))
            .arg(d.month(), 2, 10, QLatin1Char('0'))
            .arg(d.day(), 2, 10, QLatin1Char('0'))
            .toLatin1();
    return QStringLiteral("'%1/%2/%3'").arg(d.month()).arg(d.day()).arg(d.year()).toLatin1();
}

bool TRecordFilter::Like(const QByteArray& text, const QByteArray& pattern) {
    // Iterative match with one back-track point for the last %.
    qsizetype t = 0, p = 0, star = -1, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '_' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '%') {
            star = p++;
            mark = t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '%')
        ++p;
    return p == pattern.size();
}
