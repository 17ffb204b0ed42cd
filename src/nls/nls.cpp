#include "nls/nls.h"

#include "platform/code_page.h"
#include "platform/folders.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFileInfo>

namespace {

TNLS*& TheInstance() {
    static TNLS* instance = nullptr;
    return instance;
}

const QString kPrefix = QStringLiteral("LindarLg.");

// "\n" becomes a line break; with quotes also "\"" a double quote.
QString Unescape(QString text, bool quotes) {
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    if (quotes) text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    return text;
}

// "name=value" split at the first "=".
std::pair<QString, QString> SplitLine(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) return {line, QString()};
    return {line.left(eq), line.mid(eq + 1)};
}

int ReadInt(const QString& text, int def) {
    return ParseIniInteger(text, def);
}

} // namespace

TNLS::TNLS(QObject* parent) : QObject(parent) {
    if (!TheInstance()) TheInstance() = this;
    upper_.fill(0xFF);
    sort_.fill(0xFF);
}

TNLS::~TNLS() {
    if (TheInstance() == this) TheInstance() = nullptr;
}

TNLS* TNLS::Instance() {
    return TheInstance();
}

void TNLS::SetFolder(const QString& folder) {
    folder_ = folder;
    if (!folder_.isEmpty() && !folder_.endsWith(u'/')) folder_ += u'/';
}

QString TNLS::Folder() const {
    return folder_.isEmpty() ? Folders::InstallFolder() : folder_;
}

void TNLS::SetLanguage(const QString& code) {
    code_ = code;
    OpenFile();
}

void TNLS::OpenFile() {
    const QString path = code_.isEmpty() ? QString() : FindFile(Folder(), kPrefix + code_);
    // A missing file reads as empty: every lookup keeps its default.
    file_ = std::make_unique<TIniFile>(path);
}

void TNLS::OpenBytes(const QByteArray& bytes) {
    file_ = std::make_unique<TIniFile>(QString());
    file_->LoadFromBytes(bytes);
}

QString TNLS::FilePath() const {
    return file_ ? file_->FileName() : QString();
}

QString TNLS::FileError() const {
    if (!file_ || file_->FileName().isEmpty() || !file_->Existed()) return QString();
    if (!file_->ReadError().isEmpty()) return file_->ReadError();
    if (!file_->SectionExists(QStringLiteral("Texty")))
        return QStringLiteral("no [Texty] section: not a language file");
    return QString();
}

void TNLS::CloseFile() {
    file_.reset();
}

QString TNLS::ReadString(const QString& section, const QString& key, const QString& def) const {
    return file_ ? file_->ReadString(section, key, def) : def;
}

void TNLS::LoadTexts() {
    texts_.clear();
    ranges_.clear();
    digraphs_.clear();
    cache_ = Range();
    upper_.fill(0xFF);
    sort_.fill(0xFF);
    if (!file_) return;

    for (const QString& line : file_->ReadSectionLines(QStringLiteral("Texty"))) {
        const auto [name, value] = SplitLine(Unescape(line, true));
        const QString key = name.trimmed();
        if (!texts_.contains(key)) texts_.insert(key, value);
    }
    ranges_ = file_->ReadSectionValues(QStringLiteral("ParamHintRange"));

    for (const QString& line : file_->ReadSectionValues(QStringLiteral("Sort"))) {
        const auto [name, value] = SplitLine(line);
        const QByteArray b = Ansi::FromUnicode(name);
        if (b.isEmpty() || quint8(b[0]) == 0 || quint8(b[0]) == 0xFF) continue;
        sort_[quint8(b[0])] = quint8(ReadInt(value, 255));
    }
    for (const QString& line : file_->ReadSectionValues(QStringLiteral("Upper"))) {
        const auto [name, value] = SplitLine(line);
        const QByteArray b = Ansi::FromUnicode(name), v = Ansi::FromUnicode(value);
        if (b.isEmpty() || v.isEmpty()) continue;
        upper_[quint8(b[0])] = quint8(v[0]);
    }
    for (const QString& line : file_->ReadSectionValues(QStringLiteral("Double"))) {
        const auto [name, value] = SplitLine(line);
        QByteArray b = Ansi::FromUnicode(name);
        if (b.isEmpty()) continue;
        for (char& c : b)
            if (sort_[quint8(c)] != 0xFF) c = char(sort_[quint8(c)]);
        digraphs_.append({b, char(quint8(ReadInt(value, 255)))});
    }
}

QString TNLS::Text(int number) const {
    return texts_.value(QString::number(number));
}

QString TNLS::EscapedText(const QString& section, int number, const QString& def) {
    QString text = EscapedText(section, QString::number(number), def);
    if (section.compare(u"ParamHint", Qt::CaseInsensitive) == 0) {
        if (text.isEmpty()) text = RangeHintText(number);
        if (!text.isEmpty()) text.prepend(u'\n');
    }
    return text;
}

