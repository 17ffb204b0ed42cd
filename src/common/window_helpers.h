#pragma once

#include <QRect>

class QWidget;

// A window that wants dialogs centred on a part of itself (the main form: on
// the face's background picture).
class TCenteringOwner {
public:
    virtual ~TCenteringOwner() = default;
    // The rectangle to centre on, in the owner's coordinates.
    virtual QRect CenteringRect() const = 0;
};

// Places dialog over owner before it is shown: over the owner's centring
// rectangle when it has one, else over the whole owner; never off the top or
// left of the screen. A dialog never sized gets the size its first show gives it.
void CenterForm(QWidget* owner, QWidget* dialog);
