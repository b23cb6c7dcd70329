/*
 * Picks a side window's rectangle by trying the four rooms of the screen area around main and
 * keeping the one where the window, shrunk to that room, covers the most area.
 */
#include "ui/WindowPlacement.h"

#include <algorithm>
#include <cstdint>

namespace quillbury::ui {
namespace {

constexpr int kGap = 8;

std::int64_t AreaOf(const QSize& s) { return std::int64_t{s.width()} * s.height(); }

}  // namespace

QRect PlacedBeside(const QRect& area, const QRect& main, QSize size, QSize smallest, int down) {
  if (!smallest.isValid()) smallest = size;
  enum Side { Right, Left, Below, Above };
  // Each room is the area cut at main's edge plus the gap; QRect::right() and bottom() are
  // inclusive, hence the +1.
  const QRect rooms[] = {
      QRect(QPoint(main.right() + 1 + kGap, area.top()), area.bottomRight()),
      QRect(area.topLeft(), QPoint(main.left() - 1 - kGap, area.bottom())),
      QRect(QPoint(area.left(), main.bottom() + 1 + kGap), area.bottomRight()),
      QRect(area.topLeft(), QPoint(area.right(), main.top() - 1 - kGap)),
  };
  QRect best;
  for (const Side side : {Right, Left, Below, Above}) {
    const QRect& room = rooms[side];
    if (room.width() < smallest.width() || room.height() < smallest.height()) continue;
    const QSize fit = size.boundedTo(room.size());
    // On a tie the earlier side wins: right of the board first.
    if (best.isValid() && AreaOf(fit) <= AreaOf(best.size())) continue;
    QPoint at;
    if (side == Right || side == Left) {
      at.setX(side == Right ? room.left() : room.right() + 1 - fit.width());
      // The clamp keeps the window inside the room; with a room from 0 to 599 and a fitted height
      // of 200, the top lands no lower than 400.
      at.setY(std::clamp(main.top() + down, room.top(), room.bottom() + 1 - fit.height()));
    } else {
      at.setX(std::clamp(main.left(), room.left(), room.right() + 1 - fit.width()));
      at.setY(side == Below ? room.top() : room.bottom() + 1 - fit.height());
    }
    best = QRect(at, fit);
  }
  if (best.isValid()) return best;
  // The fallback covers the area at main's right edge, pushed left and up only as far as it takes
  // to stay inside.
  const QSize fit = size.boundedTo(area.size());
  return QRect(
      QPoint(std::clamp(main.right() + 1 + kGap, area.left(), area.right() + 1 - fit.width()),
             std::clamp(main.top() + down, area.top(), area.bottom() + 1 - fit.height())),
      fit);
}

}  // namespace quillbury::ui
