#pragma once

#include "platform/ini_keys.h"
#include "print/print_key.h"

#include <QLibrary>
#include <QString>

// The print library, loaded by its full path from the installation folder
// only (never by the library search, nor from the working folder), and
// released again when this goes.
class TPrintLibrary {
public:
    enum class TState { Ready, Missing, Broken, NoEntries };
    static QString FileName() { return QStringLiteral("libLindarPrint.so"); }

    explicit TPrintLibrary(const QString& installFolder);
    ~TPrintLibrary();
    TPrintLibrary(const TPrintLibrary&) = delete;
    TPrintLibrary& operator=(const TPrintLibrary&) = delete;

    TState State() const { return state_; }
    QString Path() const { return path_; }
    QString ErrorString() const { return error_; }
    // Null unless the library is ready.
    TPrintEntry Print() const { return print_; }
    TPrintEntry Preview() const { return preview_; }
    // Why printing is not available, in words; empty when it is.
    QString Reason() const;

private:
    QString path_;
    QLibrary library_;
    TState state_ = TState::Missing;
    QString error_;
    TPrintEntry print_ = nullptr;
    TPrintEntry preview_ = nullptr;
};

// The print settings (section "Print" of the settings file). PdfFile, when
// set, sends the pages to that PDF file instead of a printer; a relative
// name is taken in the data folder.
struct TPrintSettings {
    QString PdfFile;
    template <class V> void Keys(V& v) { v(QStringLiteral("Print"), "PdfFile", PdfFile, QString()); }
    QString PdfPath(const QString& dataFolder) const;
};
