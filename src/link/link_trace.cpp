#include "link/link_trace.h"

#include "link/codec.h"
#include "platform/code_page.h"

void TLinkTrace::TraceAdd(QByteArrayView text) {
    if (!ShowLive && Veld::Contains(text, "Type=\"LIVE\"")) return;
    qsizetype from = 0;
    // A trailing CR LF ends the last line, it does not start an empty one.
    while (from < text.size() || from == 0) {
        qsizetype cut = Veld::Find(text, "\r\n", from);
        if (cut < 0) cut = text.size();
        const QByteArray piece = Veld::MaskPassword(text.sliced(from, cut - from));
        while (lines_.size() > MaxList && !lines_.isEmpty()) {
            lines_.removeFirst();
            if (OnFirstRemoved) OnFirstRemoved();
        }
        lines_.append(Ansi::ToUnicode(piece));
        if (OnLineAdded) OnLineAdded(lines_.last());
        TraceToFile(piece);
        from = cut + 2;
    }
}

void TLinkTrace::CloseFile() {
    file_.close();
}

void TLinkTrace::TraceToFile(QByteArrayView line) {
    if (!FileEnabled || FilePath.isEmpty()) {
        if (file_.isOpen()) file_.close();
        return;
    }
    if (!written_) {
        written_ = true;
        if (FileErase) QFile::remove(FilePath);
    }
    if (!file_.isOpen() || file_.fileName() != FilePath) {
        file_.close();
        file_.setFileName(FilePath);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return;
        file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QByteArray out;
    out.reserve(line.size() + 2);
    out.append(line.data(), line.size());
    out.append("\r\n");
    file_.write(out);
}
