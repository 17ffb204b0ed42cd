#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// A PDF read back with Poppler's "pdftotext -bbox": the words of its first
// page with their boxes, in report pixels (1/96 inch).
struct TPdfWord {
    QString text;
    QRectF box;
};
struct TPdfPage {
    bool read = false;
    QString error;
    double width = 0; // report pixels
    double height = 0;
    QList<TPdfWord> words;
    const TPdfWord* Find(const QString& text) const;
    QStringList Texts() const;
};
TPdfPage ReadPdf(const QString& file);
