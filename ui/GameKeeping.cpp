// The window's part in keeping the game: the question before a game is replaced or the window
// closed, the autosave after every move, and the offer of games that were interrupted.
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

#include "localisation/Messages.h"
#include "persistence/GameFile.h"
#include "ui/Autosave.h"
#include "ui/MainWindow.h"
#include "ui/PlainText.h"

namespace quillbury::ui {
namespace {

QString WhenText(const QDateTime& when) {
  return when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace

QString MainWindow::AutosavePath() const {
  return autosave_ != nullptr ? autosave_->Path() : QString();
}

bool MainWindow::Unsaved() const {
  if (!shown_->KeptHere() || shown_->Finished()) return false;
  const std::optional<GameState> game = shown_->GameToSave();
  return game.has_value() && BuildGameText(*game) != keptText_;
}

int MainWindow::AskToSave(const QString& text, bool withYes) {
  const PauseScope pause(*this);
  QMessageBox::StandardButtons buttons =
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
  if (withYes) buttons |= QMessageBox::Yes;
  PlainMessageBox box(QMessageBox::Question, windowTitle(), text, buttons, this);
  box.button(QMessageBox::Discard)->setText(MenuText(Say(MessageId::DontSaveButton)));
  box.setDefaultButton(withYes ? QMessageBox::Yes : QMessageBox::Save);
  return box.exec();
}

bool MainWindow::MayDiscardGame() {
  if (!Unsaved()) return true;
  const int answer = AskToSave(Say(MessageId::SaveGameInProgress), false);
  return answer == QMessageBox::Discard || (answer == QMessageBox::Save && SaveCurrentGame());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  bool keep = false;
  Guarded("Exit", [this, &keep] { keep = !MayDiscardGame(); });
  if (keep) {
    event->ignore();
    return;
  }
  // Closed on purpose: nothing is left to resume.
  if (autosave_ != nullptr) autosave_->Finish();
  QWidget::closeEvent(event);
}

void MainWindow::KeepGame() {
  if (autosave_ == nullptr || !shown_->KeptHere()) return;
  const std::string failed = autosave_->TakeFailure();
  if (!failed.empty()) AddToLog(-1, Say(MessageId::AutosaveFailed, {failed}));
  if (const std::optional<GameState> game = shown_->GameToSave()) autosave_->Write(*game);
}

void MainWindow::KeepTrackOf(const GameEvent& event) {
  switch (event.Type) {
    case EventType::GameStarted:
    case EventType::GameLoaded: {
      const std::optional<GameState> game = shown_->GameToSave();
      keptText_ = game ? BuildGameText(*game) : std::string();
      if (autosave_ != nullptr) autosave_->Remove();
      break;
    }
    case EventType::GameWon:
    case EventType::NobodyWon:
      if (autosave_ != nullptr) autosave_->Remove();
      break;
    case EventType::TurnPassed:
      KeepGame();
      break;
    case EventType::Built:
    case EventType::BuildingSold:
    case EventType::CompanySold:
    case EventType::LoanTaken:
    case EventType::LoanRepaid:
    case EventType::BoughtFromPlayer:
      // A settlement's sales and loans fall within a move, which is kept once it is complete.
      if (!event.Forced && !event.Automatic) KeepGame();
      break;
    default:
      break;
  }
}

bool MainWindow::ResumeInterrupted() {
  if (autosave_ == nullptr) return false;
  bool resumed = false;
  for (const Autosave::Interrupted& game : autosave_->TakeInterrupted()) {
    const std::string when = WhenText(game.When).toStdString();
    fileError_.clear();
    std::optional<GameState> state = ReadSavedGame(*game_, game.Path.toStdString(), &fileError_);
    if (!state) {
      const QString kept = autosave_->MoveAside(game);
      if (!kept.isEmpty()) {
        fileError_ += "\n\n" + MessageText(languageFile_.get(), MessageId::AutosaveKeptAside,
                                           {kept.toStdString()});
      }
      ShowFileError(kLoadError);
      continue;
    }
    int answer = QMessageBox::No;
    {
      const PauseScope pause(*this);
      PlainMessageBox ask(QMessageBox::Question, windowTitle(),
                          Say(MessageId::ResumeInterrupted, {when}),
                          QMessageBox::Yes | QMessageBox::No, this);
      answer = ask.exec();
    }
    if (answer != QMessageBox::Yes) {
      autosave_->Discard(game);
      continue;
    }
    game_->LoadGame(std::move(*state));
    // Kept in no file of the player's: closing asks to save it, and the autosave goes on in its
    // file.
    autosave_->Adopt(game);
    keptText_.clear();
    currentFile_.clear();
    AddToLog(-1, Say(MessageId::LogGameResumed, {when}));
    resumed = true;
    break;
  }
  // The others wait for the next start, or for another copy started meanwhile.
  autosave_->LetGo();
  return resumed;
}

}  // namespace quillbury::ui
