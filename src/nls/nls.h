#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class TIniFile;

// The current language: its file "LindarLg.<code>" in the installation folder,
// the numbered texts, the parameter hint ranges and the sort tables. One
// object lives for the whole run, owned by the main window.
class TNLS : public QObject {
    Q_OBJECT
public:
    explicit TNLS(QObject* parent = nullptr);
    ~TNLS() override;

    // The object of the run (the first one made), or null.
    static TNLS* Instance();

    // The folder the language files are listed from and opened in; the
    // installation folder unless set.
    void SetFolder(const QString& folder);
    QString Folder() const;

    QString Code() const { return code_; }
    // Stores the code and opens its file.
    void SetLanguage(const QString& code);
    void OpenFile();
    // Opens a language file given as its bytes (tests, fuzzing).
    void OpenBytes(const QByteArray& bytes);
    void CloseFile();
    bool IsOpen() const { return file_ != nullptr; }
    // The open language file's path, and why it could not be read (empty
    // when it could, or when there is no file for the language).
    QString FilePath() const;
    QString FileError() const;

    // (Re)reads "Texty", "ParamHintRange", "Sort", "Upper" and "Double" from
    // the open file and resets the range cache. Without a file all are empty.
    void LoadTexts();
    QString Text(int number) const;

    // Reads from the open file; def when the file or the key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // The value with "\n" made a line break. For "ParamHint" an empty value
    // falls back to RangeHintText, and a text found gets a line break in front.
    QString EscapedText(const QString& section, int number, const QString& def);
    QString EscapedText(const QString& section, const QString& key, const QString& def);
    QString RangeHintText(int number);

    // The key that orders names in this language: upper case, sort table,
    // digraphs, on the ANSI bytes of the text.
    QByteArray SortKeyBytes(const QString& text) const;
    QString SortKey(const QString& text) const;
    // The same key as a function any thread may call: it keeps a copy of this
    // language's tables, so a language applied later does not change it.
    std::function<QString(const QString&)> SortKeyFunction() const;

    // Codes of the language files in the folder: the part after "LindarLg."
    // in lower case, matched without regard to case, sorted, each once.
    static QStringList Languages(const QString& folder);
    // The file of folder + name, its name matched without regard to case
    // (an exact match first); empty when there is none.
    static QString FindFile(const QString& folder, const QString& name);
    // The exchange's word for an unnamed port in the language, 14 characters.
    static QString DefaultPortName(const QString& code);
    // "Torvd" + code + ".html" when it exists, else "Torvdeng.html", in the folder.
    static QString HelpFileFor(const QString& folder, const QString& code);

signals:
    // A language was applied to the main window; every other open window
    // translates itself. startup: the application at program start.
    void LanguageApplied(bool startup);

private:
    struct Digraph {
        QByteArray name; // through the sort table
        char replacement;
    };
    static QByteArray SortKeyOf(const QString& text, const std::array<quint8, 256>& upper,
                                const std::array<quint8, 256>& sort, const QList<Digraph>& digraphs);
    struct Range {
        qint64 residue = 0, modulus = 1, lowest = 1, highest = -1;
        QString text;
    };

    QString code_ = QStringLiteral("Cz");
    QString folder_;
    std::unique_ptr<TIniFile> file_;
    QHash<QString, QString> texts_;
    QStringList ranges_;
    Range cache_;
    std::array<quint8, 256> upper_;
    std::array<quint8, 256> sort_;
    QList<Digraph> digraphs_;
};
