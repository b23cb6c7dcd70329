#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quillbury {

// Checks the odds against games played out: positions are taken from seeded all-computer games
// (classic and strong mixes, 2 and 3 players, in turn), each player's chance is estimated by
// rollouts, and after the game the chances are set against who actually won.
struct CalibrationOptions {
  int Games = 500;
  std::uint64_t Seed = 0;
  int Every = 20;      // a position every so many rolls
  int Rollouts = 200;  // per position
  int MaxTurns = 2000;  // no position is taken from this roll on
  std::string AppDir;  // where database.dat lies, with trailing separator
};

// One group of predicted chances (a tenth of the range).
struct CalibrationGroup {
  int Positions = 0;  // player-positions: each player still in at a position counts once
  int Games = 0;
  double Predicted = 0;  // the mean predicted chance
  double Actual = 0;     // how often those players won
  double Error = 0;      // one standard error of Actual - Predicted, clustered by game
};

struct CalibrationReport {
  int Games = 0;
  int Positions = 0;         // positions taken
  int Samples = 0;           // players still in at them
  int DecidedAtHorizon = 0;  // samples whose game went on past the horizon
  std::array<CalibrationGroup, 10> Groups{};
  double Brier = 0;           // of the odds
  double BrierWorthShare = 0;  // of each player's share of the total worth
  double Seconds = 0;
};

// One player at one position: his predicted chance, the simple guess, and whether he won.
struct CalibrationSample {
  int Game = 0;
  int Seat = 0;
  double Chance = 0;
  double WorthShare = 0;
  bool Won = false;
};

// The mixes played in turn, one per game: each seat's level.
std::vector<std::string> CalibrationMixes();

// Plays the games and estimates the odds at their positions. progress, when given, hears after
// every game how many are done.
std::vector<CalibrationSample> CollectCalibration(const CalibrationOptions& options,
                                                  CalibrationReport& report,
                                                  const std::function<void(int)>& progress = {});

// Groups the samples in tenths of the predicted chance and scores them.
void Summarise(const std::vector<CalibrationSample>& samples, CalibrationReport& report);

// The table as Markdown, the larger of 3 points and two standard errors as each group's bound.
std::string FormatCalibration(const CalibrationOptions& options, const CalibrationReport& report);

}  // namespace quillbury
