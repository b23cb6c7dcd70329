#pragma once

#include <QWidget>
#include <cstdint>

class QLabel;
class QRadioButton;
class QSpinBox;

namespace quillbury {
class IniFile;
}

namespace quillbury::ui {

// The length of a new game: "Play until one player is left" (the default) or "Play N rounds"
// (kFewestRounds to kMostRounds, kDefaultRounds at first). The New Game and the Host network
// game dialogs share it.
class GameLengthChoice : public QWidget {
  Q_OBJECT

 public:
  // languageFile may be null: the texts then stay English.
  GameLengthChoice(QWidget* parent, const IniFile* languageFile);

  // 0 to play until one player is left, otherwise the number of rounds.
  std::int32_t Rounds() const;
  // Shows a game's length (0: until one player is left).
  void SetRounds(std::int32_t rounds);

  QRadioButton* UntilOneLeftButton() const { return untilOneLeft_; }
  QRadioButton* RoundsButton() const { return rounds_; }
  QSpinBox* RoundsBox() const { return count_; }
  // The words after the number ("rounds"); empty when the language puts none there.
  QLabel* RoundsLabel() const { return after_; }

 private:
  QRadioButton* untilOneLeft_ = nullptr;
  QRadioButton* rounds_ = nullptr;
  QSpinBox* count_ = nullptr;
  QLabel* after_ = nullptr;
};

}  // namespace quillbury::ui
