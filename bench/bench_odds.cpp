// Speed of the odds and the hint on one core, from a three-player mid-game position.
//
// bench/data/three-strong-midgame.qbgame was made by
//   quillbury-sim --players 3 --levels strong,strong,strong --seed 6 --save-position 45 FILE
// (all three players still in, about 49 %, 16 % and 35 % to win).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/Odds.h"
#include "persistence/GameFile.h"
#include "tools/ProgramDir.h"

namespace {

const quillbury::GameState& Fixture() {
  static const quillbury::GameState position = [] {
    std::string error;
    auto loaded = quillbury::LoadStartPosition(
        std::string(QUILLBURY_BENCH_DATA) + "/three-strong-midgame.qbgame",
        quillbury::ProgramDir(), &error);
    if (!loaded) {
      std::fprintf(stderr, "bench_odds: %s\n", error.c_str());
      std::abort();
    }
    return *loaded;
  }();
  return position;
}

double LargestError(const quillbury::Odds& odds) {
  return *std::max_element(odds.Error.begin(), odds.Error.end());
}

// Rollouts in batches, as the window plays them, until every chance is within one point (one
// standard error).
void BM_OddsWithinOnePoint(benchmark::State& state) {
  const quillbury::GameState& position = Fixture();
  constexpr int kBatch = 100;
  quillbury::Odds odds;
  for (auto _ : state) {
    quillbury::OddsTally tally;
    do {
      tally.Add(quillbury::PlayRollouts(position, static_cast<std::uint64_t>(tally.Rollouts),
                                        kBatch));
      odds = quillbury::OddsOf(position, tally);
    } while (LargestError(odds) > 0.01);
  }
  state.counters["rollouts"] = static_cast<double>(odds.Rollouts);
  state.counters["error_points"] = 100 * LargestError(odds);
}
BENCHMARK(BM_OddsWithinOnePoint)->Iterations(2)->Unit(benchmark::kMillisecond);

// The first estimate: so many rollouts, and the error they leave.
void BM_FirstEstimate(benchmark::State& state) {
  const quillbury::GameState& position = Fixture();
  quillbury::Odds odds;
  for (auto _ : state) {
    odds = quillbury::OddsOf(position,
                             quillbury::PlayRollouts(position, 0, static_cast<int>(state.range(0))));
  }
  state.counters["error_points"] = 100 * LargestError(odds);
}
BENCHMARK(BM_FirstEstimate)->Arg(100)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond);

// A hint before the roll: the strong computer's plan beside just rolling, so many rollouts each.
void BM_Hint(benchmark::State& state) {
  const quillbury::GameState& position = Fixture();
  std::vector<quillbury::RatedDecision> hint;
  for (auto _ : state) {
    hint = quillbury::HintFor(position, {}, static_cast<int>(state.range(0)));
  }
  state.counters["alternatives"] = static_cast<double>(hint.size());
  state.counters["best_points"] = hint.empty() ? 0 : 100 * hint.front().Chance;
  state.counters["error_points"] = hint.empty() ? 0 : 100 * hint.front().Error;
}
BENCHMARK(BM_Hint)->Arg(1000)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
