#include "platform/virtual_keys.h"

namespace {

struct Entry {
    int qt;
    int vk;
    const char* name;
};

// Keys outside the plain letter, digit and F-key ranges.
constexpr Entry kMain[] = {
    {Qt::Key_Backspace, 0x08, "Backspace"},
    {Qt::Key_Tab, 0x09, "Tab"},
    {Qt::Key_Return, 0x0D, "Enter"},
    {Qt::Key_Enter, 0x0D, "Enter"},
    {Qt::Key_Pause, 0x13, "Pause"},
    {Qt::Key_Escape, 0x1B, "Esc"},
    {Qt::Key_Space, 0x20, "Space"},
    {Qt::Key_PageUp, 0x21, "PgUp"},
    {Qt::Key_PageDown, 0x22, "PgDn"},
    {Qt::Key_End, 0x23, "End"},
    {Qt::Key_Home, 0x24, "Home"},
    {Qt::Key_Left, 0x25, "Left"},
    {Qt::Key_Up, 0x26, "Up"},
    {Qt::Key_Right, 0x27, "Right"},
    {Qt::Key_Down, 0x28, "Down"},
    {Qt::Key_Insert, 0x2D, "Ins"},
    {Qt::Key_Delete, 0x2E, "Del"},
    {Qt::Key_Semicolon, 0xBA, ";"},
    {Qt::Key_Equal, 0xBB, "="},
    {Qt::Key_Comma, 0xBC, ","},
    {Qt::Key_Minus, 0xBD, "-"},
    {Qt::Key_Period, 0xBE, "."},
    {Qt::Key_Slash, 0xBF, "/"},
    {Qt::Key_QuoteLeft, 0xC0, "`"},
    {Qt::Key_BracketLeft, 0xDB, "["},
    {Qt::Key_Backslash, 0xDC, "\\"},
    {Qt::Key_BracketRight, 0xDD, "]"},
    {Qt::Key_Apostrophe, 0xDE, "'"},
};

// Keys of the numeric keypad (Qt reports them with KeypadModifier).
constexpr Entry kKeypad[] = {
    {Qt::Key_Asterisk, 0x6A, "Num *"}, {Qt::Key_Plus, 0x6B, "Num +"},    {Qt::Key_Minus, 0x6D, "Num -"},
    {Qt::Key_Period, 0x6E, "Num Del"}, {Qt::Key_Comma, 0x6E, "Num Del"}, {Qt::Key_Slash, 0x6F, "Num /"},
    {Qt::Key_Enter, 0x0D, "Enter"},
};

} // namespace

namespace VirtualKeys {

int FromQtKey(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x60 + (key - Qt::Key_0);
        for (const Entry& e : kKeypad)
            if (e.qt == key) return e.vk;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 0x41 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x30 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    for (const Entry& e : kMain)
        if (e.qt == key) return e.vk;
    return 0;
}

int FromKeyEvent(int key, Qt::KeyboardModifiers modifiers) {
    const int vk = FromQtKey(key, modifiers);
    if (vk == 0) return 0;
    int code = vk;
    if (modifiers & Qt::ShiftModifier) code |= kShift;
    if (modifiers & Qt::ControlModifier) code |= kCtrl;
    if (modifiers & Qt::AltModifier) code |= kAlt;
    return code;
}

QString Name(int code) {
    QString out;
    if (code & kCtrl) out += QStringLiteral("Ctrl+");
    if (code & kShift) out += QStringLiteral("Shift+");
    if (code & kAlt) out += QStringLiteral("Alt+");
    const int vk = code & 0xFF;
    if (vk >= 0x41 && vk <= 0x5A) return out + QChar(vk);
    if (vk >= 0x30 && vk <= 0x39) return out + QChar(vk);
    if (vk >= 0x60 && vk <= 0x69) return out + QStringLiteral("Num ") + QChar(u'0' + (vk - 0x60));
    if (vk >= 0x70 && vk <= 0x87) return out + u'F' + QString::number(vk - 0x6F);
    for (const Entry& e : kKeypad)
        if (e.vk == vk) return out + QString::fromLatin1(e.name);
    for (const Entry& e : kMain)
        if (e.vk == vk) return out + QString::fromLatin1(e.name);
    return out + QStringLiteral("0x%1").arg(vk, 2, 16, QChar(u'0'));
}

} // namespace VirtualKeys
