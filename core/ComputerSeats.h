#pragma once

#include "core/ComputerLevel.h"

namespace quillbury {

class Seat;

// The seats that decide for computer players, one per level. The rules ask it for the seat of a
// computer player's level; they know no computer player themselves.
class ComputerSeats {
 public:
  virtual ~ComputerSeats() = default;
  virtual Seat& For(ComputerLevel level) = 0;
};

}  // namespace quillbury
