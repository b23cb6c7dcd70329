#pragma once

#include "core/GameRules.h"

namespace quillbury::testing {

// Captures the finished game when its end is told, before the board is reset.
class FinalState final : public GameListener {
 public:
  explicit FinalState(const GameRules& rules) : rules_(rules) {}
  void OnGameEvent(const GameEvent& e) override {
    if (e.Type == EventType::GameWon || e.Type == EventType::NobodyWon) state = rules_.State();
  }
  GameState state;

 private:
  const GameRules& rules_;
};

}  // namespace quillbury::testing
