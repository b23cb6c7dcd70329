#pragma once

#include <QRect>
#include <QSize>

namespace quillbury::ui {

// Where a window whose frame is size goes beside main, within the screen's area: in the room to
// the right, left, below or above main that holds the most of it, shrunk to that room but never
// below smallest (an invalid smallest: never shrunk), down pixels below main's top where it goes
// to a side. When no room holds smallest, it goes over main as far right as area allows, where
// the status panels are rather than the board. The result always lies within area.
QRect PlacedBeside(const QRect& area, const QRect& main, QSize size, QSize smallest, int down);

}  // namespace quillbury::ui
