#include "common/key_capture.h"

#include "platform/virtual_keys.h"

#include <QKeyEvent>

TKeyCapture::TKeyCapture(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void TKeyCapture::SetCode(int code) {
    code_ = code;
    setText(code ? VirtualKeys::Name(code) : QString());
}

int TKeyCapture::CodeOf(const QKeyEvent* e) {
    const Qt::KeyboardModifiers mods =
        e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = e->key();
    if (mods == Qt::NoModifier || (mods == Qt::ShiftModifier && key == Qt::Key_Backtab)) {
        switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Return:
            return -1;
        case Qt::Key_Enter:
            if (!(e->modifiers() & Qt::KeypadModifier)) return -1;
            break;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            if (!(e->modifiers() & Qt::KeypadModifier)) return 0;
            break;
        default:
            break;
        }
    }
    // A modifier alone, or a key without a code, asks for nothing yet.
    const int code = VirtualKeys::FromKeyEvent(key, e->modifiers());
    return code == 0 ? -1 : code;
}

bool TKeyCapture::event(QEvent* e) {
    // Keys that would be a shortcut or a mnemonic of the dialog come here first.
    if (e->type() == QEvent::ShortcutOverride && CodeOf(static_cast<QKeyEvent*>(e)) >= 0) {
        e->accept();
        return true;
    }
    return QLineEdit::event(e);
}

void TKeyCapture::keyPressEvent(QKeyEvent* e) {
    const int code = CodeOf(e);
    if (code < 0) {
        // Tab, Enter and Esc go on to the dialog; other keys without a code do nothing.
        const int key = e->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape || key == Qt::Key_Return ||
            key == Qt::Key_Enter)
            QLineEdit::keyPressEvent(e);
        else
            e->accept();
        return;
    }
    e->accept();
    emit keyPressed(code);
}
