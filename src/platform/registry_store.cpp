#include "platform/registry_store.h"

#include "platform/ini_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

TRegistry::TRegistry() : fileName(DefaultFileName()) {}
TRegistry::~TRegistry() = default;

QString TRegistry::DefaultFileName() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/K7 Varnostel a.s./Torva Lindar/registry.ini");
}

bool TRegistry::OpenKey(const QString& path, bool create) {
    CloseKey();
    QFileInfo info(fileName);
    if (info.exists() && !info.isReadable()) return false;
    if (info.exists() && !info.isFile()) return false;
    ini_ = std::make_unique<TIniFile>(fileName);
    key_ = path;
    while (key_.startsWith(u'\\'))
        key_.remove(0, 1);
    if (!ini_->SectionExists(key_)) {
        if (!create) {
            ini_.reset();
            return false;
        }
    }
    return true;
}

void TRegistry::CloseKey() {
    if (ini_) ini_->UpdateFile();
    ini_.reset();
}

QString TRegistry::EncodeName(const QString& name) {
    // The INI file folds key names to lower case and trims them; value names
    // match exactly here (executable folders differ by case on this system),
    // so every character the folding or the code page would change is
    // written as %XX, or %uXXXX beyond 8 bits.
    QString out;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain =
            u > 32 && u < 127 && c.toLower() == c && u != u'%' && u != u'=' && u != u'[' && u != u';';
        if (plain)
            out += c;
        else if (u < 256)
            out += u'%' + QStringLiteral("%1").arg(u, 2, 16, QChar(u'0')).toUpper();
        else
            out += QStringLiteral("%u") + QStringLiteral("%1").arg(u, 4, 16, QChar(u'0')).toUpper();
    }
    return out;
}

QString TRegistry::DecodeName(const QString& name) {
    // Names written before the exact matching keep their letters as they are.
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == u'%') {
            const bool wide = i + 1 < name.size() && name[i + 1] == u'u';
            const qsizetype digits = wide ? 4 : 2;
            const qsizetype from = i + 1 + (wide ? 1 : 0);
            const QStringView hex = QStringView(name).mid(from, digits);
            const bool ok =
                hex.size() == digits && std::all_of(hex.begin(), hex.end(), [](QChar c) {
                    return (c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f');
                });
            if (ok) {
                out += QChar(char16_t(hex.toUInt(nullptr, 16)));
                i = from + digits - 1;
                continue;
            }
        }
        out += name[i];
    }
    return out;
}

qsizetype TRegistry::FindValue(const QStringList& lines, const QString& name) {
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (DecodeName(lines[i].left(lines[i].indexOf(u'='))) == name) return i;
    return -1;
}

QStringList TRegistry::GetValueNames() const {
    QStringList out;
    if (!ini_) return out;
    for (const QString& n : ini_->ReadSection(key_))
        out.append(DecodeName(n));
    return out;
}

bool TRegistry::ValueExists(const QString& name) const {
    return ini_ && FindValue(ini_->ReadSectionValues(key_), name) >= 0;
}

QString TRegistry::ReadString(const QString& name) const {
    if (!ini_) return QString();
    const QStringList lines = ini_->ReadSectionValues(key_);
    const qsizetype i = FindValue(lines, name);
    return i < 0 ? QString() : lines[i].mid(lines[i].indexOf(u'=') + 1);
}

bool TRegistry::WriteString(const QString& name, const QString& value) {
    if (!ini_) return false;
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    // Names written as they were before the exact matching are written
    // again encoded first, so that a name differing only in case cannot
    // land on them.
    const QStringList lines = ini_->ReadSectionValues(key_);
    bool old = false;
    for (const QString& line : lines) {
        const QString n = line.left(line.indexOf(u'='));
        old = old || EncodeName(DecodeName(n)) != n;
    }
    if (old) {
        ini_->EraseSection(key_);
        for (const QString& line : lines) {
            const qsizetype eq = line.indexOf(u'=');
            ini_->WriteString(key_, EncodeName(DecodeName(line.left(eq))), line.mid(eq + 1));
        }
    }
    ini_->WriteString(key_, EncodeName(name), value);
    return ini_->UpdateFile();
}
