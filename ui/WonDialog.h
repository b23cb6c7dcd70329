#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QLabel;
class QPushButton;

namespace quillbury {
class IniFile;
}

namespace quillbury::ui {

class Artwork;

// The dialog for the winner of a three-player game, or of any game after its last round. The
// caller sets the window title, Score (the winner's cash) and the winner before showing it.
// "Add to highscore" puts Score and the winner on the wall of fame once, says so, and leaves the
// dialog open; OK closes it. A win after the last round does not enter the wall of fame.
class WonDialog : public QDialog {
  Q_OBJECT

 public:
  // language: the texts' language file; null for English.
  WonDialog(QWidget* owner, Artwork& art, const IniFile* language = nullptr);

  std::int32_t Score = 0;
  // Says in the dialog who won and with how much (Score).
  void SetWinner(const std::string& name);
  // Says who won with the highest total after the last of rounds, and why he cannot enter the
  // wall of fame.
  void SetWinnerAfterRounds(const std::string& name, std::int32_t rounds, std::int32_t total);

  QLabel* WinnerLabel() const { return winner_; }
  QLabel* Picture() const { return picture_; }
  QPushButton* AddToWallOfFameButton() const { return add_; }
  QPushButton* OkButton() const { return ok_; }
  // Empty until the score was added.
  QLabel* ConfirmationLabel() const { return confirmation_; }

 public slots:
  void Roll();

 private:
  const IniFile* language_;
  std::string name_;
  QLabel* winner_ = nullptr;
  QLabel* picture_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* ok_ = nullptr;
  QLabel* confirmation_ = nullptr;
};

}  // namespace quillbury::ui
