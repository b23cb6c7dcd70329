/*
 * Keeps the wall of fame as ranked values in the settings store under kWallOfFameKey: BestWins
 * reads and sorts them, and AddToWallOfFame merges one win into that list and writes every rank
 * back.
 */
#include "ui/WallOfFame.h"

#include <algorithm>

#include "ui/Settings.h"

namespace quillbury::ui {
namespace {

// The best wins sit beside value "1" in values of their own, so that whatever reads "1" reads
// what it always has.
QString ValueName(std::size_t rank, const char* part) {
  // Ranks are stored from one: rank 0 with "score" gives "Best 1 score".
  return QStringLiteral("Best %1 %2").arg(rank + 1).arg(QLatin1String(part));
}

}  // namespace

std::vector<FameEntry> BestWins() {
  std::vector<FameEntry> wins;
  for (std::size_t rank = 0; rank < kWallOfFameSize; ++rank) {
    bool ok = false;
    const qlonglong score = ReadSetting(kWallOfFameKey, ValueName(rank, "score")).toLongLong(&ok);
    // A missing or non-numeric score, or one outside int32, drops only that rank; the others still
    // load.
    if (!ok || score < INT32_MIN || score > INT32_MAX) continue;
    wins.push_back({ReadSetting(kWallOfFameKey, ValueName(rank, "name")),
                    static_cast<std::int32_t>(score),
                    ReadSetting(kWallOfFameKey, ValueName(rank, "date"))});
  }
  // Hand-edited values may stand in any order.
  std::stable_sort(wins.begin(), wins.end(),
                   [](const FameEntry& a, const FameEntry& b) { return a.Score > b.Score; });
  return wins;
}

void AddToWallOfFame(const FameEntry& win) {
  WriteSetting(kWallOfFameKey, QStringLiteral("1"), QString::number(win.Score));
  std::vector<FameEntry> wins = BestWins();
  // In this descending order upper_bound places the win after every entry of equal score, so an
  // earlier win keeps its rank on a tie.
  const auto at =
      std::upper_bound(wins.begin(), wins.end(), win,
                       [](const FameEntry& a, const FameEntry& b) { return a.Score > b.Score; });
  wins.insert(at, win);
  // With ten already kept, an eleventh falls off; a score below all ten is dropped at once.
  if (wins.size() > kWallOfFameSize) wins.resize(kWallOfFameSize);
  for (std::size_t rank = 0; rank < wins.size(); ++rank) {
    WriteSetting(kWallOfFameKey, ValueName(rank, "name"), wins[rank].Name);
    WriteSetting(kWallOfFameKey, ValueName(rank, "score"), QString::number(wins[rank].Score));
    WriteSetting(kWallOfFameKey, ValueName(rank, "date"), wins[rank].Date);
  }
}

}  // namespace quillbury::ui
