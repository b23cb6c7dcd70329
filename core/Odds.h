#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/Board.h"
#include "core/GameState.h"
#include "core/MoneyAction.h"

namespace quillbury {

// Each player's chance to win from a position, estimated by playing the game on from it many
// times ("rollouts"). In a rollout every seat is played as it is played in the game, without
// look-ahead: a computer by its own level, a person as the strong computer would play him.

// Rollouts stop once every chance's standard error is at most this (half a point).
inline constexpr double kSettledError = 0.005;
// Without a round limit a rollout ends after so many rolls counted from its position; the
// player with the highest total then counts as the winner.
inline constexpr int kHorizonRolls = 1000;

// What rollouts from one position came to. Tallies of the same position add up, whatever the
// split of rollout indexes over threads.
struct OddsTally {
  std::int64_t Rollouts = 0;
  std::array<std::int64_t, kMaxPlayers> Wins{};  // by seat, the horizon's winners included
  std::int64_t AtHorizon = 0;                    // rollouts the horizon decided
  void Add(const OddsTally& other);
};

// Each player's chance to win, 0..1, with one standard error.
struct Odds {
  std::array<double, kMaxPlayers> Chance{};
  std::array<double, kMaxPlayers> Error{};
  double AtHorizon = 0;  // the share of rollouts the horizon decided
  std::int64_t Rollouts = 0;
  // Every error is at most kSettledError (a decided game is settled at once).
  bool Settled() const;
};

// The seed of a position's rollouts, from every number and name of the state alone: every
// screen of a network game gets the same numbers for the same position.
std::uint64_t PositionSeed(const GameState& position);

// A question the player on turn has open when the position is taken.
struct OpenQuestion {
  enum class Kind { None, Buy, Bribe };
  Kind What = Kind::None;  // None: the player is about to roll (money actions allowed)
  int Ground = -1;         // for Buy: the ground index the move ended on
};

// Plays rollouts first .. first + count - 1 from the position. Rollout i draws its dice from
// PositionSeed(position) and i alone. Returns early, with what was played, once cancel is set.
// question: the answer still open in the position; its rollouts answer it as the seat would.
OddsTally PlayRollouts(const GameState& position, std::uint64_t first, int count,
                       OpenQuestion question = {}, const std::atomic<bool>* cancel = nullptr);

// The odds a tally gives. A player who is out has 0; in a finished game the winner has 1.
Odds OddsOf(const GameState& position, const OddsTally& tally);

// One money action with the numbers its questions are answered with, in the order asked, as a
// person types them (a loan: the amount; a building: the ground's number on the board, 1..28,
// then the level, 1..4).
struct PlannedAction {
  MoneyAction Action = MoneyAction::Loan;
  std::vector<std::int32_t> Numbers;
  bool operator==(const PlannedAction&) const = default;
};

// A decision of the player on turn: money actions before his roll, or a question's answer.
struct Decision {
  OpenQuestion::Kind At = OpenQuestion::Kind::None;
  std::vector<PlannedAction> Actions;  // At None: in order, then the roll (empty: just roll)
  bool Yes = false;                    // At Buy or Bribe: the answer
  bool operator==(const Decision&) const = default;
};

// A decision with the chance to win it gives its player, compared with the others on the same
// dice (rollout i of every alternative draws the same numbers).
struct RatedDecision {
  Decision Choice;
  double Chance = 0;
  double Error = 0;
  bool Strong = false;  // the strong computer's own choice
};

// The alternatives of the player on turn, best first: the strong computer's plan (or answer)
// and doing nothing (or the other answer). rollouts per alternative.
std::vector<RatedDecision> HintFor(const GameState& position, OpenQuestion question,
                                   int rollouts, const std::atomic<bool>* cancel = nullptr);

// A decision a person made, rated after the fact: his choice beside the best alternative.
struct ReviewedDecision {
  int Player = -1;
  Decision Made;
  double ChanceMade = 0;
  Decision Best;  // equal to Made when nothing better was found
  double ChanceBest = 0;
  double Error = 0;  // of the difference
  // ChanceBest - ChanceMade in points (0..100); above 3 points it is marked in the review.
  double CostPoints() const { return (ChanceBest - ChanceMade) * 100.0; }
};

// Rates the decision made from the position before it, with rollouts per alternative.
ReviewedDecision Review(const GameState& before, OpenQuestion question, const Decision& made,
                        int rollouts, const std::atomic<bool>* cancel = nullptr);

}  // namespace quillbury
