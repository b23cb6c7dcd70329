#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/GameState.h"

namespace quillbury {

// A change of a game during play: the numbers of its turn, players and grounds that moved, by
// name ("left", "p1.money", "g4.owner"). Names, goods, prices and the number of players stay
// as they are during a game; a state that differs in those travels whole. The extra-turn flag
// and the computer's turn count are the rules' own and do not travel, as in a saved game.
using StateChange = std::vector<std::pair<std::string, std::int64_t>>;

// The numbers that take from to to; empty when more than those numbers differ.
std::optional<StateChange> ChangeBetween(const GameState& from, const GameState& to);
// Applies the change all or nothing: false, leaving game as it was, when a name is unknown or
// a value lies outside what a game allows.
bool ApplyChange(GameState& game, const StateChange& change);
// A fingerprint of every number a change may carry, to tell that two copies agree.
std::uint64_t NumbersFingerprint(const GameState& game);

}  // namespace quillbury
