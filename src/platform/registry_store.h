#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TIniFile;

// The per-user registry (HKEY_CURRENT_USER) stood in for by one INI file,
// "registry.ini" in the user's configuration folder; a key path is a section.
// Value names match exactly, case included, and may hold any character: in
// the file, upper-case letters, blanks, controls, '%', '=', '[', ';' and
// characters beyond ASCII are kept percent-encoded.
class TRegistry {
public:
    TRegistry();
    ~TRegistry();

    // The store file; tests may point it elsewhere.
    static QString DefaultFileName();

    // Returns false when the store cannot be read (an unreadable file or folder).
    bool OpenKey(const QString& path, bool create);
    void CloseKey();
    QStringList GetValueNames() const;
    bool ValueExists(const QString& name) const;
    QString ReadString(const QString& name) const;
    // Returns false when the store could not be saved.
    bool WriteString(const QString& name, const QString& value);

    QString fileName;

private:
    static QString EncodeName(const QString& name);
    static QString DecodeName(const QString& name);
    // Index of the "name=value" line whose name decodes to name, or -1.
    static qsizetype FindValue(const QStringList& lines, const QString& name);

    std::unique_ptr<TIniFile> ini_;
    QString key_;
};
