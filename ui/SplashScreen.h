#pragma once

#include <QWidget>

class QLabel;

namespace quillbury::ui {

class Artwork;

// The picture shown while the program starts: no frame, centred on the screen.
class SplashScreen : public QWidget {
  Q_OBJECT

 public:
  explicit SplashScreen(Artwork& art);

  // Shows the window and returns once its picture and text are on the screen: the program
  // goes on without an event loop, so a window left to paint itself later would stay black.
  // Waits at most waitMs for the window system to put it up.
  void ShowPainted(int waitMs = 1000);

  QLabel* Picture() const { return picture_; }
  QLabel* LoadingLabel() const { return loading_; }

 private:
  QLabel* picture_ = nullptr;
  QLabel* loading_ = nullptr;
};

}  // namespace quillbury::ui
