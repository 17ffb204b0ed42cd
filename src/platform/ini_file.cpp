#include "platform/ini_file.h"

#include "platform/code_page.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QByteArray Trimmed(QByteArrayView v) {
    return v.trimmed().toByteArray();
}

} // namespace

int ParseIniInteger(const QString& text, int def, bool* ok) {
    const QString t = text.trimmed();
    bool good = false;
    qlonglong value = 0;
    if (t.startsWith(u"0x", Qt::CaseInsensitive))
        value = t.mid(2).toLongLong(&good, 16);
    else if (t.startsWith(u'$'))
        value = t.mid(1).toLongLong(&good, 16);
    else
        value = t.toLongLong(&good, 10);
    // Hexadecimal may spell a negative 32-bit value (FFFFFFFF); decimal must fit.
    if (good && (value < INT_MIN || value > qlonglong(UINT_MAX))) good = false;
    if (good && !t.startsWith(u"0x", Qt::CaseInsensitive) && !t.startsWith(u'$') && value > INT_MAX)
        good = false;
    if (ok) *ok = good;
    return good ? int(quint32(value)) : def;
}

TIniFile::TIniFile(const QString& fileName) : fileName_(fileName) {
    if (fileName_.isEmpty() || !QFileInfo::exists(fileName_)) return;
    existed_ = true;
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly)) {
        readError_ = file.errorString();
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        readError_ = file.errorString();
        return;
    }
    LoadFromBytes(bytes);
}

TIniFile::~TIniFile() {
    UpdateFile();
}

QByteArray TIniFile::Fold(const QString& name) {
    return Ansi::FromUnicode(name.trimmed().toLower());
}

void TIniFile::LoadFromBytes(const QByteArray& bytes) {
    lines_.clear();
    QByteArray section;
    // A byte order mark some editors write in front is not part of the first
    // line; it is written back as it was.
    byteOrderMark_ = bytes.startsWith("\xEF\xBB\xBF");
    qsizetype start = byteOrderMark_ ? 3 : 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = n;
        qsizetype stop = end;
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        Line line;
        line.raw = bytes.mid(start, stop - start);
        const QByteArray t = Trimmed(line.raw);
        if (t.startsWith('[')) {
            const qsizetype close = t.indexOf(']');
            const QByteArray name = close > 0 ? t.mid(1, close - 1) : t.mid(1);
            section = Trimmed(Ansi::FromUnicode(Ansi::ToUnicode(name).toLower()));
            line.header = true;
        } else if (!t.isEmpty() && t[0] != ';' && t[0] != '#') {
            const qsizetype eq = line.raw.indexOf('=');
            if (eq > 0) {
                const QByteArray key = Trimmed(QByteArrayView(line.raw).first(qMax<qsizetype>(0, eq)));
                if (!key.isEmpty()) line.key = Ansi::FromUnicode(Ansi::ToUnicode(key).toLower());
            }
        }
        line.section = section;
        lines_.push_back(std::move(line));
        start = end + 1;
    }
}

QByteArray TIniFile::ToBytes() const {
    QByteArray out = byteOrderMark_ ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const Line& line : lines_) {
        out += line.raw;
        out += "\r\n";
    }
    return out;
}

qsizetype TIniFile::FindSection(const QByteArray& section) const {
    for (qsizetype i = 0; i < qsizetype(lines_.size()); ++i)
        if (lines_[i].header && lines_[i].section == section) return i;
    return -1;
}

qsizetype TIniFile::FindKey(const QByteArray& section, const QByteArray& key) const {
    // Windows reads the first section of the name only.
    const qsizetype head = FindSection(section);
    if (head < 0 || key.isEmpty()) return -1;
    for (qsizetype i = head + 1; i < qsizetype(lines_.size()) && !lines_[i].header; ++i)
        if (lines_[i].key == key) return i;
    return -1;
}

