// Speed of the status refresh and of whole computer games.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "core/ComputerPlayers.h"
#include "core/GameRules.h"
#include "core/HeadlessDriver.h"
#include "core/StateChange.h"
#include "core/StatusPresenter.h"
#include "tools/ProgramDir.h"
#include "tools/Simulator.h"

namespace {

// A status display that draws nothing, as the window's would between two ticks.
class NoView final : public quillbury::StatusView {
 public:
  void SetPanelText(int, quillbury::PanelField, const std::string&) override {}
  void DrawStatusPanel(int, std::int32_t) override {}
  void SetTurnCaption(const std::string&) override {}
  void SetTip(const std::string&) override {}
  void SetRollEnabled(bool) override {}
  void SetActionsEnabled(bool) override {}
};

// The window's refresh of a three-player game mid-play: three settlements, the end test and the
// search for panel values that changed (none, as between two ticks of a waiting game).
void BM_StatusRefreshThreePlayers(benchmark::State& state) {
  quillbury::SilentDialogs dialogs;
  quillbury::SeededRandom random(1);
  quillbury::ComputerPlayers computers;
  quillbury::GameRules rules(dialogs, random, computers);
  NoView view;
  quillbury::StatusPresenter presenter(view);
  rules.Settings().AppDir = quillbury::ProgramDir();
  rules.NewGame(3);
  quillbury::GameState& game = rules.MutableState();
  for (int g = 0; g < 28; ++g) {
    game.Grounds[static_cast<std::size_t>(g)].Owner = g % 3;
    game.Grounds[static_cast<std::size_t>(g)].House = g % 5 - 1;
  }
  game.Players[1].Loan = 250000;
  rules.RefreshStatus();
  for (auto _ : state) {
    rules.RefreshStatus();
    presenter.Show(rules.State(), {rules.RollAllowed(), rules.ActionsAllowed()});
    benchmark::DoNotOptimize(rules.State().Players[0].Money);
  }
}
BENCHMARK(BM_StatusRefreshThreePlayers);

// What a step of a walk costs a network game: the host finds the numbers that moved and their
// fingerprint, a joined program applies them and checks the fingerprint.
void BM_StateChangeOfAStep(benchmark::State& state) {
  quillbury::SilentDialogs dialogs;
  quillbury::SeededRandom random(1);
  quillbury::ComputerPlayers computers;
  quillbury::GameRules rules(dialogs, random, computers);
  rules.Settings().AppDir = quillbury::ProgramDir();
  rules.NewGame(3);
  const quillbury::GameState before = rules.State();
  quillbury::GameState after = before;
  after.Players[0].CurrentPosition = 2;
  after.StepsLeft = 4;
  for (auto _ : state) {
    const auto change = quillbury::ChangeBetween(before, after);
    const std::uint64_t check = quillbury::NumbersFingerprint(after);
    quillbury::GameState joined = before;
    const bool applied =
        quillbury::ApplyChange(joined, *change) && quillbury::NumbersFingerprint(joined) == check;
    benchmark::DoNotOptimize(applied);
  }
}
BENCHMARK(BM_StateChangeOfAStep);

void BM_SimulatorTurns(benchmark::State& state) {
  quillbury::SimulatorOptions options;
  options.Players = static_cast<int>(state.range(0));
  options.Games = 200;
  options.Seed = 1;
  options.AppDir = quillbury::ProgramDir();
  std::int64_t turns = 0;
  for (auto _ : state) {
    const auto report = quillbury::RunSimulation(options);
    turns += report.Turns;
  }
  state.counters["turns_per_second"] =
      benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatorTurns)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The strong computer's decisions over whole seeded games (strong against two classic): the
// median and the worst time from the start of its turn until it rolls, look-ahead included.
void BM_StrongDecisions(benchmark::State& state) {
  std::vector<double> times;
  for (auto _ : state) {
    quillbury::SilentDialogs dialogs;
    quillbury::SeededRandom random(11);
    quillbury::ComputerPlayers computers(7, static_cast<int>(state.range(0)));
    quillbury::GameRules rules(dialogs, random, computers);
    rules.Settings().AppDir = quillbury::ProgramDir();
    for (int game = 0; game < 20; ++game) {
      dialogs.gameOver = false;
      rules.NewGame(3);
      for (auto& p : rules.MutableState().Players) p.CPU = true;
      rules.MutableState().Players[0].Level = quillbury::ComputerLevel::Strong;
      bool mine = false;
      auto start = std::chrono::steady_clock::now();
      quillbury::DriveHooks hooks;
      hooks.Stop = [&] {
        mine = rules.State().CurrentPlayer == 0 && rules.RollAllowed();
        start = std::chrono::steady_clock::now();
        return false;
      };
      hooks.Acted = [&] {
        if (mine) {
          times.push_back(
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count());
        }
      };
      quillbury::PlayOn(rules, dialogs.gameOver, hooks, 600);
    }
  }
  std::sort(times.begin(), times.end());
  state.counters["decisions"] = static_cast<double>(times.size());
  state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2];
  state.counters["worst_ms"] = times.empty() ? 0 : times.back();
}
BENCHMARK(BM_StrongDecisions)->Arg(0)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
