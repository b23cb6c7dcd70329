#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace quillbury::ui {

// One win on the wall of fame.
struct FameEntry {
  QString Name;
  std::int32_t Score = 0;
  QString Date;  // yyyy-MM-dd
  bool operator==(const FameEntry&) const = default;
};

constexpr std::size_t kWallOfFameSize = 10;

// The best wins kept under the wall of fame's key, highest score first; entries that cannot be
// read are left out.
std::vector<FameEntry> BestWins();

// Puts a win on the wall: value "1" becomes its score, as it always has (the last score
// entered), and the win takes its place among the best ten, after those with the same score.
// Failures of the store are ignored.
void AddToWallOfFame(const FameEntry& win);

}  // namespace quillbury::ui
