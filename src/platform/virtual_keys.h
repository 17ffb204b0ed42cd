#pragma once

#include <QString>
#include <Qt>

// Keys are kept in the INI file as Windows virtual-key codes, with 0x2000 for
// Shift, 0x4000 for Ctrl and 0x8000 for Alt added.
namespace VirtualKeys {

constexpr int kShift = 0x2000;
constexpr int kCtrl = 0x4000;
constexpr int kAlt = 0x8000;

// The virtual-key code of a Qt key; keypad keys need Qt::KeypadModifier.
// 0 when the key has no code.
int FromQtKey(int qtKey, Qt::KeyboardModifiers modifiers);
// The code with the modifier bits added.
int FromKeyEvent(int qtKey, Qt::KeyboardModifiers modifiers);
// A readable name, "Ctrl+F5", "Num +".
QString Name(int codeWithModifiers);

} // namespace VirtualKeys