QString TNLS::EscapedText(const QString& section, const QString& key, const QString& def) {
    return Unescape(ReadString(section, key, def), false);
}

QString TNLS::RangeHintText(int number) {
    const qint64 n = number;
    auto inCache = [&] {
        return cache_.modulus != 0 && n % cache_.modulus == cache_.residue && cache_.lowest <= n &&
               n <= cache_.highest;
    };
    if (inCache()) return cache_.text;
    // A miss forgets the old range too, so its numbers are looked up again.
    cache_ = Range();
    for (const QString& line : ranges_) {
        auto [name, value] = SplitLine(line);
        name = name.trimmed();
        const qsizetype first = name.indexOf(u'x');
        if (first < 0) continue;
        name[first] = u'0';
        qsizetype last = first;
        const qsizetype second = name.indexOf(u'x', first + 1);
        if (second >= 0) {
            name[second] = u'0';
            last = second;
        }
        const qsizetype fromEnd = name.size() - (last + 1); // 0 when the x was the last character
        if (fromEnd > 3) continue;
        const qint64 step = fromEnd == 0 ? 1 : fromEnd == 1 ? 10 : fromEnd == 2 ? 100 : 1000;
        const qint64 h = ReadInt(name, 0);
        const qsizetype c1 = value.indexOf(u',');
        const qsizetype c2 = c1 < 0 ? -1 : value.indexOf(u',', c1 + 1);
        if (c2 < 0) continue;
        const qint64 lo = ReadInt(value.left(c1), 0), hi = ReadInt(value.mid(c1 + 1, c2 - c1 - 1), 0);
        if (n % step == h % step && lo * step + h <= n && n <= hi * step + h) {
            cache_ = {h % step, step, lo * step + h, hi * step + h, value.mid(c2 + 1)};
            break;
        }
    }
    return cache_.text;
}

QByteArray TNLS::SortKeyBytes(const QString& text) const {
    return SortKeyOf(text, upper_, sort_, digraphs_);
}

std::function<QString(const QString&)> TNLS::SortKeyFunction() const {
    return [upper = upper_, sort = sort_, digraphs = digraphs_](const QString& text) {
        return Ansi::ToUnicode(SortKeyOf(text, upper, sort, digraphs));
    };
}

QByteArray TNLS::SortKeyOf(const QString& text, const std::array<quint8, 256>& upper,
                           const std::array<quint8, 256>& sort, const QList<Digraph>& digraphs) {
    QByteArray key = Ansi::FromUnicode(text);
    for (char& c : key) {
        const quint8 b = quint8(c);
        if (upper[b] != 0xFF)
            c = char(upper[b]);
        else if (b >= 'a' && b <= 'z')
            c = char(b - 'a' + 'A');
    }
    for (char& c : key)
        if (sort[quint8(c)] != 0xFF) c = char(sort[quint8(c)]);
    for (const Digraph& d : digraphs) {
        // Each occurrence gives way to one character in place of two.
        for (qsizetype at = key.indexOf(d.name); at >= 0; at = key.indexOf(d.name, at + 1)) {
            key.remove(at, 2);
            key.insert(at, d.replacement);
        }
    }
    return key;
}

QString TNLS::SortKey(const QString& text) const {
    return Ansi::ToUnicode(SortKeyBytes(text));
}

QStringList TNLS::Languages(const QString& folder) {
    QStringList codes;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name)) {
        const QString name = info.fileName();
        if (!name.startsWith(kPrefix, Qt::CaseInsensitive)) continue;
        const QString code = name.mid(kPrefix.size()).toLower();
        // A code must name its own file: no empty code, no further dots.
        if (code.isEmpty() || code.contains(u'.') || codes.contains(code)) continue;
        codes.append(code);
    }
    codes.sort();
    return codes;
}

QString TNLS::FindFile(const QString& folder, const QString& name) {
    if (name.isEmpty() || name.contains(u'/')) return QString();
    return Folders::FindFileAnyCase(folder, name);
}

QString TNLS::DefaultPortName(const QString& code) {
    // Codes are file name extensions, so their case does not matter.
    const QString c = code.toLower();
    if (c == u"cz") return QStringLiteral("Beze jmena    ");
    if (c == u"sk") return QStringLiteral("Bez mena      ");
    if (c == u"de") return QStringLiteral("Ohne Name     ");
    return QStringLiteral("Untitled      ");
}

QString TNLS::HelpFileFor(const QString& folder, const QString& code) {
    const QString own = FindFile(folder, QStringLiteral("Torvd") + code + QStringLiteral(".html"));
    if (!own.isEmpty()) return own;
    const QString eng = FindFile(folder, QStringLiteral("Torvdeng.html"));
    return eng.isEmpty() ? QDir(folder).filePath(QStringLiteral("Torvdeng.html")) : eng;
}
