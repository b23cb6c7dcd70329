#include "net/NetworkDialogs.h"

#include "net/GameHost.h"

namespace quillbury::net {

bool NetworkDialogs::ComputerMoves(int player) const {
  const GameState& game = host_->Rules().State();
  if (player < 0 || player >= game.PlayerCount()) return false;
  return game.Players[static_cast<std::size_t>(player)].CPU || host_->StandIn(player);
}

bool NetworkDialogs::ShownElsewhere(const std::string& text) {
  if (host_ == nullptr) return false;
  const QString shown = QString::fromStdString(text);
  const int current = host_->Rules().State().CurrentPlayer;
  if (!host_->PlayedFromAfar(current)) {
    host_->ShowToAll(shown);
    if (!ComputerMoves(current)) return false;
    if (ShowWithoutWaiting) ShowWithoutWaiting(text);
  } else {
    host_->ShowToAll(shown, current);
    if (ShowWithoutWaiting) ShowWithoutWaiting(text);
    if (host_->Confirm(current, shown)) return true;
    // Without his answer: the computer took his seat over meanwhile, and nobody waits for it.
    if (!ComputerMoves(current)) return false;
  }
  host_->Pace();
  return true;
}

void NetworkDialogs::ShowMessage(const std::string& text) {
  if (!ShownElsewhere(text)) inner_.ShowMessage(text);
}

void NetworkDialogs::ShowCasino(const std::string& text) {
  if (!ShownElsewhere(text)) inner_.ShowCasino(text);
}

void NetworkDialogs::ShowWon(const std::string& caption, std::int32_t score, std::int32_t rounds) {
  // The end of the game is the host's: its won dialog keeps the wall of fame.
  if (host_ != nullptr) host_->ShowToAll(QString::fromStdString(caption));
  inner_.ShowWon(caption, score, rounds);
}

}  // namespace quillbury::net
