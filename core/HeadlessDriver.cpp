#include "core/HeadlessDriver.h"

#include "core/GameRules.h"

namespace quillbury {

void WalkToTheEnd(GameRules& rules, int maxSteps) {
  for (int steps = 0; rules.Walking() && steps < maxSteps; ++steps) {
    // As in the window's animated walk, every player is settled between two squares: the
    // interest on square 1 can put a player out before the square where his move ends.
    if (steps > 0 && rules.State().StepsLeft > 0) {
      rules.RefreshStatus();
      if (!rules.Walking()) return;  // the game ended there
    }
    rules.StepWalk();
  }
}

DriveEnd PlayOn(GameRules& rules, const bool& gameOver, const DriveHooks& hooks, int maxRounds,
                int maxSteps) {
  for (int round = 0; round < maxRounds && !gameOver; ++round) {
    rules.RefreshStatus();
    if (gameOver) return DriveEnd::GameOver;
    if (hooks.Stop && hooks.Stop()) return DriveEnd::Stopped;
    rules.ComputerTurnTick();
    if (hooks.Acted) hooks.Acted();
    // Neither a roll nor a walk: the game cannot go on.
    if (!rules.Walking() && !rules.RollAllowed()) return DriveEnd::Stuck;
    WalkToTheEnd(rules, maxSteps);
  }
  return gameOver ? DriveEnd::GameOver : DriveEnd::Rounds;
}

}  // namespace quillbury
