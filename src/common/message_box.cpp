#include "common/message_box.h"

#include "common/texts.h"
#include "common/window_helpers.h"

#include <QPointer>
#include <QTimer>

namespace {
struct Hook {
    QList<QMessageBox::StandardButton> answers;
    QStringList shown;
    bool active = false;
};
Hook& TheHook() {
    static Hook hook;
    return hook;
}

QString Caption(TBoxKind kind, const QString& caption) {
    if (!caption.isEmpty()) return caption;
    QString title;
    switch (kind) {
    case TBoxKind::Error:
        title = Text(100);
        break;
    case TBoxKind::Warning:
    case TBoxKind::Question:
        title = Text(101);
        break;
    case TBoxKind::Information:
        title = Text(102);
        break;
    }
    return title.isEmpty() ? QStringLiteral("K7 PBX Lindar") : title;
}

QMessageBox::Icon IconOf(TBoxKind kind) {
    switch (kind) {
    case TBoxKind::Error:
        return QMessageBox::Critical;
    case TBoxKind::Warning:
        return QMessageBox::Warning;
    case TBoxKind::Question:
        return QMessageBox::Question;
    case TBoxKind::Information:
        break;
    }
    return QMessageBox::Information;
}
} // namespace

namespace MessageBoxHook {
void SetNextAnswers(const QList<QMessageBox::StandardButton>& answers) {
    TheHook().answers = answers;
    TheHook().active = true;
}
QStringList TakeShown() {
    QStringList out;
    out.swap(TheHook().shown);
    return out;
}
bool Active() {
    return TheHook().active;
}
void Reset() {
    TheHook() = Hook();
}
} // namespace MessageBoxHook

void OpenMessage(QWidget* parent, TBoxKind kind, const QString& text, QMessageBox::StandardButtons buttons,
                 TBoxAnswer done, const QString& caption) {
    Hook& hook = TheHook();
    if (hook.active) {
        hook.shown.append(text);
        QMessageBox::StandardButton answer = QMessageBox::Ok;
        if (!hook.answers.isEmpty()) {
            answer = hook.answers.takeFirst();
        } else {
            // An unanswered box in a test takes its first button.
            for (int b = QMessageBox::FirstButton; b <= QMessageBox::LastButton; b <<= 1)
                if (buttons & b) {
                    answer = QMessageBox::StandardButton(b);
                    break;
                }
        }
        if (!done) return;
        QPointer<QWidget> owner(parent);
        const bool owned = parent != nullptr;
        QTimer::singleShot(0, [owner, owned, answer, done = std::move(done)] {
            if (!owned || owner) done(answer);
        });
        return;
    }
    auto* box = new QMessageBox(IconOf(kind), Caption(kind, caption), text, buttons, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // Over the part of the owner the user looks at (the phone face), not
    // the middle of a wider window.
    box->adjustSize();
    CenterForm(parent, box);
    QObject::connect(box, &QMessageBox::finished, box, [box, done = std::move(done)](int) {
        const QMessageBox::StandardButton b = box->standardButton(box->clickedButton());
        if (done) done(b == QMessageBox::NoButton ? QMessageBox::Cancel : b);
    });
    box->open();
}
