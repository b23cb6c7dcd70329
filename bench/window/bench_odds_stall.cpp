// The window's longest event-loop stall while odds are computed during play: a seeded game of
// three computers (two Strong, one Classic) plays on in the real window with a quick walk, odds
// on or off, while a 1 ms timer notes the gaps between its ticks. Message boxes are answered as
// they open. Prints, for each run, the largest gap and the 99.9th percentile in milliseconds,
// how many estimates the panels showed, and how long after a move its first estimate came.
//   bench_odds_stall [seconds per run, default 20]
// Run it under Xvfb for a real screen, or as it is (offscreen).
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "tools/ProgramDir.h"
#include "ui/MainWindow.h"

using namespace quillbury;

namespace {

struct Result {
  double Worst = 0, P999 = 0;
  int Estimates = 0;
  std::vector<double> FirstAfterMove;  // ms from a move's roll or turn to its first estimate
};

// Notes when the position changes for the odds: a roll, and the turn passing.
struct MoveClock final : GameListener {
  QElapsedTimer* Clock = nullptr;
  qint64 Last = -1;
  void OnGameEvent(const GameEvent& event) override {
    if (event.Type == EventType::Rolled || event.Type == EventType::TurnPassed) {
      Last = Clock->nsecsElapsed();
    }
  }
};

Result Play(bool odds, int seconds) {
  ui::MainWindow::StartOptions options;
  options.AppDir = QString::fromStdString(ProgramDir());
  options.Seed = 7;
  options.WalkPaceMs = 40;
  ui::MainWindow window(options);
  window.SetSoundOn(false);
  window.StartupTimer()->stop();
  if (window.OddsOn() != odds) window.ToggleOdds();
  NewGameChoice choice;
  choice.PlayerCount = 3;
  for (int k = 0; k < 3; ++k) {
    auto& seat = choice.Seats[static_cast<std::size_t>(k)];
    seat.CPU = true;
    seat.Level = k == 2 ? ComputerLevel::Classic : ComputerLevel::Strong;
  }
  window.show();
  window.Game().StartNewGame(choice);
  Result result;
  QElapsedTimer clock;
  clock.start();
  MoveClock moves;
  moves.Clock = &clock;
  window.Game().AddListener(moves, MaskOf(EventType::Rolled) | MaskOf(EventType::TurnPassed));
  QObject::connect(&window.Estimator(), &ui::OddsEstimator::Estimated,
                   [&result, &moves, &clock](const Odds& odds) {
                     ++result.Estimates;
                     // The first batch of a position: how long after its move it came.
                     if (odds.Rollouts == ui::OddsEstimator::BatchSize(0) && moves.Last >= 0) {
                       result.FirstAfterMove.push_back(
                           static_cast<double>(clock.nsecsElapsed() - moves.Last) / 1e6);
                     }
                   });

  // Whatever opens modally is answered at once: the game's messages, and a new game at the end.
  QTimer answer;
  answer.setInterval(5);
  QObject::connect(&answer, &QTimer::timeout, [&window, &choice] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      QAbstractButton* button =
          box->defaultButton() != nullptr ? box->defaultButton() : box->buttons().value(0);
      if (button != nullptr) button->click();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
      QTimer::singleShot(0, &window, [&window, &choice] { window.Game().StartNewGame(choice); });
    }
  });
  answer.start();

  std::vector<double> gaps;
  qint64 last = clock.nsecsElapsed();
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    gaps.push_back(static_cast<double>(now - last) / 1e6);
    last = now;
  });
  tick.start();
  QTimer end;
  end.setSingleShot(true);
  // exit(), not quit(): quit() would ask the window to close, and it asks to save first.
  QObject::connect(&end, &QTimer::timeout, [] { QCoreApplication::exit(0); });
  end.start(seconds * 1000);
  QApplication::exec();
  window.Game().RemoveListener(moves);
  std::sort(gaps.begin(), gaps.end());
  if (!gaps.empty()) {
    result.Worst = gaps.back();
    result.P999 = gaps[static_cast<std::size_t>(0.999 * static_cast<double>(gaps.size() - 1))];
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  // The settings and the state of this run stay in a temporary folder.
  QTemporaryDir settings;
  QStandardPaths::setTestModeEnabled(true);
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  QCoreApplication::setOrganizationName(QStringLiteral("Pellmark"));
  QCoreApplication::setApplicationName(QStringLiteral("Quillbury"));
  for (const bool odds : {false, true}) {
    const Result r = Play(odds, seconds);
    std::printf("odds %-3s  longest stall %6.2f ms  99.9th percentile %6.2f ms  estimates shown %d\n",
                odds ? "on" : "off", r.Worst, r.P999, r.Estimates);
    std::vector<double> first = r.FirstAfterMove;
    if (!first.empty()) {
      std::sort(first.begin(), first.end());
      std::printf("          first estimate after a move: median %6.1f ms  worst %6.1f ms (%zu moves)\n",
                  first[first.size() / 2], first.back(), first.size());
    }
  }
  return 0;
}
