#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace quillbury::testing {

// Runs the event loop until done() holds; false when ms passed first.
inline bool Until(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

}  // namespace quillbury::testing
