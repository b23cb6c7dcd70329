#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "core/GameRules.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quillbury {
class IniFile;
}

namespace quillbury::ui {

class Artwork;
class GameLengthChoice;

// The New Game dialog: who plays the next game. It changes no game state; the caller reads
// Choice() when exec() returned Accepted (the Start Game button). The close box rejects.
class NewGameDialog : public QDialog {
  Q_OBJECT

 public:
  // languageFile may be null: the captions then stay English.
  NewGameDialog(QWidget* owner, const IniFile* languageFile, Artwork& art);

  NewGameChoice Choice() const;

  // The value of a start-money field: a whole number, 0 when empty or not a number, held to the
  // 32-bit range so that a long number never wraps to a negative start money.
  static std::int32_t MoneyValue(const QString& text);

  QRadioButton* TwoPlayersButton() const { return twoPlayers_; }
  QRadioButton* ThreePlayersButton() const { return threePlayers_; }
  QGroupBox* SeatBox(int seat) const { return seats_.at(seat).Box; }
  QLabel* NameLabel(int seat) const { return seats_.at(seat).NameLabel; }
  QLineEdit* NameEdit(int seat) const { return seats_.at(seat).Name; }
  QLabel* MoneyLabel(int seat) const { return seats_.at(seat).MoneyLabel; }
  QLineEdit* MoneyEdit(int seat) const { return seats_.at(seat).Money; }
  // The seat's choice of a computer of the level, one for each row of kComputerLevels.
  QRadioButton* LevelButton(int seat, ComputerLevel level) const {
    return seats_.at(seat).Computers.at(static_cast<std::size_t>(level));
  }
  QRadioButton* PersonButton(int seat) const { return seats_.at(seat).Real; }
  QLabel* TokenPicture(int seat) const { return seats_.at(seat).Token; }
  GameLengthChoice* Length() const { return length_; }
  QPushButton* StartButton() const { return start_; }

 private:
  void PlaceSeatKinds();
  struct Seat {
    QGroupBox* Box = nullptr;
    QLabel* NameLabel = nullptr;
    QLineEdit* Name = nullptr;
    QLabel* MoneyLabel = nullptr;
    QLineEdit* Money = nullptr;
    std::array<QRadioButton*, kComputerLevelCount> Computers{};
    QRadioButton* Real = nullptr;
    QLabel* Token = nullptr;
  };
  Seat MakeSeat(int number, Artwork& art);
  void ApplyLanguage(const IniFile& languageFile);

  QRadioButton* twoPlayers_ = nullptr;
  QRadioButton* threePlayers_ = nullptr;
  std::array<Seat, 3> seats_;
  GameLengthChoice* length_ = nullptr;
  QPushButton* start_ = nullptr;
};

}  // namespace quillbury::ui
