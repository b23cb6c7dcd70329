/*
 * Collects calibration data for the rollout odds by playing seeded all-computer games, then scores
 * it. CollectCalibration plays the seat mixes from Mixes in turn and takes a position every
 * options.Every rolls. At each position it stores one sample per player still in, holding the
 * rollout chance and a worth-share guess from WorthShares, and after the game it marks whether
 * that player won or led at the horizon. Summarise groups the samples by tenths of the predicted
 * chance and writes Brier scores and game-clustered errors into the report, and FormatCalibration
 * renders that report as a Markdown table. Summarise takes the samples CollectCalibration
 * returned, and FormatCalibration reads the groups Summarise filled.
 */
#include "tools/Calibration.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "core/ComputerPlayers.h"
#include "core/GameRoutines.h"
#include "core/GameRules.h"
#include "core/HeadlessDriver.h"
#include "core/Odds.h"

namespace quillbury {
namespace {

using Mix = std::vector<ComputerLevel>;

// The six mixes are built once, on first use, and are picked by game % 6. Game 0 is two classic
// players, and game 7 is a strong player followed by a classic one. CalibrationMixes lists their
// names in this same order.
const std::vector<Mix>& Mixes() {
  using enum ComputerLevel;
  static const std::vector<Mix> kMixes = {
      {Classic, Classic},         {Strong, Classic},          {Strong, Strong},
      {Classic, Classic, Classic}, {Classic, Strong, Classic}, {Strong, Strong, Strong},
  };
  return kMixes;
}

// Who won the game on the board, as the rules tell it.
class WinnerListener final : public GameListener {
 public:
  // This listener is registered only for GameWon and NobodyWon, so each call ends a game: a win
  // records the seat, and NobodyWon leaves -1.
  void OnGameEvent(const GameEvent& event) override {
    winner = event.Type == EventType::GameWon ? event.Player : -1;
  }
  int winner = -1;
};

// Each player's share of what the players still in are worth (a total below 0 counts as 0).
std::array<double, kMaxPlayers> WorthShares(const GameState& game) {
  // This works in two passes. The first sums the clamped totals of the players still in, and the
  // second divides each total by that sum. Totals of 300, 100 and -50 give shares of 0.75, 0.25
  // and 0. When every total is 0 or less, each player still in gets 1/in, and players who are out
  // keep 0.
  std::array<double, kMaxPlayers> share{};
  double sum = 0;
  int in = 0;
  for (int p = 0; p < game.PlayerCount() && p < kMaxPlayers; ++p) {
    if (!game.Players[static_cast<std::size_t>(p)].Playing) continue;
    share[static_cast<std::size_t>(p)] =
        static_cast<double>(std::max<std::int64_t>(WorthOf(game, p).Total, 0));
    sum += share[static_cast<std::size_t>(p)];
    ++in;
  }
  for (int p = 0; p < game.PlayerCount() && p < kMaxPlayers; ++p) {
    double& s = share[static_cast<std::size_t>(p)];
    if (!game.Players[static_cast<std::size_t>(p)].Playing) continue;
    s = sum > 0 ? s / sum : 1.0 / in;
  }
  return share;
}

}  // namespace

std::vector<std::string> CalibrationMixes() {
  std::vector<std::string> names;
  for (const Mix& mix : Mixes()) {
    std::string name;
    // Names are joined by commas in seat order, with no trailing comma.
    for (ComputerLevel level : mix) name += (name.empty() ? "" : ",") + std::string(InfoOf(level).Name);
    names.push_back(name);
  }
  return names;
}

std::vector<CalibrationSample> CollectCalibration(const CalibrationOptions& options,
                                                  CalibrationReport& report,
                                                  const std::function<void(int)>& progress) {
  // The rules, dice and listener last for the whole run and are reset for each game. The report's
  // counters are added to, not cleared, while Seconds is overwritten at the end.
  std::vector<CalibrationSample> samples;
  SilentDialogs dialogs;
  SeededRandom random(options.Seed);
  // Thinking draws from its own generator, so the games' dice follow the seed alone.
  ComputerPlayers computers(options.Seed * 0x9E3779B97F4A7C15ULL + 1, kDefaultThink);
  GameRules rules(dialogs, random, computers);
  rules.Settings().AppDir = options.AppDir;
  WinnerListener listener;
  rules.AddListener(listener, MaskOf(EventType::GameWon) | MaskOf(EventType::NobodyWon));
  const auto started = std::chrono::steady_clock::now();

  // The game number picks the mix, so a run of 12 games plays each mix twice.
  for (int game = 0; game < options.Games; ++game) {
    const Mix& mix = Mixes()[static_cast<std::size_t>(game) % Mixes().size()];
    // Both gameOver and the winner must be cleared before NewGame, because they are read after
    // PlayOn to decide which samples ended with the game.
    dialogs.gameOver = false;
    listener.winner = -1;
    rules.NewGame(static_cast<int>(mix.size()));
    for (std::size_t i = 0; i < mix.size(); ++i) {
      rules.MutableState().Players[i].CPU = true;
      rules.MutableState().Players[i].Level = mix[i];
    }
    const std::size_t first = samples.size();
    std::vector<int> positionTurns;  // by sample from first: the roll it was taken before
    std::vector<int> leaders;        // by roll: the player ahead before it
    int turns = 0;
    int lastPosition = 0;
    DriveHooks hooks;
    // PlayOn calls this hook at many points, but only those where a roll is allowed count. At each
    // such point the leader is recorded before the stop test, so leaders[t] is the player ahead
    // before roll t and exists for every t up to where play stops.
    hooks.Stop = [&] {
      if (!rules.RollAllowed()) return false;
      const GameState& position = rules.State();
      leaders.push_back(LeaderByTotal(position));
      // Played on until the last position's horizon, so every position has its outcome.
      if (turns >= options.MaxTurns && turns >= lastPosition + kHorizonRolls) return true;
      // Positions are taken after roll 0 and before MaxTurns. With Every 20 and MaxTurns 2000 they
      // fall before rolls 20, 40, ..., 1980, and the stop test then keeps play going to at least
      // roll 1980 + kHorizonRolls.
      if (turns > 0 && turns % options.Every == 0 && turns < options.MaxTurns) {
        lastPosition = turns;
        const Odds odds = OddsOf(position, PlayRollouts(position, 0, options.Rollouts));
        const auto shares = WorthShares(position);
        ++report.Positions;
        for (int p = 0; p < position.PlayerCount(); ++p) {
          const auto s = static_cast<std::size_t>(p);
          if (!position.Players[s].Playing) continue;
          // Won is filled in after the game. positionTurns grows in step with samples from first,
          // so index i - first gives the roll at which sample i was taken.
          samples.push_back({game, p, odds.Chance[s], shares[s], false});
          positionTurns.push_back(turns);
        }
      }
      ++turns;
      return false;
    };
    PlayOn(rules, dialogs.gameOver, hooks);
    // What the odds claim: the game's winner, or for a game still going on kHorizonRolls rolls
    // after the position, the player then ahead.
    for (std::size_t i = first; i < samples.size(); ++i) {
      const int taken = positionTurns[i - first];
      // A game that ended within kHorizonRolls of the position is settled by its winner. Otherwise
      // the leader kHorizonRolls rolls later decides, and this also covers games that ended after
      // that point, since leaders then holds that roll. A winner of -1 from NobodyWon makes every
      // sample of the position a loss.
      const bool ended = dialogs.gameOver && turns - taken <= kHorizonRolls;
      const int winner =
          ended ? listener.winner : leaders[static_cast<std::size_t>(taken + kHorizonRolls)];
      samples[i].Won = samples[i].Seat == winner;
      if (!ended) ++report.DecidedAtHorizon;
    }
    ++report.Games;
    if (progress) progress(game + 1);
  }
  report.Seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return samples;
}

// Only the report's sample count, Brier scores and Groups are written. Every group is overwritten,
// so a group with no samples comes out all zero.
void Summarise(const std::vector<CalibrationSample>& samples, CalibrationReport& report) {
  struct Sums {
    int n = 0;
    double predicted = 0, actual = 0;
    std::map<int, std::vector<double>> byGame;  // each game's residuals (won - predicted)
  };
  std::array<Sums, 10> groups;
  double brier = 0, brierShare = 0;
  for (const CalibrationSample& s : samples) {
    const double won = s.Won ? 1.0 : 0.0;
    brier += (s.Chance - won) * (s.Chance - won);
    brierShare += (s.WorthShare - won) * (s.WorthShare - won);
    // The group is the tenth the chance falls in: 0.37 goes to group 3. A chance of exactly 1.0
    // would give 10, so it is clamped into group 9.
    Sums& g = groups[static_cast<std::size_t>(std::clamp(static_cast<int>(s.Chance * 10), 0, 9))];
    ++g.n;
    g.predicted += s.Chance;
    g.actual += won;
    g.byGame[s.Game].push_back(won - s.Chance);
  }
  report.Samples = static_cast<int>(samples.size());
  // The divisor is at least 1, so an empty sample list gives Brier scores of 0 rather than a
  // division by zero.
  const double n = static_cast<double>(std::max<std::size_t>(samples.size(), 1));
  report.Brier = brier / n;
  report.BrierWorthShare = brierShare / n;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const Sums& g = groups[i];
    CalibrationGroup& out = report.Groups[i];
    out = {};
    if (g.n == 0) continue;
    const double count = g.n;
    out.Positions = g.n;
    out.Games = static_cast<int>(g.byGame.size());
    out.Predicted = g.predicted / count;
    out.Actual = g.actual / count;
    // Positions of one game share its outcome: the spread of the mean difference is taken over
    // games (a cluster-robust error), not over positions as if each were a game of its own.
    const double mean = out.Actual - out.Predicted;
    // Take chances of 0.5 at three positions: two from a game that won at both, one from a game
    // that lost. The mean is 2/3 - 0.5 ≈ 0.167, the cluster sums are ±0.667, and the squares total
    // 0.889. Multiplying by 2/(2-1) and taking the root gives 1.333, and dividing by 3 positions
    // gives an error of about 0.444.
    double squares = 0;
    for (const auto& [game, residuals] : g.byGame) {
      double sum = 0;
      for (double r : residuals) sum += r - mean;
      squares += sum * sum;
    }
    const double clusters = static_cast<double>(g.byGame.size());
    // With a single game there is no correction; the factor G/(G-1) applies only from two games
    // on.
    const double correction = clusters > 1 ? clusters / (clusters - 1) : 1;
    out.Error = std::sqrt(squares * correction) / count;
  }
}

