#include "print/print_library.h"

#include "common/texts.h"

#include <QDir>
#include <QFileInfo>

TPrintLibrary::TPrintLibrary(const QString& installFolder)
    : path_(QFileInfo(QDir(installFolder), FileName()).absoluteFilePath()) {
    // Only this file: QLibrary is never handed a bare name it would search for.
    if (!QFileInfo(path_).isFile()) return;
    library_.setFileName(path_);
    if (!library_.load()) {
        state_ = TState::Broken;
        error_ = library_.errorString();
        return;
    }
    print_ = reinterpret_cast<TPrintEntry>(library_.resolve("Print"));
    preview_ = reinterpret_cast<TPrintEntry>(library_.resolve("Preview"));
    if (!print_ || !preview_) {
        print_ = preview_ = nullptr;
        state_ = TState::NoEntries;
        library_.unload();
        return;
    }
    state_ = TState::Ready;
}

TPrintLibrary::~TPrintLibrary() {
    if (state_ == TState::Ready) library_.unload();
}

QString TPrintLibrary::Reason() const {
    switch (state_) {
    case TState::Ready:
        return {};
    case TState::Missing:
        return Text(8350) + u'\n' + path_;
    case TState::Broken:
        return Text(8351) + u'\n' + path_ + u'\n' + error_;
    case TState::NoEntries:
        return Text(8352) + u'\n' + path_;
    }
    return {};
}

QString TPrintSettings::PdfPath(const QString& dataFolder) const {
    if (PdfFile.isEmpty()) return {};
    return QFileInfo(PdfFile).isAbsolute() ? PdfFile : dataFolder + PdfFile;
}
