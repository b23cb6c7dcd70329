// CPU per move of the statistics window while it follows a game, early and late in a long one:
// one more point per player, then the window drawn as the screen would show it.
#include <QApplication>
#include <QPixmap>
#include <array>
#include <cstdio>
#include <ctime>

#include "core/GameEvent.h"
#include "core/GameState.h"
#include "ui/StatisticsWindow.h"
#include "ui/WorthHistory.h"

using namespace quillbury;

namespace {

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One move: a roll, some money changing hands, the turn passed.
void Move(ui::WorthHistory& history, GameState& game, int move) {
  GameEvent rolled;
  rolled.Type = EventType::Rolled;
  history.Follow(rolled, game);
  const auto p = static_cast<std::size_t>(move % 3);
  game.Players[p].Money += (move * 7919 % 400001) - 150000 - static_cast<int>(p) * 40000;
  GameEvent passed;
  passed.Type = EventType::TurnPassed;
  history.Follow(passed, game);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int measured = 50;
  for (const int at : {100, 2000, 8000}) {
    GameState game;
    game.Players.resize(3);
    for (int k = 0; k < 3; ++k) {
      game.Players[static_cast<std::size_t>(k)].Name = "Player " + std::to_string(k + 1);
      game.Players[static_cast<std::size_t>(k)].Money = 5000000;
      game.Players[static_cast<std::size_t>(k)].Color = std::array{0x0000E0, 0x00A000, 0xE00000}[k];
    }
    ui::WorthHistory history;
    GameEvent started;
    started.Type = EventType::GameStarted;
    history.Follow(started, game);
    ui::StatisticsWindow window(nullptr);
    window.show();
    int move = 0;
    // The window follows the game from its start; the early moves are added a hundred at a time.
    for (; move < at - measured / 2; ++move) {
      Move(history, game, move);
      if (move % 100 == 0) window.Show(history);
    }
    window.Show(history);
    (void)window.grab();
    const double start = CpuSeconds();
    for (int i = 0; i < measured; ++i, ++move) {
      Move(history, game, move);
      window.Show(history);
      QCoreApplication::processEvents();
      if (!qEnvironmentVariableIsSet("NOGRAB")) (void)window.grab();
    }
    const double perMove = (CpuSeconds() - start) / measured;
    std::printf("move %d: %.2f ms of CPU per move\n", at, perMove * 1000);
    std::fflush(stdout);
    if (argc > 1 && at == 2000) window.grab().save(QString::fromLocal8Bit(argv[1]));
  }
  return 0;
}
