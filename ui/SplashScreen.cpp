/*
 * Builds a frameless splash window from the artwork's splash picture with a right-aligned loading
 * caption, centres it on the screen, and can show it painted before any event loop runs.
 */
#include "ui/SplashScreen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QWindow>

#include "ui/Artwork.h"
#include "ui/PlainText.h"
#include "ui/WindowFont.h"

namespace quillbury::ui {

SplashScreen::SplashScreen(Artwork& art)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setWindowTitle(QStringLiteral("Pellmark Quillbury 2007"));
  setFixedSize(268, 260);
  setFont(WindowFont());

  picture_ = NewLabel(this);
  picture_->setGeometry(0, 0, 268, 260);
  picture_->setPixmap(art.Picture(QStringLiteral("splash"), QSize(268, 260)));

  loading_ = NewLabel(this, QStringLiteral("Loading..."));
  loading_->setGeometry(214, 242, 47, 13);
  loading_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The caption's font is chosen for the 47 by 13 box it has.
  loading_->setFont(FittingFont(font(), loading_->text(), loading_->size(), loading_->alignment()));
  QPalette dark = loading_->palette();
  dark.setColor(QPalette::WindowText, QColor(0x10, 0x18, 0x30));
  loading_->setPalette(dark);

  // With no screen known, the window stays where Qt put it.
  if (const QScreen* screen = this->screen()) {
    QRect frame = geometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

void SplashScreen::ShowPainted(int waitMs) {
  show();
  QElapsedTimer waited;
  waited.start();
  // Events are pumped in 10 ms slices until the window is exposed or waitMs has passed.
  while (!(windowHandle() != nullptr && windowHandle()->isExposed()) && waited.elapsed() < waitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // repaint paints at once rather than scheduling a paint event.
  repaint();
  // Hands the painted picture to the window system before the program gets busy.
  QCoreApplication::processEvents();
}

}  // namespace quillbury::ui
