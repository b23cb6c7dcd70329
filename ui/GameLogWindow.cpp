/*
 * Shows the game's log lines in a capped, read-only view beside the board, with a hidden chat line
 * and a button that saves the log as text. Append, SetLines and showEvent all end in
 * ScrollToNewest. Append does so only when the view was already at the bottom or the window is
 * hidden, so a reader who scrolled back keeps their place. The chat line raises ChatTyped. Saving
 * asks chooseFile_ for a path and reports a failed write with saveFailed_.
 */
#include "ui/GameLogWindow.h"

#include <QFile>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include "net/PlayerText.h"
#include "persistence/AtomicFile.h"
#include "ui/PlainText.h"

namespace quillbury::ui {

GameLogWindow::GameLogWindow(QWidget* owner, std::function<QString()> chooseFile)
    : QWidget(owner, Qt::Window), chooseFile_(std::move(chooseFile)) {
  setWindowTitle(QStringLiteral("Quillbury game log"));
  resize(380, 592);
  auto* layout = new QVBoxLayout(this);
  log_ = new QPlainTextEdit(this);
  log_->setReadOnly(true);
  // Beyond 20000 lines the view drops the oldest ones.
  log_->setMaximumBlockCount(20000);
  layout->addWidget(log_);
  chat_ = new QLineEdit(this);
  chat_->setObjectName(QStringLiteral("chatEdit"));
  // The host refuses longer lines; here they cannot be typed.
  chat_->setMaxLength(net::kMaxChatLength);
  chat_->hide();
  layout->addWidget(chat_);
  connect(chat_, &QLineEdit::returnPressed, this, [this] {
    const QString text = chat_->text();
    // A whitespace-only line is ignored and stays in the field; other text is sent as typed,
    // untrimmed.
    if (text.trimmed().isEmpty()) return;
    chat_->clear();
    emit ChatTyped(text);
  });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  save_ = new QPushButton(QStringLiteral("Save as text..."), this);
  buttons->addWidget(save_);
  layout->addLayout(buttons);
  connect(save_, &QPushButton::clicked, this, [this] {
    const QString path = chooseFile_ ? chooseFile_() : QString();
    if (path.isEmpty()) return;
    if (!SaveTo(path)) {
      PlainMessageBox box(QMessageBox::Warning, windowTitle(),
                          QString(saveFailed_).replace(QStringLiteral("%1"), path),
                          QMessageBox::Ok, this);
      box.exec();
    }
  });
}

void GameLogWindow::Append(const QString& line) {
  QScrollBar* bar = log_->verticalScrollBar();
  // Read before appending: the new line raises the maximum, so afterwards the bar would not be at
  // the end.
  const bool atEnd = bar->value() == bar->maximum();
  log_->appendPlainText(line);
  // Follow the game, unless the reader has scrolled back to look at something.
  if (atEnd || !isVisible()) ScrollToNewest();
}

void GameLogWindow::SetChatShown(bool shown) {
  // isVisibleTo judges the line's own flag, so this works while the window itself is hidden.
  if (chat_->isVisibleTo(this) != shown) chat_->setVisible(shown);
}

void GameLogWindow::SetLines(const QStringList& lines) {
  log_->setPlainText(lines.join(QLatin1Char('\n')));
  ScrollToNewest();
}

void GameLogWindow::SetTexts(const QString& title, const QString& saveCaption,
                             const QString& saveFailed) {
  saveFailed_ = saveFailed;
  setWindowTitle(title);
  save_->setText(saveCaption);
}

void GameLogWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Whoever opens the log wants to see what just happened.
  ScrollToNewest();
}

void GameLogWindow::ScrollToNewest() {
  log_->moveCursor(QTextCursor::End);
  log_->ensureCursorVisible();
  // The cursor move brings the last line into view; the bar is then pushed fully to its maximum.
  log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
}

bool GameLogWindow::SaveTo(const QString& path) const {
  // A final newline ends the last line; an empty log writes a single newline.
  const QByteArray text = log_->toPlainText().toUtf8() + '\n';
  return WriteFileAtomically(QFile::encodeName(path).toStdString(),
                             std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

}  // namespace quillbury::ui
