#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <memory>
#include <string>

#include "app/ServerOptions.h"
#include "core/ComputerPlayers.h"
#include "core/GameRules.h"
#include "core/LocalGame.h"
#include "core/Random.h"
#include "net/GameHost.h"
#include "net/NetworkDialogs.h"

namespace quillbury {

// A game hosted without a window, for quillbury-server: the same rules, host and network
// dialogs as the window's host, with nobody at this computer. Questions go only to the seats,
// and the rules are driven as the window's timers drive them (a walk at its pace, the refresh,
// the computer), but never into rules that wait inside a move.
class HeadlessHost final : public QObject, private GameListener, private SessionListener {
 public:
  HeadlessHost(const ServerOptions& options, const std::string& appDir);
  ~HeadlessHost() override;

  // Sets the game up (new or loaded), listens and begins to play. 0 when it does; else the exit
  // status, with the reason: 2 when an argument is at fault (a file that cannot be loaded or
  // saved to) or the company database is unfit, 1 when the port cannot be listened on.
  int Start(QString* why);
  QString Invite() const { return host_->Invite(); }
  // Saves the game as it stands (with --save), tells the players that the host quits and ends
  // the program from wherever it is, also from inside a question; never returns.
  [[noreturn]] void Stop(const char* reason);

 private:
  void OnGameEvent(const GameEvent& event) override;
  void OnSessionNotice(const SessionNotice& notice) override;
  // One step of what the window's timers do.
  void Tick();
  // The game is over: saved, told and ended.
  void Finish();
  // Saves game to the --save file; false, logged, when it could not be written.
  bool Save(const GameState& game);
  void ConnectHost();
  QString NameOf(int player) const;

  ServerOptions options_;
  std::uint64_t seed_;
  SilentDialogs nobody_;  // no person at this computer: messages are shown only to the seats
  net::NetworkDialogs dialogs_{nobody_};
  SeededRandom random_;
  ComputerPlayers computers_;
  GameRules rules_;
  LocalGame game_{rules_};
  std::unique_ptr<net::GameHost> host_;
  QTimer ticker_;
  std::array<QTimer, kMaxPlayers> goneTimers_;  // from a drop until the computer stands in
  bool busy_ = false;
  bool changed_ = false;  // since the last save
  int squaresWalked_ = 0;
};

}  // namespace quillbury
