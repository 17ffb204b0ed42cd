#include "link/link_trace.h"

#include "link/codec.h"
#include "platform/code_page.h"

#include <QFile>

void TLinkTrace::TraceAdd(QByteArrayView text) {
    if (!ShowLive && Veld::Contains(text, "Type=\"LIVE\"")) return;
    qsizetype from = 0;
    // A trailing CR LF ends the last line, it does not start an empty one.
    while (from < text.size() || from == 0) {
        qsizetype cut = Veld::Find(text, "\r\n", from);
        if (cut < 0) cut = text.size();
        const QByteArray piece = Veld::MaskPassword(text.sliced(from, cut - from));
        if (lines_.size() > MaxList) {
            lines_.removeFirst();
            if (OnFirstRemoved) OnFirstRemoved();
        }
        lines_.append(Ansi::ToUnicode(piece));
        if (OnLineAdded) OnLineAdded(lines_.last());
        TraceToFile(piece);
        from = cut + 2;
    }
}

void TLinkTrace::TraceToFile(QByteArrayView line) {
    if (!FileEnabled || FilePath.isEmpty()) return;
    if (!written_) {
        written_ = true;
        if (FileErase) QFile::remove(FilePath);
    }
    QFile file(FilePath);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append)) return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(line.data(), line.size());
    file.write("\r\n");
}
