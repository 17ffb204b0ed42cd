#pragma once

#include <QString>
#include <QStringView>

// The descriptor texts of the "Controls" section of a skin file.
//
// A key image is "left top width height:spriteX spriteY:code", a label
// "left top width height:TA[:link]" with T the transparency letter and A the
// alignment letter. Reading follows scanf: a field that does not match leaves
// itself and every later field at its zero value.

enum class TSkinAlign { Left, Right, Center };

struct TImageDescriptor {
    int left = 0, top = 0, width = 0, height = 0;
    int spriteX = 0, spriteY = 0;
    int code = 0;
};

struct TLabelDescriptor {
    int left = 0, top = 0, width = 0, height = 0;
    bool transparent = false;
    TSkinAlign align = TSkinAlign::Left;
    QString link; // one word, at most MaxLinkLength characters
};

inline constexpr int MaxLinkLength = 100;

TImageDescriptor ParseImageDescriptor(QStringView text);
TLabelDescriptor ParseLabelDescriptor(QStringView text);
QString ImageDescriptorText(const TImageDescriptor& d);
QString LabelDescriptorText(const TLabelDescriptor& d);
