#pragma once

#include <QImage>
#include <QList>

// The 24 x 24 pictures of the call state icon: index 0 idle, 1/2 dialling,
// 3/4 ringing, 5/6 busy, 7/8 error, 9/10 connected, 11-14 waiting. The second
// list has the same layout in the colours of the single-colour terminals.
namespace StateIcons {

constexpr int kSize = 24;
constexpr int kCount = 15;

// A transparent picture for an index outside the list.
QImage Icon(int index, bool secondList);
QList<QImage> List(bool secondList);

} // namespace StateIcons