std::string FormatCalibration(const CalibrationOptions& options, const CalibrationReport& r) {
  constexpr int kFewestPositions = 300;
  constexpr int kFewestGames = 100;
  std::string out;
  char line[256];
  std::snprintf(line, sizeof line,
                "games: %d (seed %llu), positions: %d (every %d rolls up to roll %d, %d rollouts "
                "each), players at them: %d, of which decided by the horizon: %d; %.0f s\n\n",
                r.Games, static_cast<unsigned long long>(options.Seed), r.Positions,
                options.Every, options.MaxTurns, options.Rollouts, r.Samples, r.DecidedAtHorizon,
                r.Seconds);
  out += line;
  out += "| predicted | positions | games | mean predicted | won | difference | error (by game) "
         "| bound | within |\n";
  out += "|---|---:|---:|---:|---:|---:|---:|---:|---|\n";
  for (std::size_t i = 0; i < r.Groups.size(); ++i) {
    const CalibrationGroup& g = r.Groups[i];
    const double difference = g.Actual - g.Predicted;
    // The bound is never below 3 points: an error of 0.02 gives a bound of 0.04, and an error of
    // 0.01 gives 0.03. A group gets a verdict only with at least 300 player-positions from at
    // least 100 games; otherwise it reads "too few".
    const double bound = std::max(0.03, 2 * g.Error);
    const bool judged = g.Positions >= kFewestPositions && g.Games >= kFewestGames;
    const char* verdict = !judged ? "too few" : std::abs(difference) <= bound ? "yes" : "NO";
    // Rows are labelled by tenths, from i*10 to i*10+10, and every value is printed in percentage
    // points.
    std::snprintf(line, sizeof line,
                  "| %d-%d %% | %d | %d | %.1f %% | %.1f %% | %+.1f | %.1f | %.1f | %s |\n",
                  static_cast<int>(i) * 10, static_cast<int>(i) * 10 + 10, g.Positions, g.Games,
                  100 * g.Predicted, 100 * g.Actual, 100 * difference, 100 * g.Error, 100 * bound,
                  verdict);
    out += line;
  }
  std::snprintf(line, sizeof line,
                "\nBrier score: odds %.4f, each player's share of the total worth %.4f\n",
                r.Brier, r.BrierWorthShare);
  out += line;
  return out;
}

}  // namespace quillbury
