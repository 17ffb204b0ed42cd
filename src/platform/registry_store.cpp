#include "platform/registry_store.h"

#include "platform/ini_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
    while (key_.startsWith(u'\\')) key_.remove(0, 1);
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
    QString out;
    for (QChar c : name) {
        if (c == u'%' || c == u'=' || c == u'[' || c == u';' || c == u'\r' || c == u'\n')
            out += u'%' + QStringLiteral("%1").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString TRegistry::DecodeName(const QString& name) {
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == u'%' && i + 2 < name.size()) {
            bool ok = false;
            const int code = name.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
                continue;
            }
        }
        out += name[i];
    }
    return out;
}

QStringList TRegistry::GetValueNames() const {
    QStringList out;
    if (!ini_) return out;
    for (const QString& n : ini_->ReadSection(key_)) out.append(DecodeName(n));
    return out;
}

bool TRegistry::ValueExists(const QString& name) const {
    return ini_ && ini_->ValueExists(key_, EncodeName(name));
}

QString TRegistry::ReadString(const QString& name) const {
    return ini_ ? ini_->ReadString(key_, EncodeName(name), QString()) : QString();
}

bool TRegistry::WriteString(const QString& name, const QString& value) {
    if (!ini_) return false;
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    ini_->WriteString(key_, EncodeName(name), value);
    return ini_->UpdateFile();
}
