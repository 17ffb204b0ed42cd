#pragma once

class QWidget;
class QListWidget;

// Waits ms milliseconds with the event loop running: timers, the link and
// packet handlers go on meanwhile. Does not spin.
void Delay(int ms);
// Places dialog over owner before it is shown (over the face's background
// picture when the owner is the main form).
void CenterForm(QWidget* owner, QWidget* dialog);
// Lets the list scroll horizontally to its widest line plus 4 pixels.
void FitListWidth(QListWidget* list);
