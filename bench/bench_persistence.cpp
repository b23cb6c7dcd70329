// Saving and loading a three-player game in the middle of play.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "core/GameRules.h"
#include "core/ComputerPlayers.h"
#include "core/GroundDatabase.h"
#include "persistence/GameFile.h"
#include "tools/ProgramDir.h"

namespace {

// Built fresh by each benchmark: a three-player game whose first 28 grounds get mixed owners and
// houses. g % 4 - 1 cycles -1, 0, 1, 2 and g % 5 - 1 cycles -1 to 3, so ground 6 gets owner 1 and
// house 0, and the save text holds varied values.
struct Game {
  Game() : rules(dialogs, random, computers) {
    rules.Settings().AppDir = quillbury::ProgramDir();
    rules.NewGame(3);
    quillbury::GameState& game = rules.MutableState();
    for (int g = 0; g < 28; ++g) {
      game.Grounds[static_cast<std::size_t>(g)].Owner = g % 4 - 1;
      game.Grounds[static_cast<std::size_t>(g)].House = g % 5 - 1;
    }
    // A name with quotes, an apostrophe and an ampersand, characters the saved text has to carry.
    game.Players[2].Name = "Mac \"Poor\" O'Neil & Sons";
    // The process id in the name keeps benchmark processes running at once from writing the same
    // file; the destructor deletes it.
    path = (std::filesystem::temp_directory_path() /
            ("qb-bench-" + std::to_string(::getpid()) + ".qbgame"))
               .string();
  }
  ~Game() { std::filesystem::remove(path); }
  quillbury::SilentDialogs dialogs;
  quillbury::SeededRandom random{1};
  quillbury::ComputerPlayers computers;
  quillbury::GameRules rules;
  std::string path;
};

void BM_SaveThreePlayerGame(benchmark::State& state) {
  Game game;
  for (auto _ : state) {
    if (!quillbury::WriteGameFile(game.rules.State(), game.path))
      state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveThreePlayerGame)->Unit(benchmark::kMicrosecond);

void BM_LoadThreePlayerGame(benchmark::State& state) {
  Game game;
  // Written once before the clock, so each iteration times only reading it back into the same
  // rules.
  quillbury::WriteGameFile(game.rules.State(), game.path);
  for (auto _ : state) {
    if (!quillbury::ReadGameFile(game.rules, game.path)) state.SkipWithError("load failed");
  }
}
BENCHMARK(BM_LoadThreePlayerGame)->Unit(benchmark::kMicrosecond);

// The saved text alone: what saving costs the game before the disk is involved.
void BM_BuildSaveText(benchmark::State& state) {
  Game game;
  for (auto _ : state) benchmark::DoNotOptimize(quillbury::BuildGameText(game.rules.State()));
}
BENCHMARK(BM_BuildSaveText)->Unit(benchmark::kMicrosecond);

// The text alone, without the disk: what building and parsing cost.
void BM_BuildAndParseText(benchmark::State& state) {
  Game game;
  // Copied before the loop, so the copy of the grounds that ParseGameText is given is not timed.
  const quillbury::GroundList grounds = game.rules.State().Grounds;
  for (auto _ : state) {
    const std::string text = quillbury::BuildGameText(game.rules.State());
    benchmark::DoNotOptimize(quillbury::ParseGameText(text, grounds));
  }
}
BENCHMARK(BM_BuildAndParseText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