QByteArray TIniFile::RawValue(qsizetype line) const {
    const QByteArray& raw = lines_[line].raw;
    return Trimmed(QByteArrayView(raw).sliced(raw.indexOf('=') + 1));
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    const qsizetype i = FindKey(Fold(section), Fold(key));
    return i < 0 ? def : Ansi::ToUnicode(RawValue(i));
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
    const qsizetype i = FindKey(Fold(section), Fold(key));
    if (i < 0) return def;
    return ParseIniInteger(Ansi::ToUnicode(RawValue(i)), def);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const QByteArray fs = Fold(section), fk = Fold(key);
    if (fk.isEmpty()) return;
    QByteArray raw = Ansi::FromUnicode(key.trimmed()) + '=' + Ansi::FromUnicode(value);
    // A value never spans lines: a line break would make a new key of its rest.
    raw.replace('\r', ' ').replace('\n', ' ');
    const qsizetype i = FindKey(fs, fk);
    if (i >= 0) {
        if (lines_[i].raw != raw) {
            lines_[i].raw = raw;
            modified_ = true;
        }
        return;
    }
    Line line{raw, fs, fk, false};
    qsizetype head = FindSection(fs);
    if (head < 0) {
        if (!lines_.empty() && !Trimmed(lines_.back().raw).isEmpty())
            lines_.push_back(Line{QByteArray(), lines_.back().section, QByteArray(), false});
        lines_.push_back(Line{'[' + Ansi::FromUnicode(section.trimmed()) + ']', fs, QByteArray(), true});
        lines_.push_back(std::move(line));
    } else {
        // After the section's last non-blank line.
        qsizetype at = head + 1;
        for (qsizetype j = head + 1; j < qsizetype(lines_.size()) && !lines_[j].header; ++j)
            if (!Trimmed(lines_[j].raw).isEmpty()) at = j + 1;
        lines_.insert(lines_.begin() + at, std::move(line));
    }
    modified_ = true;
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const {
    return FindSection(Fold(section)) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    return FindKey(Fold(section), Fold(key)) >= 0;
}

QStringList TIniFile::ReadSections() const {
    QStringList out;
    QList<QByteArray> seen;
    for (const Line& line : lines_) {
        if (!line.header || seen.contains(line.section)) continue;
        seen.append(line.section);
        const QByteArray t = Trimmed(line.raw);
        const qsizetype close = t.indexOf(']');
        out.append(Ansi::ToUnicode(Trimmed(close > 0 ? t.mid(1, close - 1) : t.mid(1))));
    }
    return out;
}

QStringList TIniFile::ReadSection(const QString& section) const {
    QStringList out;
    QList<QByteArray> seen;
    const qsizetype head = FindSection(Fold(section));
    if (head < 0) return out;
    for (qsizetype i = head + 1; i < qsizetype(lines_.size()) && !lines_[i].header; ++i) {
        const Line& line = lines_[i];
        if (line.key.isEmpty() || seen.contains(line.key)) continue;
        seen.append(line.key);
        out.append(Ansi::ToUnicode(
            Trimmed(QByteArrayView(line.raw).first(qMax<qsizetype>(0, line.raw.indexOf('='))))));
    }
    return out;
}

QStringList TIniFile::SectionLines(const QString& section, bool trimValues) const {
    QStringList out;
    const qsizetype head = FindSection(Fold(section));
    if (head < 0) return out;
    for (qsizetype i = head + 1; i < qsizetype(lines_.size()) && !lines_[i].header; ++i) {
        const Line& line = lines_[i];
        if (line.key.isEmpty()) continue;
        const qsizetype eq = line.raw.indexOf('=');
        const QByteArray value =
            trimValues ? RawValue(i) : QByteArrayView(line.raw).sliced(eq + 1).toByteArray();
        out.append(Ansi::ToUnicode(Trimmed(QByteArrayView(line.raw).first(qMax<qsizetype>(0, eq)))) + u'=' +
                   Ansi::ToUnicode(value));
    }
    return out;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const {
    return SectionLines(section, true);
}

QStringList TIniFile::ReadSectionLines(const QString& section) const {
    return SectionLines(section, false);
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
    const qsizetype i = FindKey(Fold(section), Fold(key));
    if (i < 0) return;
    lines_.erase(lines_.begin() + i);
    modified_ = true;
}

void TIniFile::EraseSection(const QString& section) {
    const QByteArray fs = Fold(section);
    for (qsizetype head = FindSection(fs); head >= 0; head = FindSection(fs)) {
        qsizetype end = head + 1;
        while (end < qsizetype(lines_.size()) && !lines_[end].header)
            ++end;
        lines_.erase(lines_.begin() + head, lines_.begin() + end);
        modified_ = true;
    }
}

bool TIniFile::UpdateFile() {
    if (!modified_ || fileName_.isEmpty()) return true;
    if (!readError_.isEmpty()) return false; // what could not be read is not written over
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (private_) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = ToBytes();
    if (file.write(bytes) != bytes.size() || !file.commit()) return false;
    modified_ = false;
    existed_ = true;
    return true;
}
