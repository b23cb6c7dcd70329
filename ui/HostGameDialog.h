#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

#include "core/GameRules.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quillbury {
class IniFile;
}

namespace quillbury::ui {

class GameLengthChoice;

// Who plays a seat of a network game.
enum class HostSeatKind { PersonHere, PersonRemote, Computer };

// A network game as the host set it up.
struct HostSetup {
  struct Seat {
    QString Name;
    HostSeatKind Kind = HostSeatKind::PersonHere;
    ComputerLevel Level = ComputerLevel::Classic;  // for a computer
    std::int32_t Money = 5000000;
  };
  int Players = 2;
  std::array<Seat, kMaxPlayers> Seats{};
  std::int32_t Rounds = 0;  // the game's length; 0: until one player is left
  quint16 Port = 4747;
  bool AllowAdvice = false;  // hints and the review of decisions for every player

  // The new game for the rules: a person over the network is a person there, too.
  NewGameChoice Choice() const;
  // The seats the host opens to the network.
  bool Remote(int player) const;
};

// Game > Host network game: the players, who plays each seat, start money and the port. It
// changes no game state; the caller reads Setup() when exec() returned Accepted.
class HostGameDialog : public QDialog {
  Q_OBJECT

 public:
  // languageFile may be null: the texts then stay English.
  HostGameDialog(QWidget* owner, const IniFile* languageFile);

  // Pre-fills the port, as "--host PORT" asks; a port out of range shows why it cannot be used.
  void SetPort(const QString& port);
  // Offers the game in progress with its players as they are: only who plays each person's
  // seat (here or over the network) and the port remain to choose.
  void SetFromGame(const GameState& game);
  HostSetup Setup() const;
  // The item of a seat's "Played by" box for a kind of player (and a computer's level): the
  // two persons, then one computer for each row of kComputerLevels.
  static int KindIndex(HostSeatKind kind, ComputerLevel level = ComputerLevel::Classic);
  // Why the game cannot be hosted as it stands, empty when it can.
  QString Reason() const;

  QRadioButton* TwoPlayersButton() const { return twoPlayers_; }
  QRadioButton* ThreePlayersButton() const { return threePlayers_; }
  QLineEdit* NameEdit(int seat) const { return seats_.at(seat).Name; }
  QComboBox* KindBox(int seat) const { return seats_.at(seat).Kind; }
  QLineEdit* MoneyEdit(int seat) const { return seats_.at(seat).Money; }
  GameLengthChoice* Length() const { return length_; }
  QLineEdit* PortEdit() const { return port_; }
  QCheckBox* AdviceBox() const { return advice_; }
  QLabel* ReasonLabel() const { return reason_; }
  QPushButton* HostButton() const { return host_; }

 private:
  struct SeatFields {
    QWidget* Box = nullptr;
    QLineEdit* Name = nullptr;
    QComboBox* Kind = nullptr;
    QLineEdit* Money = nullptr;
  };
  void Check();

  QRadioButton* twoPlayers_ = nullptr;
  QRadioButton* threePlayers_ = nullptr;
  std::array<SeatFields, kMaxPlayers> seats_;
  GameLengthChoice* length_ = nullptr;
  QLineEdit* port_ = nullptr;
  QCheckBox* advice_ = nullptr;
  QLabel* reason_ = nullptr;
  QPushButton* host_ = nullptr;
  QString needRemote_, badPort_, longName_, nameFromJoin_;
};

}  // namespace quillbury::ui
