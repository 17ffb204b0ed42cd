#pragma once

#include <QLineEdit>

// A field that takes one key with its modifiers, as a virtual-key code with
// the modifier bits (VirtualKeys), and shows its name. It only reports the
// key pressed (keyPressed); the owner decides and shows it with SetCode.
// Backspace and Delete alone ask for no key (code 0); Tab, Enter and Esc
// alone keep their usual meaning in the dialog.
class TKeyCapture : public QLineEdit {
    Q_OBJECT
public:
    explicit TKeyCapture(QWidget* parent = nullptr);

    int Code() const { return code_; }
    void SetCode(int code);

signals:
    void keyPressed(int code);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The code a key event asks for; -1 when the event is not for this field.
    static int CodeOf(const QKeyEvent* e);
    int code_ = 0;
};
