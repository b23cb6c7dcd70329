#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/ComputerSeats.h"
#include "core/Seat.h"

namespace quillbury {

// The one place that makes a computer player: the seat of a level. thinkSeed seeds the
// look-ahead of a level that thinks (it never draws the game's dice); think is its budget.
std::unique_ptr<Seat> MakeComputerSeat(ComputerLevel level, std::uint64_t thinkSeed, int think);

// The budget of thought the window gives a thinking level.
inline constexpr int kDefaultThink = 64;

// A seat of every level, made when first asked for.
class ComputerPlayers final : public ComputerSeats {
 public:
  explicit ComputerPlayers(std::uint64_t thinkSeed = 0, int think = kDefaultThink)
      : thinkSeed_(thinkSeed), think_(think) {}
  Seat& For(ComputerLevel level) override;

 private:
  std::uint64_t thinkSeed_;
  int think_;
  std::array<std::unique_ptr<Seat>, kComputerLevelCount> seats_;
};

}  // namespace quillbury
