#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// An INI file with Windows profile semantics: sections in brackets, key=value
// lines; section and key names match without regard to case and the first
// match wins; comments, unknown lines and order survive a rewrite; values are
// stored exactly as given (no quoting, no escaping) as 8-bit ANSI text.
//
// The file is read once when the object is made. Writes change the copy in
// memory; UpdateFile() (and the destructor, when something changed) saves it
// atomically, so a failed save leaves the previous file whole.
class TIniFile {
public:
    explicit TIniFile(const QString& fileName);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;
    TIniFile(TIniFile&&) = default;

    const QString& FileName() const { return fileName_; }
    bool Existed() const { return existed_; }
    // Why a file that exists could not be read; empty when it was. Such a
    // file reads as empty and is never written over.
    const QString& ReadError() const { return readError_; }

    // Builds the copy in memory from text (used by the parser tests and fuzzer).
    void LoadFromBytes(const QByteArray& bytes);
    QByteArray ToBytes() const;

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Decimal with an optional sign, or hexadecimal with "0x" or "$"; anything else gives def.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSections() const;
    // Key names of a section, in file order (first occurrence of each).
    QStringList ReadSection(const QString& section) const;
    // "name=value" lines of a section, in file order.
    QStringList ReadSectionValues(const QString& section) const;
    // The same with each value exactly as written, blanks kept.
    QStringList ReadSectionLines(const QString& section) const;
    void DeleteKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);

    // New files get owner-only permissions (0600).
    void SetPrivate(bool on) { private_ = on; }
    bool Modified() const { return modified_; }
    // Saves when modified. Returns false when the file could not be written.
    bool UpdateFile();

private:
    struct Line {
        QByteArray raw;     // the line as read or written, without the line end
        QByteArray section; // folded name of the section this line belongs to
        QByteArray key;     // folded key name, empty when not a key line
        bool header = false;
    };

    static QByteArray Fold(const QString& name);
    qsizetype FindSection(const QByteArray& section) const;
    qsizetype FindKey(const QByteArray& section, const QByteArray& key) const;
    QByteArray RawValue(qsizetype line) const;
    QStringList SectionLines(const QString& section, bool trimValues) const;

    QString fileName_;
    std::vector<Line> lines_;
    bool existed_ = false;
    bool modified_ = false;
    bool private_ = false;
    bool byteOrderMark_ = false;
    QString readError_;
};

// Parses an integer the way the INI layer reads one: nullopt-like failure via ok.
int ParseIniInteger(const QString& text, int def, bool* ok = nullptr);
