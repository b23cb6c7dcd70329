#pragma once

#include "core/GameRules.h"
#include "core/PlayedGame.h"

namespace quillbury {

// The game whose rules run at this screen: players sharing it, and a hosted game whose other
// players sit at other computers (its session). The window's timers drive the walk, the
// refresh and the computer through it.
class LocalGame final : public PlayedGame, private GameListener {
 public:
  // rules must outlive this; this is told every event before listeners added later.
  explicit LocalGame(GameRules& rules);
  ~LocalGame() override;
  LocalGame(const LocalGame&) = delete;
  LocalGame& operator=(const LocalGame&) = delete;

  // The players at other computers while hosting; nullptr when everybody is at this screen.
  void SetSession(GameSession* session);

  const GameState& State() const override { return finished_.Or(rules_.State()); }
  bool Finished() const override { return finished_.Finished(); }
  void AddListener(GameListener& listener, EventMask mask = kEveryEvent) override {
    rules_.AddListener(listener, mask);
  }
  void RemoveListener(GameListener& listener) override { rules_.RemoveListener(listener); }
  void SetSessionListener(SessionListener* listener) override;

  bool MayRoll() const override { return rules_.RollAllowed() && PlayedHere() && !Pacing(); }
  bool MayAct() const override { return rules_.ActionsAllowed() && PlayedHere() && !Pacing(); }
  void Roll() override;
  void Act(MoneyAction action) override;

  // While a computer's message is paced the rules wait inside a move: the window's timers
  // must not step, settle or play into it.
  bool Walking() const override { return rules_.Walking(); }
  void StepWalk() override {
    if (!Pacing()) rules_.StepWalk();
  }
  bool Settling() const override { return rules_.RefreshOn(); }
  void Settle() override {
    if (!Pacing()) rules_.RefreshStatus();
  }
  bool ComputersPlay() const override { return true; }
  void ComputerTick() override {
    if (!Pacing()) rules_.ComputerTurnTick();
  }

  SessionLine Line() const override;
  void LetComputerPlay(int player) override;
  void SetPaused(bool paused) override;
  void Poll() override;
  bool Chats() const override { return session_ != nullptr; }
  void Chat(const std::string& text) override {
    if (session_ != nullptr) session_->Chat(text);
  }
  std::optional<GameState> GameToSave() const override;
  bool KeptHere() const override { return true; }

 private:
  void OnGameEvent(const GameEvent& event) override;
  // The player on turn plays at this screen, not from another computer.
  bool PlayedHere() const;
  bool Pacing() const { return session_ != nullptr && session_->Pacing(); }

  GameRules& rules_;
  FinishedGame finished_;
  GameSession* session_ = nullptr;
  SessionListener* sessionListener_ = nullptr;
};

}  // namespace quillbury
