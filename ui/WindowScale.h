#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>

namespace quillbury::ui {

// Maps the window's layout at its default size onto the window as it is: one factor in both
// directions, from a point of the default layout to where it lands. The default mapping leaves
// every rectangle as it is, so a window at its default size looks exactly as it was drawn.
class WindowScale {
 public:
  WindowScale() = default;
  WindowScale(double factor, QPoint from, QPoint to) : factor_(factor), from_(from), to_(to) {}

  // The largest scale at which design, laid out from designOrigin, fits into area, centred in it;
  // never below 1, so a window smaller than the default cuts the layout off rather than squeezing
  // it.
  static WindowScale Fitting(QSize design, QPoint designOrigin, const QRect& area) {
    const double factor = std::max(1.0, std::min(double(area.width()) / design.width(),
                                                 double(area.height()) / design.height()));
    const QSize used(Round(design.width() * factor), Round(design.height() * factor));
    const QPoint margin(std::max(0, (area.width() - used.width()) / 2),
                        std::max(0, (area.height() - used.height()) / 2));
    return WindowScale(factor, designOrigin, area.topLeft() + margin);
  }

  double Factor() const { return factor_; }
  int Length(int v) const { return Round(v * factor_); }
  QSize Size(QSize s) const { return {Length(s.width()), Length(s.height())}; }
  // Never below one pixel, so a scaled font cannot vanish.
  int FontPixels(int pixels) const { return std::max(1, Length(pixels)); }
  QPoint Point(QPoint p) const {
    return to_ + QPoint(Length(p.x() - from_.x()), Length(p.y() - from_.y()));
  }
  // The edges are mapped, not the size: rectangles that meet at the default size still meet,
  // and none grows into its neighbour through rounding.
  QRect Rect(const QRect& r) const {
    const QPoint a = Point(r.topLeft());
    const QPoint b = Point(r.topLeft() + QPoint(r.width(), r.height()));
    return {a, QSize(b.x() - a.x(), b.y() - a.y())};
  }
  // The same factor for the inside of a widget, whose own top left stays where it is.
  WindowScale Inside() const { return WindowScale(factor_, QPoint(), QPoint()); }

  bool operator==(const WindowScale&) const = default;

 private:
  static int Round(double v) { return v >= 0 ? int(v + 0.5) : -int(-v + 0.5); }

  double factor_ = 1.0;
  QPoint from_;
  QPoint to_;
};

}  // namespace quillbury::ui
