#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

// Message boxes of the program. Captions are language texts 100 (error),
// 101 (warning) and 102 (information) unless given. A box is window-modal
// over its parent and returns at once; done runs with the button pressed
// (not when the parent goes first). Tests queue answers with SetNextAnswers
// so nothing waits for a user; each box shown is recorded.
enum class TBoxKind { Error, Warning, Information, Question };

using TBoxAnswer = std::function<void(QMessageBox::StandardButton)>;

void OpenMessage(QWidget* parent, TBoxKind kind, const QString& text,
                 QMessageBox::StandardButtons buttons = QMessageBox::Ok, TBoxAnswer done = {},
                 const QString& caption = QString());

namespace MessageBoxHook {
// While answers are queued, boxes are not shown: each takes the next answer,
// delivered from the event loop as a user's click would be.
void SetNextAnswers(const QList<QMessageBox::StandardButton>& answers);
// Texts of the boxes taken from the queue, oldest first; cleared on read.
QStringList TakeShown();
bool Active();
void Reset();
} // namespace MessageBoxHook
