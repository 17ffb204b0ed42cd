#pragma once

#include <QMessageBox>
#include <QString>

// Message boxes of the program. Captions are language texts 100 (error),
// 101 (warning) and 102 (information) unless given. Tests queue answers with
// SetNextAnswers so nothing waits for a user; each box shown is recorded.
enum class TBoxKind { Error, Warning, Information, Question };

QMessageBox::StandardButton ShowMessage(QWidget* parent, TBoxKind kind, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        const QString& caption = QString());

namespace MessageBoxHook {
// While answers are queued, boxes are not shown: each takes the next answer.
void SetNextAnswers(const QList<QMessageBox::StandardButton>& answers);
// Texts of the boxes taken from the queue, oldest first; cleared on read.
QStringList TakeShown();
bool Active();
} // namespace MessageBoxHook
