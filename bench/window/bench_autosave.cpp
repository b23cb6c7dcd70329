// What keeping the game after every move costs: a seeded game of three computers is played
// without a window, and after each completed move the game is written as the autosave writes
// it, once straight on this thread (what the window would wait for) and once handed to the
// autosave, which writes it on its own thread. Prints the median, 90th and 99th percentile and
// the worst of each, in milliseconds:
//   bench_autosave [folder on the disk to measure, default: a temporary one] [moves, default 500]
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/ComputerPlayers.h"
#include "core/GameDialogs.h"
#include "core/GameRules.h"
#include "core/HeadlessDriver.h"
#include "core/Random.h"
#include "persistence/GameFile.h"
#include "tools/ProgramDir.h"
#include "ui/Autosave.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Print(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  const auto at = [&times](double share) {
    return times[static_cast<std::size_t>(share * static_cast<double>(times.size() - 1))];
  };
  std::printf("%-34s median %7.3f  p90 %7.3f  p99 %7.3f  worst %7.3f ms\n", what, at(0.5), at(0.9),
              at(0.99), times.back());
}

// Plays seeded games of three computers until moves moves are complete, and times atEachMove
// after each of them.
std::vector<double> TimeEveryMove(
    int moves, const std::function<void(const quillbury::GameState&)>& atEachMove) {
  struct EveryMove final : quillbury::GameListener {
    const quillbury::GameRules* rules = nullptr;
    const std::function<void(const quillbury::GameState&)>* at = nullptr;
    std::vector<double> times;
    void OnGameEvent(const quillbury::GameEvent&) override {
      const Clock::time_point start = Clock::now();
      (*at)(rules->State());
      times.push_back(Ms(Clock::now() - start));
    }
  } every;
  quillbury::SilentDialogs dialogs;
  quillbury::SeededRandom random(1);
  quillbury::ComputerPlayers computers(1);
  quillbury::GameRules rules(dialogs, random, computers);
  rules.Settings().AppDir = quillbury::ProgramDir();
  every.rules = &rules;
  every.at = &atEachMove;
  rules.AddListener(every, quillbury::MaskOf(quillbury::EventType::TurnPassed));
  while (static_cast<int>(every.times.size()) < moves) {
    quillbury::NewGameChoice choice;
    choice.PlayerCount = 3;
    for (auto& seat : choice.Seats) seat.CPU = true;
    dialogs.gameOver = false;
    rules.StartNewGame(choice);
    quillbury::PlayOn(rules, dialogs.gameOver, {}, moves);
  }
  return every.times;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir temporary;
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
  const int moves = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500;

  int failed = 0;
  const std::string direct = (folder + QStringLiteral("/direct.qbgame")).toStdString();
  const std::vector<double> onThisThread =
      TimeEveryMove(moves, [&direct, &failed](const quillbury::GameState& game) {
        if (!quillbury::WriteGameFile(game, direct)) ++failed;
      });
  quillbury::ui::Autosave keeper(folder + QStringLiteral("/handed-over"));
  if (!keeper.Ready()) {
    std::fprintf(stderr, "bench_autosave: %s\n", qPrintable(keeper.Problem()));
    return 2;
  }
  const std::vector<double> handedOver =
      TimeEveryMove(moves, [&keeper](const quillbury::GameState& game) { keeper.Write(game); });
  keeper.Finish();
  std::printf("%zu moves, folder %s\n", onThisThread.size(), qPrintable(folder));
  Print("written on the window's thread", onThisThread);
  Print("handed to the autosave's thread", handedOver);
  return failed == 0 ? 0 : 1;
}
