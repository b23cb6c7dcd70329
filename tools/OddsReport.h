#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Odds.h"
#include "tools/Simulator.h"

namespace quillbury {

// Why a position has no odds or hint to give; empty when it has: somebody is still to move.
std::string NobodyToMove(const GameState& position);

// Each seat's chance with its standard error, and the share the horizon decided.
std::string FormatOdds(const GameState& position, const Odds& odds, bool json);

// The alternatives of the player on turn, best first, with their chances.
std::string FormatHint(const GameState& position, const std::vector<RatedDecision>& hint,
                       bool json);

// Plays the first game the options describe and returns it after so many rolls, the next
// player about to roll; empty when the game ended, or reached the options' turn limit, before.
std::optional<GameState> PositionBeforeRoll(const SimulatorOptions& options, int rolls);

}  // namespace quillbury
