/*
 * Creates the computer seat for a level, and For keeps one seat per level. It makes that seat on
 * first request with the stored think seed and think value, so later calls for the level return
 * the same seat.
 */
#include "core/ComputerPlayers.h"

#include "core/ClassicComputer.h"
#include "core/StrongComputer.h"

namespace quillbury {

std::unique_ptr<Seat> MakeComputerSeat(ComputerLevel level, std::uint64_t thinkSeed, int think) {
  switch (level) {
    case ComputerLevel::Classic:
      return std::make_unique<ClassicComputer>();
    case ComputerLevel::Strong:
      return std::make_unique<StrongComputer>(thinkSeed, think);
  }
  // Reached only for a value outside the enum; such a level plays as Classic.
  return std::make_unique<ClassicComputer>();
}

Seat& ComputerPlayers::For(ComputerLevel level) {
  std::unique_ptr<Seat>& seat = seats_[static_cast<std::size_t>(level)];
  if (!seat) seat = MakeComputerSeat(level, thinkSeed_, think_);
  return *seat;
}

}  // namespace quillbury
