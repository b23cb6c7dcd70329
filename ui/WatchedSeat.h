#pragma once

#include "core/Odds.h"
#include "core/Seat.h"

namespace quillbury::ui {

// Told of every buy or bribe question a person at this screen is asked.
class QuestionWatcher {
 public:
  virtual ~QuestionWatcher() = default;
  // Before the question's box opens, with the position as it stands.
  virtual void QuestionOpen(const GameState& position, int player, OpenQuestion question) = 0;
  // After the person answered; position is the one the question was asked in.
  virtual void QuestionAnswered(const GameState& position, int player, OpenQuestion question,
                                bool yes) = 0;
};

// The seat of the persons at this screen as the window sees it: the person decides as before,
// and the window learns of his buy and bribe questions, to offer a hint in their box and to
// review the answer.
class WatchedSeat final : public Seat {
 public:
  WatchedSeat(Seat& person, QuestionWatcher& watcher) : person_(person), watcher_(watcher) {}

  bool WantsToBuy(const GameState& game, int player, int ground) override {
    return Ask(game, player, {OpenQuestion::Kind::Buy, ground},
               [&] { return person_.WantsToBuy(game, player, ground); });
  }
  bool WantsToBribe(const GameState& game, int player) override {
    return Ask(game, player, {OpenQuestion::Kind::Bribe, -1},
               [&] { return person_.WantsToBribe(game, player); });
  }
  NumberAnswer ChooseNumber(NumberQuestion question, const GameState& game, int player,
                            std::optional<std::int32_t> suggested) override {
    return person_.ChooseNumber(question, game, player, suggested);
  }
  void TakeTurn(GameRules& rules) override { person_.TakeTurn(rules); }
  void Refused(Refusal why, const GameState& game, int player, int ground) override {
    person_.Refused(why, game, player, ground);
  }
  bool PlayedHere() const override { return person_.PlayedHere(); }

 private:
  template <typename Answer>
  bool Ask(const GameState& game, int player, OpenQuestion question, Answer answer) {
    // The box may run a whole move before it returns: the position is kept as it was asked in.
    const GameState before = game;
    watcher_.QuestionOpen(before, player, question);
    const bool yes = answer();
    watcher_.QuestionAnswered(before, player, question, yes);
    return yes;
  }

  Seat& person_;
  QuestionWatcher& watcher_;
};

}  // namespace quillbury::ui
