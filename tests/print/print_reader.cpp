#include "print_reader.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

const TPdfWord* TPdfPage::Find(const QString& text) const {
    for (const TPdfWord& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

QStringList TPdfPage::Texts() const {
    QStringList out;
    for (const TPdfWord& w : words)
        out << w.text;
    return out;
}

TPdfPage ReadPdf(const QString& file) {
    TPdfPage page;
    QTemporaryDir dir;
    const QString html = dir.filePath("words.html");
    QProcess p;
    p.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", file, html});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        page.error = "pdftotext failed (is poppler-utils installed?): " + p.errorString() + " " +
                     QString::fromLocal8Bit(p.readAllStandardError());
        return page;
    }
    QFile f(html);
    if (!f.open(QIODevice::ReadOnly)) {
        page.error = "no output from pdftotext";
        return page;
    }
    const QString text = QString::fromUtf8(f.readAll());
    constexpr double k = 96.0 / 72.0; // PDF points to report pixels
    const QRegularExpression pageRe(R"re(<page width="([\d.]+)" height="([\d.]+)")re");
    const auto pm = pageRe.match(text);
    if (!pm.hasMatch()) {
        page.error = "no page in the PDF";
        return page;
    }
    page.width = pm.captured(1).toDouble() * k;
    page.height = pm.captured(2).toDouble() * k;
    const QRegularExpression wordRe(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>)re");
    for (auto it = wordRe.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QPointF a(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k);
        const QPointF b(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k);
        page.words << TPdfWord{QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText(), QRectF(a, b)};
    }
    page.read = true;
    return page;
}
