#pragma once

#include <QString>

// How a skin label's caption changes.
namespace LabelMode {
inline constexpr int Append = 1000;
inline constexpr int Replace = 1001;
inline constexpr int DeleteLast = 1002;
// Any other mode N keeps the last N characters.
} // namespace LabelMode

// The caption after applying mode with text. keepOne: delete the last
// character only while more than one is left (the face's by-code writes).
QString LabelTextAfter(const QString& caption, const QString& text, int mode, bool keepOne = false);
