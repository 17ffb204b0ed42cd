#include "shell/message_box.h"

#include "shell/texts.h"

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
bool Active() { return TheHook().active; }
} // namespace MessageBoxHook

QMessageBox::StandardButton ShowMessage(QWidget* parent, TBoxKind kind, const QString& text,
                                        QMessageBox::StandardButtons buttons, const QString& caption) {
    Hook& hook = TheHook();
    if (hook.active) {
        hook.shown.append(text);
        if (!hook.answers.isEmpty()) return hook.answers.takeFirst();
        // An unanswered box in a test takes its first button.
        for (int b = QMessageBox::FirstButton; b <= QMessageBox::LastButton; b <<= 1)
            if (buttons & b) return QMessageBox::StandardButton(b);
        return QMessageBox::Ok;
    }
    QString title = caption;
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case TBoxKind::Error:
        icon = QMessageBox::Critical;
        if (title.isEmpty()) title = Text(100);
        break;
    case TBoxKind::Warning:
        icon = QMessageBox::Warning;
        if (title.isEmpty()) title = Text(101);
        break;
    case TBoxKind::Information:
        if (title.isEmpty()) title = Text(102);
        break;
    case TBoxKind::Question:
        icon = QMessageBox::Question;
        if (title.isEmpty()) title = Text(101);
        break;
    }
    if (title.isEmpty()) title = QStringLiteral("K7 PBX Lindar");
    QMessageBox box(icon, title, text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}
