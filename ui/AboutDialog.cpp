/*
 * Builds a fixed-size about box with a logo on top, a boxed area where the credits scroll upward
 * in a loop, a rights notice and a clickable web address. ScrollText draws the credits as one
 * word-wrapped block and moves it up one pixel on every timer tick, starting again from the bottom
 * edge once the block has passed the top. It measures the block's height once and keeps it until a
 * resize or a font change. LinkLabel turns a left-button release inside itself into clicked, which
 * the dialog connects to OpenLink.
 */
#include "ui/AboutDialog.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>

#include "ui/Artwork.h"
#include "ui/OpenUrl.h"
#include "ui/PlainText.h"
#include "ui/WindowFont.h"

namespace quillbury::ui {

namespace {
// One pixel every 40 ms scrolls the credits at 25 pixels a second.
constexpr int kScrollIntervalMs = 40;
// Measuring and drawing use the same flags, so the stored height matches the block that paintEvent
// lays out.
constexpr int kCreditsFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
}  // namespace

// The timer is only set up here; it is started by showEvent.
ScrollText::ScrollText(QStringList lines, QWidget* parent)
    : QWidget(parent), text_(lines.join(QLatin1Char('\n'))) {
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);
  setPalette(white);
  timer_.setInterval(kScrollIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &ScrollText::Step);
}

// A negative height_ means the stored value is out of date. The 100000-pixel-high rectangle keeps
// the measured block from being cut short, so only the widget's width, through word wrap, limits
// it.
int ScrollText::TextHeight() const {
  if (height_ < 0) {
    height_ =
        fontMetrics().boundingRect(QRect(0, 0, width(), 100000), kCreditsFlags, text_).height();
  }
  return height_;
}

// Example: in a 145-pixel-high widget with a 600-pixel block, top_ starts at 145 and drops by one
// each tick; at -600 the block's bottom has left the top, so top_ goes back to 145. One loop takes
// 745 ticks, about 30 seconds.
void ScrollText::Step() {
  --top_;
  if (top_ + TextHeight() <= 0) top_ = height();
  update();
}

void ScrollText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(QRect(0, top_, width(), TextHeight()), kCreditsFlags, text_);
}

// Spontaneous shows, such as the system restoring the window, leave top_ alone so the scroll
// carries on where it was; only an explicit show starts it again from the bottom.
void ScrollText::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) {
    top_ = height();
    timer_.start();
  }
}

void ScrollText::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) timer_.stop();
}

// A new width changes where lines wrap, and so the block's height.
void ScrollText::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  height_ = -1;
}

void ScrollText::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) height_ = -1;
}

// Emits only when the button is released inside the label, so pressing and then dragging off
// cancels the click.
void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
}

// The empty strings become blank lines when ScrollText joins the list, and they space out the
// sections.
QStringList AboutDialog::Credits() {
  return {
      QStringLiteral("Quillbury 2007"),
      QStringLiteral("Version " QUILLBURY_VERSION),
      QStringLiteral("\u00A9 Pellmark"),
      QString(),
      QStringLiteral("This is a test release."),
      QStringLiteral("Please tell us about anything that goes wrong."),
      QString(),
      QString(),
      QStringLiteral("Programming"),
      QStringLiteral("The Quillbury team at Pellmark"),
      QString(),
      QString(),
      QStringLiteral("Beta testers"),
      QStringLiteral("Ada"),
      QStringLiteral("Birk"),
      QStringLiteral("Cosima"),
      QStringLiteral("Dag"),
      QStringLiteral("Elna"),
      QStringLiteral("Frode"),
      QString(),
      QString(),
      QStringLiteral("Icons"),
      QStringLiteral("Drawn by the Quillbury team"),
      QString(),
      QStringLiteral("Component libraries"),
      QStringLiteral("Built with Qt"),
      QString(),
      QStringLiteral("Clip art"),
      QStringLiteral("Drawn by the Quillbury team"),
      QString(),
      QString(),
      QStringLiteral("Thanks to everybody who sent us ideas, bug reports and kind words."),
      QString(),
      QString(),
      QStringLiteral("Have fun, and good luck at the casino."),
      QString(),
      QStringLiteral("Thank you for playing Quillbury!"),
  };
}

// Children are placed at fixed pixel positions inside the 400 by 336 dialog. The credits sit 1
// pixel inside the boxed frame on every side, so its 1-pixel border stays visible around the
// scrolling text.
AboutDialog::AboutDialog(QWidget* owner, Artwork& art) : QDialog(owner) {
  setWindowTitle(QStringLiteral("About Quillbury"));
  setFixedSize(400, 336);
  setFont(WindowFont());
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);
  setPalette(white);
  setAutoFillBackground(true);

  logo_ = NewLabel(this);
  logo_->setGeometry(0, 0, 400, 128);
  logo_->setPixmap(art.Picture(QStringLiteral("logo"), QSize(400, 128)));

  creditsFrame_ = new QFrame(this);
  creditsFrame_->setGeometry(0, 128, 400, 147);
  creditsFrame_->setFrameStyle(QFrame::Box | QFrame::Plain);
  creditsFrame_->setLineWidth(1);

  credits_ = new ScrollText(Credits(), this);
  credits_->setGeometry(1, 129, 398, 145);

  websiteHint_ = NewLabel(this, QStringLiteral("Visit our website for more information"));
  websiteHint_->move(8, 288);
  websiteHint_->adjustSize();

  rightsNotice_ = NewLabel(this, QStringLiteral("\u00A9 2007 Pellmark\nAll rights reserved."));
  rightsNotice_->setGeometry(216, 288, 174, 26);
  rightsNotice_->setAlignment(Qt::AlignRight | Qt::AlignTop);

  websiteLink_ = new LinkLabel(kMakerUrl, this);
  websiteLink_->setGeometry(8, 304, 233, 15);
  // The label's geometry is set first because its size is passed to FittingFont along with the
  // address.
  websiteLink_->setFont(FittingFont(WindowFont(11, true), kMakerUrl, websiteLink_->size(),
                                    Qt::AlignLeft | Qt::AlignVCenter));
  QPalette blue = websiteLink_->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  websiteLink_->setPalette(blue);
  websiteLink_->setCursor(Qt::PointingHandCursor);
  connect(websiteLink_, &LinkLabel::clicked, this, &AboutDialog::OpenLink);
}

void AboutDialog::OpenLink() {
  // Nothing to tell the player when no browser took it: the address is on screen.
  OpenUrl(websiteLink_->text());
}

}  // namespace quillbury::ui
