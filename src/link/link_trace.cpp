#include "link/link_trace.h"

#include "link/codec.h"
#include "platform/code_page.h"

#include <QFile>

QByteArray TLinkTrace::MaskPassword(QByteArrayView piece) {
    if (Veld::GetAttributeView(piece, "Type") != QByteArrayView("OPEN")) return piece.toByteArray();
    const qsizetype at = Veld::Find(piece, "Pass=\"");
    if (at < 0) return piece.toByteArray();
    const qsizetype start = at + 6;
    const qsizetype end = piece.indexOf('"', start);
    QByteArray out = piece.first(start).toByteArray();
    out.append('*');
    // An unterminated value is masked to the end.
    if (end >= 0) out.append(piece.sliced(end));
    return out;
}

void TLinkTrace::TraceAdd(QByteArrayView text) {
    if (!ShowLive && Veld::Contains(text, "Type=\"LIVE\"")) return;
    qsizetype from = 0;
    // A trailing CR LF ends the last line, it does not start an empty one.
    while (from < text.size() || from == 0) {
        qsizetype cut = Veld::Find(text, "\r\n", from);
        if (cut < 0) cut = text.size();
        const QByteArray piece = MaskPassword(text.sliced(from, cut - from));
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
