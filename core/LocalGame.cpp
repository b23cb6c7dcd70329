/*
 * Passes the window's commands to the rules running at this screen, letting a roll or money action
 * through only while the player on turn plays here and no session is pacing; session calls go to
 * the hosted session, or do nothing without one.
 */
#include "core/LocalGame.h"

namespace quillbury {

// Listens only for the events the finished game follows, so its result is kept from the game's
// end.
LocalGame::LocalGame(GameRules& rules) : rules_(rules) {
  rules_.AddListener(*this, FinishedGame::kFollows);
}

LocalGame::~LocalGame() { rules_.RemoveListener(*this); }

void LocalGame::OnGameEvent(const GameEvent& event) { finished_.Follow(event, rules_.State()); }

void LocalGame::SetSession(GameSession* session) {
  // The old session stops reporting first, so only the current one reaches the listener.
  if (session_ != nullptr) session_->SetSessionListener(nullptr);
  session_ = session;
  if (session_ != nullptr) session_->SetSessionListener(sessionListener_);
}

void LocalGame::SetSessionListener(SessionListener* listener) {
  // Kept so that a session set later is given the same listener.
  sessionListener_ = listener;
  if (session_ != nullptr) session_->SetSessionListener(listener);
}

bool LocalGame::PlayedHere() const { return rules_.PlayedHere(rules_.State().CurrentPlayer); }

void LocalGame::Roll() {
  if (PlayedHere() && !Pacing()) rules_.Roll();
}

void LocalGame::Act(MoneyAction action) {
  if (PlayedHere() && !Pacing()) rules_.Act(action);
}

SessionLine LocalGame::Line() const {
  return session_ != nullptr ? session_->Line() : SessionLine{};
}

void LocalGame::LetComputerPlay(int player) {
  if (session_ != nullptr) session_->LetComputerPlay(player);
}

void LocalGame::SetPaused(bool paused) {
  if (session_ != nullptr) session_->SetPaused(paused);
}

void LocalGame::Poll() {
  if (session_ != nullptr) session_->Poll();
}

std::optional<GameState> LocalGame::GameToSave() const {
  // Before any game the board holds the placeholder, which is never offered for saving.
  if (!rules_.HasGame()) return std::nullopt;
  return rules_.State();
}

}  // namespace quillbury
