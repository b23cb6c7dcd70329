/*
 * Plays batches of seeded all-computer games and reports on them. RunSimulation sets up one rules
 * object and starts each game either new or from a loaded start position. It drives the game with
 * PlayOn and a stop hook that counts rolls and can run CheckInvariants, then tallies the outcome
 * from SimulatorListener. The listener writes each event through EventJson to an optional stream
 * and records how the game ended; RunSimulation resets its public fields before every game.
 * FormatReport then turns the report into text or one-line JSON, with the help of Median and
 * JsonQuoted.
 */
#include "tools/Simulator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <sstream>

#include "core/ComputerPlayers.h"
#include "core/GameRoutines.h"
#include "core/HeadlessDriver.h"
#include "localisation/TextEncoding.h"

namespace quillbury {
namespace {

// Follows the games: how each ended, and the stream of events when it is asked for.
class SimulatorListener final : public GameListener {
 public:
  SimulatorListener(std::ostream* events, const GameRules& rules)
      : events_(events), rules_(rules) {}
  void OnGameEvent(const GameEvent& event) override {
    // Events are passed on only while live is set. RunSimulation sets it for each game, and it is
    // cleared at the game's end, so events from the board being reset afterwards never reach the
    // stream or the tally.
    if (!live) return;
    if (events_ != nullptr) *events_ << EventJson(event, game) << '\n';
    // Both end events arrive here. NobodyWon leaves the winner at -1, and a positive Rounds marks
    // a game that ended by its round limit.
    if (event.Type == EventType::GameWon || event.Type == EventType::NobodyWon) {
      winner = event.Type == EventType::GameWon ? event.Player : -1;
      afterRounds = event.Rounds > 0;
      // The finished game is still on the board: who went out before its last round.
      out = 0;
      // The players who are out are counted before live is cleared, while the final board is still
      // in place.
      for (const Player& p : rules_.State().Players) out += p.Playing ? 0 : 1;
      // The board's reset after the end belongs to no game that is reported.
      live = false;
    }
  }
  int game = 0;
  bool live = false;
  int winner = -1;
  bool afterRounds = false;
  int out = 0;

