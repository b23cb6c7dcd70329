#pragma once

#include <functional>
#include <limits>

namespace quillbury {

class GameRules;

// Why a game played on without a window stopped.
enum class DriveEnd { GameOver, Stopped, Stuck, Rounds };

// What the caller hears of a drive; either may be left empty.
struct DriveHooks {
  // After each settling, before the player on turn acts: true stops the drive there.
  std::function<bool()> Stop;
  // Right after the player on turn has acted (a computer rolls), before his move is walked.
  std::function<void()> Acted;
};

// Plays a game on without a window, round after round, in the order of the window with its
// animation on: settle every player and test for the end, ask the caller whether to stop, let
// the player on turn act if he is a computer, and walk his move to its end. gameOver is the flag the rules' dialogs raise when the game ends. A round in
// which nobody can roll and nothing walks ends the drive as Stuck. maxSteps bounds each walk, for
// files that may hold anything.
DriveEnd PlayOn(GameRules& rules, const bool& gameOver, const DriveHooks& hooks = {},
                int maxRounds = std::numeric_limits<int>::max(),
                int maxSteps = std::numeric_limits<int>::max());

// Walks the move under way to its end, at most maxSteps squares, settling every player between
// two squares as the animated window does.
void WalkToTheEnd(GameRules& rules, int maxSteps = std::numeric_limits<int>::max());

}  // namespace quillbury