 private:
  std::ostream* events_;
  const GameRules& rules_;
};

void CheckInvariants(const GameState& g, int game, int turn, std::vector<std::string>& violations) {
  // Checking stops once 20 violations are recorded, but a single call can still add several.
  if (violations.size() >= 20) return;
  auto report = [&](const std::string& what) {
    violations.push_back("game " + std::to_string(game) + ", turn " + std::to_string(turn) + ": " +
                         what);
  };
  for (std::size_t i = 0; i < g.Grounds.size(); ++i) {
    const Ground& ground = g.Grounds[i];
    // A building level outside -1 to 3 is reported. Grounds are named from 1, as on the board.
    if (ground.House < -1 || ground.House > 3) {
      report("ground " + std::to_string(i + 1) + " has level " + std::to_string(ground.House));
    }
    // An owner of -1 means nobody owns the ground. Any other owner must be a seat in range that is
    // still playing.
    if (ground.Owner == -1) continue;
    if (ground.Owner < 0 || static_cast<std::size_t>(ground.Owner) >= g.Players.size() ||
        !g.Players[static_cast<std::size_t>(ground.Owner)].Playing) {
      report("ground " + std::to_string(i + 1) + " is owned by seat " +
             std::to_string(ground.Owner) + ", who is not playing");
    }
  }
  for (std::size_t p = 0; p < g.Players.size(); ++p) {
    // Negative money is checked at every hook call, not only before rolls.
    if (g.Players[p].Money < 0) {
      report("seat " + std::to_string(p + 1) + " has " + MoneyText(g.Players[p].Money) +
             " after a refresh");
    }
  }
}

const char* LevelName(ComputerLevel level) { return InfoOf(level).Name; }

// The function takes a copy so it can sort. {3, 1, 4, 2} sorts to 1, 2, 3, 4 and gives (2 + 3) / 2
// = 2.5. An odd count gives its middle value, and no values give 0.
double Median(std::vector<int> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

SimulatorReport RunSimulation(const SimulatorOptions& options,
                              const std::optional<StartPosition>& from, std::ostream* events) {
  SimulatorReport report;
  SilentDialogs dialogs;
  SeededRandom random(options.Seed);
  // Its own generator, derived from the seed: thinking never changes the game's dice.
  ComputerPlayers computers(options.Seed * 0x9E3779B97F4A7C15ULL + 1, options.Think);
  GameRules rules(dialogs, random, computers);
  SimulatorListener listener(events, rules);
  // Without a stream the simulator only needs to know who won.
  rules.AddListener(listener, events != nullptr
                                  ? kEveryEvent
                                  : MaskOf(EventType::GameWon) | MaskOf(EventType::NobodyWon));
  rules.Settings().AppDir = options.AppDir;
  // With a start position, the seat count comes from that position and options.Players is not
  // used. WinsBySeat has one entry per seat.
  const int seats = from ? from->PlayerCount() : options.Players;
  report.WinsBySeat.assign(static_cast<std::size_t>(seats), 0);

  const auto started = std::chrono::steady_clock::now();
  for (int game = 0; game < options.Games; ++game) {
    dialogs.gameOver = false;
    listener.game = game + 1;
    listener.live = true;
    listener.winner = -1;
    listener.afterRounds = false;
    // Each game starts again from the same loaded position or from a new game. The dice generator
    // is not reseeded between games, so its sequence runs on from one game to the next.
    if (from) {
      rules.LoadGame(*from);
    } else {
      rules.NewGame(options.Players);
    }
    if (options.Rounds > 0) rules.MutableState().RoundLimit = options.Rounds;
    auto& players = rules.MutableState().Players;
    for (std::size_t i = 0; i < players.size(); ++i) {
      players[i].CPU = true;
      // Levels from options take precedence. The remaining seats of a new game become classic,
      // while a loaded position keeps the levels it was saved with.
      if (i < options.Levels.size())
        players[i].Level = options.Levels[i];
      else if (!from)
        players[i].Level = ComputerLevel::Classic;
    }
    const GameState& state = rules.State();
    // Seat names are taken from the first game only.
    if (game == 0) {
      for (const Player& p : state.Players) report.SeatNames.push_back(p.Name);
    }
    // Players are reported by name; two players of one name are told apart by their seats.
    std::vector<ComputerLevel> levels;
    for (const Player& p : state.Players) levels.push_back(p.Level);
    // Two players both named X, at seats 1 and 3, are labelled "X (seat 1)" and "X (seat 3)", so
    // their wins are kept apart in WinsByName.
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < state.Players.size(); ++i) {
      const std::string& name = state.Players[i].Name;
      int sameName = 0;
      for (const Player& p : state.Players) sameName += p.Name == name ? 1 : 0;
      labels.push_back(sameName > 1 ? name + " (seat " + std::to_string(i + 1) + ")" : name);
    }

    int turns = 0;
    DriveHooks hooks;
    // The hook runs at every pause, not only before rolls, so invariants are checked at each pause
    // too. Only points where a roll is allowed add to turns. Once MaxTurns rolls are counted, the
    // game is stopped and left unfinished.
    hooks.Stop = [&] {
      if (options.Check) CheckInvariants(rules.State(), game + 1, turns, report.Violations);
      if (turns >= options.MaxTurns) return true;
      if (rules.RollAllowed()) ++turns;
      return false;
    };
    const bool stuck = PlayOn(rules, dialogs.gameOver, hooks) == DriveEnd::Stuck;
    // A stuck game is reported only when checking is on; otherwise it simply counts as unfinished.
    if (stuck && options.Check) {
      report.Violations.push_back("game " + std::to_string(game + 1) + " stopped moving");
    }

    ++report.GamesPlayed;
    report.Turns += turns;
    report.TurnsPerGame.push_back(turns);
    // Only finished games count towards wins. With three seats, a win without a round limit adds 2
    // bankrupted players, and a game nobody won without one adds 3.
    if (dialogs.gameOver) {
      ++report.GamesFinished;
      if (listener.afterRounds) ++report.EndedByRounds;
      const int winner = listener.winner;
      // A winner outside the seats, including -1 from NobodyWon, is tallied as nobody winning.
      if (winner >= 0 && winner < seats) {
        ++report.WinsBySeat[static_cast<std::size_t>(winner)];
        ++report.WinsByName[labels[static_cast<std::size_t>(winner)]];
        ++report.WinsByLevel[LevelName(levels[static_cast<std::size_t>(winner)])];
      } else {
        ++report.NobodyWon;
      }
      // After the last round the players still in are not broke; otherwise only the winner is.
      report.PlayersBankrupted +=
          listener.afterRounds ? listener.out : (winner >= 0 ? seats - 1 : seats);
    } else {
      // An unfinished game never sent its end event, so live is cleared here instead. Its
      // bankrupted players are those who were out when the turn limit stopped it.
      listener.live = false;
      for (const Player& p : rules.State().Players) {
        if (!p.Playing) ++report.PlayersBankrupted;
      }
    }
  }
  report.Seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return report;
}

std::string EventJson(const GameEvent& e, int game) {
  // Every line starts with the game number and the event name, then the player when there is one.
  // The other fields depend on the event type.
  std::string out =
      "{\"game\": " + std::to_string(game) + ", \"type\": \"" + EventName(e.Type) + "\"";
  auto field = [&out](const char* name, std::int64_t value) {
    out += ", \"";
    out += name;
    out += "\": " + std::to_string(value);
  };
  auto flag = [&out](const char* name, bool value) {
    out += ", \"";
    out += name;
    out += value ? "\": true" : "\": false";
  };
  if (e.Player >= 0) field("player", e.Player);
  const int ground = e.Ground + 1;  // as printed on the board
  switch (e.Type) {
    case EventType::GameStarted:
    case EventType::GameLoaded:
    case EventType::PlayerOut:
      break;
    case EventType::NobodyWon:
      if (e.Rounds > 0) field("rounds", e.Rounds);
      break;
    case EventType::Rolled:
      field("die1", e.Die1);
      field("die2", e.Die2);
      break;
    case EventType::Moved:
      field("square", e.Square);
      field("steps_left", e.StepsLeft);
      break;
    case EventType::PassedStart:
      field("salary", e.Salary);
      field("interest", e.Interest);
      break;
    case EventType::WalkEnded:
    case EventType::Shortcut:
      field("square", e.Square);
      break;
    case EventType::Bought:
      field("ground", ground);
      field("price", e.Amount);
      break;
    case EventType::RentPaid:
      field("owner", e.Other);
      field("ground", ground);
      field("amount", e.Amount);
      break;
    case EventType::Chance:
      field("outcome", e.Outcome);
      field("amount", e.Amount);
      break;
    case EventType::BillPaid:
      // Outcome 0 is the energy bill; every other value is written as water.
      out += e.Outcome == 0 ? ", \"bill\": \"energy\"" : ", \"bill\": \"water\"";
      field("buildings", e.Count);
      field("amount", e.Amount);
      break;
    case EventType::MayorBonus:
    case EventType::CasinoWin:
    case EventType::BribePaid:
    case EventType::Robbed:
    case EventType::LoanRepaid:
      field("amount", e.Amount);
      break;
    case EventType::Jailed:
      field("sentence", e.Sentence);
      field("fine", e.Amount);
      // bribe_refused is true only for Outcome 1.
      flag("bribe_refused", e.Outcome == 1);
      break;
    case EventType::PayRise:
      field("salary", e.Salary);
      break;
    case EventType::Built:
      field("ground", ground);
      // Building levels are stored from 0 and printed from 1.
      field("level", e.Level + 1);
      field("cost", e.Amount);
      break;
    case EventType::BuildingSold:
      field("ground", ground);
      field("levels_sold", e.Count);
      field("level", e.Level + 1);
      field("amount", e.Amount);
      flag("forced", e.Forced);
      break;
    case EventType::CompanySold:
      field("ground", ground);
      field("amount", e.Amount);
      flag("forced", e.Forced);
      break;
    case EventType::LoanTaken:
      field("amount", e.Amount);
      flag("automatic", e.Automatic);
      break;
    case EventType::BoughtFromPlayer:
      field("seller", e.Other);
      field("ground", ground);
      field("paid", e.Amount);
      field("received", e.Received);
      break;
    case EventType::TurnPassed:
      flag("extra", e.Extra);
      break;
    case EventType::TurnMissed:
      field("turns_left", e.Sentence);
      break;
    case EventType::GameWon:
      field("score", e.Amount);
      if (e.Rounds > 0) field("rounds", e.Rounds);
      break;
  }
  std::string changes;
  // Changes are indexed by player, counted from 0 like the player field. Entries where neither
  // money nor loan changed are left out, and when none remain the changes key is omitted.
  for (std::size_t p = 0; p < e.Changes.size(); ++p) {
    const BalanceChange& c = e.Changes[p];
    if (c.Money == 0 && c.Loan == 0) continue;
    changes += changes.empty() ? "" : ", ";
    changes += "{\"player\": " + std::to_string(p) + ", \"money\": " + std::to_string(c.Money) +
               ", \"loan\": " + std::to_string(c.Loan) + "}";
  }
  if (!changes.empty()) out += ", \"changes\": [" + changes + "]";
  return out + "}";
}

std::string JsonQuoted(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : TextAsUtf8(s)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string FormatReport(const SimulatorOptions& options, const SimulatorReport& r, bool json) {
  // The mean is taken over games played, finished or not. With no games it is 0 rather than a
  // division by zero.
  const double mean = r.TurnsPerGame.empty() ? 0
                                             : static_cast<double>(r.Turns) /
                                                   static_cast<double>(r.TurnsPerGame.size());
  const double median = Median(r.TurnsPerGame);
  const int max =
      r.TurnsPerGame.empty() ? 0 : *std::max_element(r.TurnsPerGame.begin(), r.TurnsPerGame.end());
  const double perSecond = r.Seconds > 0 ? static_cast<double>(r.Turns) / r.Seconds : 0;
  // Shares are percentages of games played, so unfinished games lower every share. The JSON
  // divides them by 100 to give fractions.
  auto share = [&](int wins) { return r.GamesPlayed > 0 ? 100.0 * wins / r.GamesPlayed : 0.0; };
  char buf[128];
  std::ostringstream out;
  if (json) {
    out << "{\"seed\": " << options.Seed << ", \"games_played\": " << r.GamesPlayed
        << ", \"games_finished\": " << r.GamesFinished << ", \"turns\": {";
    std::snprintf(buf, sizeof buf, "\"mean\": %.2f, \"median\": %.1f, \"max\": %d", mean, median,
                  max);
    out << buf << "}, \"wins_by_seat\": [";
    for (std::size_t i = 0; i < r.WinsBySeat.size(); ++i) {
      std::snprintf(buf, sizeof buf, "%s{\"seat\": %zu, \"wins\": %d, \"share\": %.4f}",
                    i ? ", " : "", i + 1, r.WinsBySeat[i], share(r.WinsBySeat[i]) / 100.0);
      out << buf;
    }
    out << "], \"wins_by_name\": {";
    bool first = true;
    for (const auto& [name, wins] : r.WinsByName) {
      std::snprintf(buf, sizeof buf, ": %.4f", share(wins) / 100.0);
      out << (first ? "" : ", ") << JsonQuoted(name) << buf;
      first = false;
    }
    // Wins by level are shown only when levels were given. The keys are always classic and strong,
    // with 0 for a level that never won.
    if (!options.Levels.empty()) {
      out << "}, \"wins_by_level\": {";
      first = true;
      for (const char* level : {"classic", "strong"}) {
        const auto it = r.WinsByLevel.find(level);
        std::snprintf(buf, sizeof buf, "\"%s\": %.4f", level,
                      share(it == r.WinsByLevel.end() ? 0 : it->second) / 100.0);
        out << (first ? "" : ", ") << buf;
        first = false;
      }
    }
    std::snprintf(buf, sizeof buf, "%.0f", perSecond);
    // This line also closes whichever object was written last, wins_by_name or wins_by_level. By
    // now buf holds the turns per second for the final field.
    out << "}, \"nobody_won\": " << r.NobodyWon;
    // Only a run with a game length reports it, so the report of a run without stays as it was.
    if (options.Rounds > 0 || r.EndedByRounds > 0) {
      out << ", \"rounds\": " << options.Rounds << ", \"ended_by_rounds\": " << r.EndedByRounds;
    }
    out << ", \"players_bankrupted\": " << r.PlayersBankrupted
        << ", \"violations\": " << r.Violations.size() << ", \"turns_per_second\": " << buf
        << "}\n";
    return out.str();
  }
  out << "seed: " << options.Seed << "\n";
  out << "games played: " << r.GamesPlayed << "\n";
  out << "games finished: " << r.GamesFinished << " (unfinished after " << options.MaxTurns
      << " turns: " << r.GamesPlayed - r.GamesFinished << ")\n";
  if (options.Rounds > 0 || r.EndedByRounds > 0) {
    std::snprintf(buf, sizeof buf, "games ended after their last round: %d (%.1f%%)\n",
                  r.EndedByRounds, share(r.EndedByRounds));
    out << buf;
  }
  std::snprintf(buf, sizeof buf, "turns per game: mean %.2f, median %.1f, max %d\n", mean, median,
                max);
  out << buf;
  out << "wins by seat:\n";
  for (std::size_t i = 0; i < r.WinsBySeat.size(); ++i) {
    std::snprintf(buf, sizeof buf, "  seat %zu: %d (%.1f%%)\n", i + 1, r.WinsBySeat[i],
                  share(r.WinsBySeat[i]));
    out << buf;
  }
  // The text lists wins by player only when options.From is set.
  if (!options.From.empty()) {
    out << "wins by player:\n";
    for (const auto& [name, wins] : r.WinsByName) {
      std::snprintf(buf, sizeof buf, ": %d (%.1f%%)\n", wins, share(wins));
      out << "  " << name << buf;
    }
  }
  // Games that nobody won are listed beneath the seats only when there were some.
  if (r.NobodyWon > 0) out << "  nobody: " << r.NobodyWon << "\n";
  if (!options.Levels.empty()) {
    out << "wins by level:\n";
    for (const char* level : {"classic", "strong"}) {
      const auto it = r.WinsByLevel.find(level);
      const int wins = it == r.WinsByLevel.end() ? 0 : it->second;
      std::snprintf(buf, sizeof buf, "  %s: %d (%.1f%%)\n", level, wins, share(wins));
      out << buf;
    }
  }
  out << "players bankrupted: " << r.PlayersBankrupted << "\n";
  std::snprintf(buf, sizeof buf, "turns per second: %.0f\n", perSecond);
  out << buf;
  return out.str();
}

}  // namespace quillbury
